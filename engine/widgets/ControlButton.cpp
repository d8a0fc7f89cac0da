/// Button state tables, layout of title and background, the press zoom and the touch-to-event rules.
#include "engine/widgets/ControlButton.h"

#include <algorithm>

#include "engine/actions/TransformActions.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {
// Looks up the state's own entry, then the NORMAL one, then the fallback. With a title set for
// NORMAL alone, HIGHLIGHTED shows that title too.
template <class Map>
auto ControlButton::valueFor(const Map& map, State state, typename Map::mapped_type fallback) {
    if (auto found = map.find(state); found != map.end()) return found->second;
    if (auto normal = map.find(State::NORMAL); normal != map.end()) return normal->second;
    return fallback;
}

ControlButton* ControlButton::create() {
    auto* button = new ControlButton();
    return autoreleasedOrNull(button, button->init());
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    auto* button = new ControlButton();
    Label* label = Label::createWithSystemFont(title, fontName, fontSize);
    return autoreleasedOrNull(button, button->initWithLabelAndBackgroundSprite(label, Scale9Sprite::create(), true));
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    auto* button = new ControlButton();
    return autoreleasedOrNull(button, button->initWithLabelAndBackgroundSprite(Label::create(), background, true));
}

ControlButton* ControlButton::create(Label* label, Scale9Sprite* background, bool adjustBackgroundSize) {
    auto* button = new ControlButton();
    return autoreleasedOrNull(button,
                              button->initWithLabelAndBackgroundSprite(label, background, adjustBackgroundSize));
}

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(Label::create(), Scale9Sprite::create(), true);
}

// The other create and init paths end here. A null label fails the init, while a null background
// is accepted and leaves the button with its title alone.
bool ControlButton::initWithLabelAndBackgroundSprite(Label* label, Scale9Sprite* background,
                                                     bool adjustBackgroundSize) {
    if (!Control::init() || !label) return false;
    _pushed = false;
    _zoomOnTouchDown = true;
    _scaleRatio = kDefaultScaleRatio;
    _adjustBackgroundImage = adjustBackgroundSize;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    _titleLabel = label;
    _titleLabel->setAnchorPoint(_labelAnchorPoint);
    Layer::addChild(_titleLabel, 1);
    // The label's text and colour become the NORMAL entries, because needsLayout writes the label
    // from the tables and would otherwise replace them with the fallbacks.
    _titles[State::NORMAL] = label->getString();
    _titleColors[State::NORMAL] = label->getColor();
    if (background) _backgrounds[State::NORMAL] = background;
    needsLayout();
    return true;
}

ControlButton::~ControlButton() = default;

// ---------------------------------------------------------------------------------------------------------------
// State tables.

void ControlButton::setTitleForState(const std::string& title, State state) {
    _titles[state] = title;
    if (state == _state) needsLayout();
}

std::string ControlButton::getTitleForState(State state) const {
    return valueFor(_titles, state, std::string());
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColors[state] = color;
    if (state == _state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    return valueFor(_titleColors, state, Color3B::WHITE);
}

void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    _titleFonts[state] = fontName;
    if (state == _state) needsLayout();
}

std::string ControlButton::getTitleTTFForState(State state) const {
    return valueFor(_titleFonts, state, std::string(Label::kDefaultFont));
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    _titleSizes[state] = size;
    if (state == _state) needsLayout();
}

float ControlButton::getTitleTTFSizeForState(State state) const {
    return valueFor(_titleSizes, state, kDefaultTitleSize);
}

// Null is ignored, so an entry can be replaced here but not taken out.
void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    if (!sprite) return;
    _backgrounds[state] = sprite;
    // Runs for any state given, as a NORMAL background may be the one on show for a state without
    // its own.
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    if (!frame) return;
    setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(frame), state);
}

// The result is a bare pointer to a sprite that the table holds, or null if neither the state nor
// NORMAL has one.
Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    return valueFor(_backgrounds, state, RefPtr<Scale9Sprite>());
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return _shownBackground;
}

// ---------------------------------------------------------------------------------------------------------------
// Size and layout.

void ControlButton::setPreferredSize(const Size& size) {
    _preferredSize = size;
    needsLayout();
}

// The label may not exist yet; the anchor is kept and applied when the init method receives one.
void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    _labelAnchorPoint = anchor;
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _adjustBackgroundImage = adjust;
    needsLayout();
}

