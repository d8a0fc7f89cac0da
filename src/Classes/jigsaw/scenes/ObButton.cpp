/// The sprite button: hit tests, the press and release looks, and the click protocol of its four handlers.
#include "jigsaw/scenes/ObButton.h"

#include "engine/actions/TransformActions.h"
#include "engine/core/Event.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {
/// Action tag of the press and release scale, so that one cuts the other short.
constexpr int kScaleActionTag = 0x0b0b;
}  // namespace

// The sprite must already hang in a parent, because the button takes its place there. The parent
// is read before init, which detaches the sprite.
ObButton* ObButton::create(engine::Sprite* sprite, const sObBtnCfg& config) {
    if (!sprite || !sprite->getParent()) return nullptr;
    engine::Node* parent = sprite->getParent();
    auto* button = new ObButton();
    if (!button->init(sprite, config)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    parent->addChild(button, sprite->getLocalZOrder());
    return button;
}

bool ObButton::init(engine::Sprite* sprite, const sObBtnCfg& config) {
    if (!sprite || !Node::init()) return false;
    // The button takes over the sprite's position before the sprite is set to zero beneath it, so
    // the picture stays where it was.
    setPosition(sprite->getPosition());
    // Leaving the parent may drop the last reference to the sprite, so one is held until the
    // button has adopted it. Passing false keeps the sprite's running actions.
    const engine::RefPtr<engine::Sprite> held(sprite);
    sprite->removeFromParentAndCleanup(false);
    sprite->setPosition(engine::Vec2());
    addChild(sprite);
    _sprite = sprite;
    _label = dynamic_cast<engine::Label*>(sprite->getChildByTag(kLabelTag));
    _cfg = config;
    pz::node::addSingleTouchListener(
        this, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); }, false);
    return true;
}

// With `frameHitTest` only a box of the frame's size, centred in the sprite, counts. A 120 x 60
// frame in a 200 x 100 sprite gives a box from (40, 20) to (160, 80), so a touch at (30, 50)
// misses. Without a frame the whole sprite is tested.
bool ObButton::hits(const engine::Touch* touch) const {
    if (!_cfg.frameHitTest) return pz::node::isTouchedInNode(_sprite, touch);
    const engine::SpriteFrame* frame = _sprite->getSpriteFrame();
    if (!frame) return pz::node::isTouchedInNode(_sprite, touch);
    const engine::Size content = _sprite->getContentSize();
    const engine::Size size = frame->getRect().size;
    const engine::Rect box((content.width - size.width) / 2, (content.height - size.height) / 2, size.width,
                           size.height);
    return box.containsPoint(_sprite->convertToNodeSpace(touch->getLocation()));
}

bool ObButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returning false leaves the touch unclaimed, so its later events don't come here. Parents are
    // checked as well, since a node under a hidden parent still reports itself visible.
    if (!_sprite || !hits(touch) || !_enabled || !isVisible() || pz::node::hasHiddenParents(this)) return false;
    _pressed = true;
    _touchStart = touch->getLocation();
    if (_cfg.scalesOnPress) {
        _sprite->stopActionByTag(kScaleActionTag);
        _sprite->runAction(engine::ScaleTo::create(kScaleSeconds, _cfg.pressScale))->setTag(kScaleActionTag);
    }
    if (!_cfg.pressedImage.empty()) pz::sprite::setSpriteU(_sprite, _cfg.pressedImage);
    if (_cfg.onPress) _cfg.onPress(this);
    return true;
}

// Restores the look and tells `onRelease`, but never clicks; `_pressed` is left to the callers.
void ObButton::unpress() {
    if (_cfg.scalesOnPress) {
        _sprite->stopActionByTag(kScaleActionTag);
        _sprite->runAction(engine::ScaleTo::create(kScaleSeconds, _cfg.normalScale))->setTag(kScaleActionTag);
    }
    if (!_cfg.normalImage.empty()) pz::sprite::setSpriteU(_sprite, _cfg.normalImage);
    if (_cfg.onRelease) _cfg.onRelease(this);
}

void ObButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_cfg.cancelsOnMove) return;
    // Measured in a straight line from the first touch, and the threshold itself still counts as a
    // press: with a threshold of 20, a move of 12 across and 16 up is exactly 20 and keeps it.
    if (touch->getLocation().distance(_touchStart) <= _cfg.moveThreshold) return;
    // Clearing the flag makes onTouchEnded return early, so a drag that began on the button ends
    // without a click.
    _pressed = false;
    unpress();
}

void ObButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!_pressed) return;
    // The click may leave the scene; the button stays alive until this handler returns.
    const engine::RefPtr<ObButton> self(this);
    unpress();
    _pressed = false;
    // `onRelease` has already run by now. The release is tested against the whole sprite even with
    // `frameHitTest`, so the finger may leave the smaller box and still click.
    if (pz::node::isTouchedInNode(_sprite, touch) && _cfg.click) _cfg.click(this);
}

void ObButton::onTouchCancelled(engine::Touch*, engine::Event*) {
    unpress();
    _pressed = false;
}
