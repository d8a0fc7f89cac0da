/// Menu item states, the label item's zoom and colour, and the sprite item's pictures.
#include "engine/widgets/MenuItem.h"

#include "engine/actions/TransformActions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace engine {
MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    return autoreleasedOrNull(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    // A centred anchor makes a label item zoom about its middle, and Menu's vertical alignment
    // counts on it.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item or the whole menu.
    RefPtr<MenuItem> keep(this);
    // Calls a copy, so a callback that replaces the item's own callback does not destroy the
    // function while it is running.
    const Callback callback = _callback;
    callback(this);
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

// ---------------------------------------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    return autoreleasedOrNull(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    _originalScale = 1;
    _colorBackup = Color3B::WHITE;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

// The label's bottom-left corner sits on the item's origin and the item takes the label's size, so
// the touch area matches the text. Null removes the old label and leaves the size as it was.
void MenuItemLabel::setLabel(Node* label) {
    if (_label) removeChild(_label, true);
    _label = label;
    if (!label) return;
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2());
    addChild(label);
    setContentSize(label->getContentSize());
}

// Has no effect when the node is not a Label. Asking a Label for its size lays out the new text
// first, so the item gets the new size at once.
void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

// Menu calls unselected just before this, which starts a shrinking zoom. That zoom is stopped and
// the resting scale set at once, so the callback sees the item at its normal size.
void MenuItemLabel::activate() {
    if (!_enabled) return;
    stopActionByTag(kZoomActionTag);
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // A running zoom means the current scale is an in-between value, so the stored resting scale
    // is kept. If an item resting at 1 were caught at 1.1 and that were saved, it would grow a
    // little with each quick press.
    if (Action* running = getActionByTag(kZoomActionTag)) {
        stopAction(running);
    } else {
        _originalScale = getScale();
    }
    Action* zoom = ScaleTo::create(kZoomDuration, _originalScale * kSelectedZoom);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    // Stops the growing zoom first, as two scale actions would otherwise compete for the same
    // item.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kZoomDuration, _originalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts on a real change alone: disabling twice would save the disabled colour as the backup
    // and lose the label's own.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    return autoreleasedOrNull(item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

// The selected and disabled images may be null; the normal image then stands in for those states.
bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normal) setContentSize(_normal->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Takes the slot by reference, so the three setters share it. Passing the image already held
// returns early; otherwise it would be removed, and perhaps destroyed, before being added again.
// Null empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image, z);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image, 0);
    // The normal image alone sets the item's size, so the touch area stays the same when another
    // state is shown.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, 0);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, 0);
}

// Picks one image and hides the others. An enabled, selected item without a selected image keeps
// showing the normal one, as does a disabled item without a disabled image. Comparing nodes
// instead of slots keeps an image visible when it fills two slots.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normal;
    if (!_enabled && _disabled) shown = _disabled;
    if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility reads the item's state; the other
    // two overrides keep the same order.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ---------------------------------------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    Sprite* normalSprite = Sprite::create(normal);
    // The normal picture is required, and this check runs before the item is allocated, so nothing
    // has to be freed. A selected or disabled picture that gives no sprite is passed on as null.
    if (!normalSprite) return nullptr;
    Sprite* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    auto* item = new MenuItemImage();
    return autoreleasedOrNull<MenuItemImage>(
        item, item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback));
}

}  // namespace engine