// Rebuilds the look from the tables for the current state: title first, then background, then
// sizes and positions. The order matters, since the background is sized from the measured title
// and the content from both.
void ControlButton::needsLayout() {
    // Calls can come before a label is set; there is nothing to lay out then.
    if (!_titleLabel) return;
    // The title follows the state; a font that names an existing font file is used as that file.
    const std::string font = getTitleTTFForState(_state);
    const float size = getTitleTTFSizeForState(_state);
    const bool isFile = TextRasterizer::isFontFileName(font) && FileUtils::getInstance()->isFileExist(font);
    // The system font is used when the name is not an existing font file, and also when loading
    // that file fails.
    if (!isFile || !_titleLabel->setTTFConfig(TTFConfig(font, size))) {
        _titleLabel->setSystemFontName(font);
        _titleLabel->setSystemFontSize(size);
    }
    _titleLabel->setString(getTitleForState(_state));
    _titleLabel->setColor(getTitleColorForState(_state));
    // An empty title counts as zero in size, whatever the label reports, so it does not stretch
    // the button.
    const Size titleSize = _titleLabel->getString().empty() ? Size() : _titleLabel->getContentSize();

    Scale9Sprite* background = getBackgroundSpriteForState(_state);
    // Children are swapped only when the sprite changes. States that share a background therefore
    // leave it in place.
    if (background != _shownBackground) {
        if (_shownBackground) Layer::removeChild(_shownBackground, true);
        _shownBackground = background;
        if (background) Layer::addChild(background, kBackgroundZ);
    }

    Size backgroundSize = _preferredSize;
    // Fits the background around the title, with the preferred size as the minimum. A title 80
    // wide with _marginH of 10 and a preferred width of 60 gives max(100, 60) = 100.
    if (_adjustBackgroundImage) {
        backgroundSize.width = std::max(titleSize.width + _marginH * 2, _preferredSize.width);
        backgroundSize.height = std::max(titleSize.height + _marginV * 2, _preferredSize.height);
    } else if (background && (backgroundSize.width <= 0 || backgroundSize.height <= 0)) {
        // One side without a positive size is enough to drop both: a preferred size of 100 by 0
        // becomes the sprite's original size, not 100 by its height.
        backgroundSize = background->getOriginalSize();
    }
    if (background) background->setPreferredSize(backgroundSize);

    // Covers the larger of the two on each axis, so a title that is wider than a fixed background
    // still lies within the button's content.
    const Size content(std::max(backgroundSize.width, titleSize.width),
                       std::max(backgroundSize.height, titleSize.height));
    Layer::setContentSize(content);
    const Vec2 centre(content.width / 2, content.height / 2);
    // The title's own anchor point is the one put at the centre, so setLabelAnchorPoint shifts the
    // title around it. The background is pinned by its middle.
    _titleLabel->setPosition(centre);
    if (background) {
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(centre);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// State changes.

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    zoomForHighlight();
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // The running zoom must stop before the scale is compared. If a press ends before its zoom has
    // moved, the scale is still 1.0 and zoomForHighlight returns early; the old action would then
    // go on growing the button.
    stopActionByTag(kZoomActionTag);
    zoomForHighlight();
}

void ControlButton::zoomForHighlight() {
    if (!_zoomOnTouchDown) return;
    // The ratio applies while highlighted, enabled and not selected; any other mix of flags leads
    // back to 1.0.
    const float scale = _highlighted && _enabled && !_selected ? _scaleRatio : 1.0f;
    if (scale == getScaleX() && scale == getScaleY()) return;
    Action* zoom = ScaleTo::create(kZoomDuration, scale);
    // The tag is how setHighlighted finds this action again to stop it.
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch unclaimed. Hidden ancestors are checked too, because a
    // button can be visible itself inside a hidden parent.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _pushed = true;
    // The highlight is set before the event goes out, so handlers see the pressed state.
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    // A button disabled or selected in the middle of a touch loses its highlight and sends no drag
    // events.
    if (!isEnabled() || !_pushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The highlight flag remembers whether the touch was inside at the last move. After a press,
    // moves that fall inside, outside, outside, inside send DRAG_INSIDE, DRAG_EXIT, DRAG_OUTSIDE
    // and DRAG_ENTER.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

// The press is cleared before the event is sent, so a handler finds the button released and may
// change its state without having it overwritten here.
void ControlButton::onTouchEnded(Touch* touch, Event*) {
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

// The position does not matter here: a cancelled touch sends neither of the touch-up events.
void ControlButton::onTouchCancelled(Touch*, Event*) {
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace engine
