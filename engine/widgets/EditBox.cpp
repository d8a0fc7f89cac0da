/// Edit box text, focus and the host's text-input routing.
#include "engine/widgets/EditBox.h"

#include <algorithm>

#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {
namespace {

// Keeps one line of UTF-8 text and shows it through two labels, of which one is visible at a time:
// the text or the placeholder. Focus is a single static pointer shared by all boxes, so taking it
// makes the previous holder give it up first. Host input enters through the static handlers, goes
// to the focused box, and ends in refreshLabels and the change callback. Text set by code takes
// the same length limit but does not fire that callback.
constexpr float kDefaultFontSize = 24;
const Color4B kPlaceholderGrey(160, 160, 160, 255);

/// Byte length of the first `characters` code points of a UTF-8 text.
size_t bytesForCharacters(const std::string& text, size_t characters) {
    // Each pass takes one lead byte and then its continuation bytes (10xxxxxx), so a cut never
    // splits a character. In "aé", stored as 61 C3 A9, one character is 1 byte and two are 3.
    size_t bytes = 0;
    for (size_t seen = 0; bytes < text.size() && seen < characters; ++seen) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    return bytes;
}

}  // namespace

// Holds no reference to the box, which is why the destructor has to clear it.
EditBox* EditBox::s_focused = nullptr;
EditBox::InputHook EditBox::s_inputHook;

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    if (!box->initWithSize(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _background = background;
    if (_background) Layer::addChild(_background, 0);
    _textLabel = Label::createWithSystemFont("", Label::kDefaultFont, kDefaultFontSize);
    _textLabel->enableWrap(false);
    _placeHolderLabel = Label::createWithSystemFont("", Label::kDefaultFont, kDefaultFontSize);
    _placeHolderLabel->setTextColor(kPlaceholderGrey);
    _placeHolderLabel->enableWrap(false);
    for (Label* label : {_textLabel, _placeHolderLabel}) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        Layer::addChild(label, 1);
    }
    // Comes after the labels are made, because the size change is what places them.
    setContentSize(size);
    refreshLabels();
    return true;
}

EditBox::~EditBox() {
    if (s_focused == this) s_focused = nullptr;
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    layoutLabels();
}

void EditBox::layoutLabels() {
    const Size& size = getContentSize();
    if (_background) {
        _background->setPreferredSize(size);
        _background->setAnchorPoint(Vec2(0.5f, 0.5f));
        _background->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    for (Label* label : {_textLabel, _placeHolderLabel}) {
        // The labels are still null if the size is set before initWithSize has made them.
        if (!label) continue;
        // The margin is taken off both sides: a box 200 wide leaves 184, and one narrower than 16
        // leaves 0.
        label->setDimensions(std::max(0.0f, size.width - 2 * kTextMargin), 0);
        label->setPosition(Vec2(kTextMargin, size.height / 2));
    }
}

void EditBox::refreshLabels() {
    if (!_textLabel) return;
    _textLabel->setString(_text);
    _placeHolderLabel->setString(_placeHolder);
    _textLabel->setVisible(!_text.empty());
    _placeHolderLabel->setVisible(_text.empty());
}

void EditBox::setText(const std::string& text) {
    _text = _maxLength > 0 ? text.substr(0, bytesForCharacters(text, static_cast<size_t>(_maxLength))) : text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    refreshLabels();
}

void EditBox::setMaxLength(int characters) {
    _maxLength = characters;
    // Applies the new limit to the text already there. This passes _text to setText as its own
    // argument, which works because the new value is built as a separate string before it is
    // assigned.
    setText(_text);
}

void EditBox::setFontSize(float size) {
    _textLabel->setSystemFontSize(size);
    _placeHolderLabel->setSystemFontSize(size);
}

void EditBox::setFontColor(const Color4B& color) {
    _textLabel->setTextColor(color);
}
void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeHolderLabel->setTextColor(color);
}

// ---------------------------------------------------------------------------------------------------------------
// Focus.

void EditBox::attachWithIME() {
    if (s_focused == this) return;
    // The old box finishes first, so the host hears false and then true, and the old box's ended
    // callback runs before this one's began callback.
    if (s_focused) s_focused->detachWithIME();
    s_focused = this;
    if (s_inputHook) s_inputHook(true);
    if (_onBegan) _onBegan(this);
}

void EditBox::detachWithIME() {
    if (s_focused != this) return;
    // Cleared before the hook and the callback run, so both already see the box as unfocused and a
    // nested detach does nothing.
    s_focused = nullptr;
    if (s_inputHook) s_inputHook(false);
    if (_onEnded) _onEnded(this);
}

void EditBox::onExit() {
    // A box leaving the scene gives up the keyboard with the full notifications; the destructor
    // only drops the pointer.
    detachWithIME();
    Control::onExit();
}

bool EditBox::onTouchBegan(Touch* touch, Event*) {
    return isEnabled() && isVisible() && hasVisibleParents() && isTouchInside(touch);
}

void EditBox::onTouchEnded(Touch* touch, Event*) {
    // Focus is taken on release, so a finger that slides off before lifting leaves the focus as it
    // was.
    if (isTouchInside(touch)) attachWithIME();
}

// ---------------------------------------------------------------------------------------------------------------
// Text from the host.

void EditBox::insertText(const std::string& utf8) {
    // Line breaks have no place in a one-line box.
    std::string clean;
    for (char c : utf8) {
        // Both are single bytes that never occur inside a multi-byte UTF-8 character, so filtering
        // byte by byte is sound.
        if (c != '\n' && c != '\r') clean.push_back(c);
    }
    if (clean.empty()) return;
    const std::string before = _text;
    setText(_text + clean);
    // At the limit setText may cut away everything that was added, and then no change is reported.
    // With a limit of 5, "abcd" plus "xyz" becomes "abcdx" and is reported.
    if (_text != before && _onChanged) _onChanged(this);
}

void EditBox::deleteBackward() {
    if (_text.empty()) return;
    size_t end = _text.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a whole code point goes: "aé" has
    // its last byte at 2, stops at 1 and leaves "a".
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80)
        --end;
    _text.erase(end);
    refreshLabels();
    if (_onChanged) _onChanged(this);
}

bool EditBox::handleTextInput(const std::string& utf8) {
    if (!s_focused) return false;
    // A callback may remove the box from its parent; this reference keeps it alive until the call
    // is over. The other two handlers do the same.
    RefPtr<EditBox> keep(s_focused);
    keep->insertText(utf8);
    return true;
}

bool EditBox::handleBackspace() {
    if (!s_focused) return false;
    RefPtr<EditBox> keep(s_focused);
    keep->deleteBackward();
    return true;
}

bool EditBox::handleReturn() {
    if (!s_focused) return false;
    RefPtr<EditBox> keep(s_focused);
    // Editing ends before the return callback runs, so that callback comes after the ended
    // callback and may focus another box.
    keep->detachWithIME();
    if (keep->_onReturn) keep->_onReturn(keep);
    return true;
}

}  // namespace engine
