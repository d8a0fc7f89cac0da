// The zooming button: touches to control events, and the zoom that follows the highlight.
#include "kelream/loaders/ZoomButton.h"

#include "engine/actions/TransformActions.h"
#include "engine/core/Event.h"

namespace kelream {

namespace {

using Ev = engine::Control::EventType;

}  // namespace

// The base class is initialised first, because the setters below work on the control that it sets
// up. The size starts empty, so the button takes up no area until setPreferredSize is called.
bool ZoomButton::init() {
    if (!engine::Control::init()) return false;
    _pushed = false;
    setPreferredSize(engine::Size());
    _zoomOnTouchDown = true;
    _scaleRatio = kDefaultScaleRatio;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setColor(engine::Color3B::WHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);
    needsLayout();
    return true;
}

void ZoomButton::setPreferredSize(const engine::Size& size) {
    _preferredSize = size;
    setContentSize(size);
    needsLayout();
}

// Reached from setPreferredSize as well as directly. A direct call changes only the node's size,
// and getPreferredSize keeps returning the earlier value.
void ZoomButton::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
}

void ZoomButton::setHighlighted(bool highlighted) {
    _state = highlighted ? State::HIGHLIGHTED : State::NORMAL;
    _highlighted = highlighted;
    // Two scale actions running together would both write the scale, so the old one goes before a
    // new one starts.
    stopActionByTag(kZoomActionTag);
    needsLayout();
    if (!_zoomOnTouchDown) return;
    // The target is absolute: with ratio 1.1 an enabled, unselected button goes to 1.1 when
    // highlighted, and every other combination goes to 1.0.
    const float scale = _highlighted && _enabled && !_selected ? _scaleRatio : 1.0f;
    engine::Action* zoom = engine::ScaleTo::create(kZoomDuration, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

bool ZoomButton::hasVisibleAncestors() const {
    for (const engine::Node* parent = getParent(); parent; parent = parent->getParent())
        if (!parent->isVisible()) return false;
    return true;
}

bool ZoomButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents() || !hasVisibleAncestors())
        return false;
    _pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(Ev::TOUCH_DOWN);
    return true;
}

void ZoomButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // A button that is disabled or selected in the middle of a press loses its highlight without
    // any drag event.
    if (!isEnabled() || !_pushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight doubles as the memory of where the last move was. A finger sliding out gives
    // DRAG_EXIT once, then DRAG_OUTSIDE for each further move until it comes back in.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(Ev::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(Ev::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(Ev::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(Ev::DRAG_OUTSIDE);
    }
}

void ZoomButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Both flags are cleared before the event goes out, so a listener already finds the button
    // released.
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? Ev::TOUCH_UP_INSIDE : Ev::TOUCH_UP_OUTSIDE);
}

void ZoomButton::onTouchCancelled(engine::Touch*, engine::Event*) {
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(Ev::TOUCH_CANCEL);
}

}  // namespace kelream
