/// Control state, handler tables and the touch listener that follows the control in and out of the scene.
#include "engine/widgets/Control.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

Control* Control::create() {
    auto* control = new Control();
    if (!control->init()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool Control::init() {
    if (!Layer::init()) return false;
    _enabled = true;
    _selected = false;
    _highlighted = false;
    updateState();
    return true;
}

// The listener's callbacks hold a bare this, so the listener has to leave the dispatcher before
// the control is gone.
Control::~Control() {
    unregisterTouchListener();
}

// Turns a single event bit into its table index: 32 gives 5. Zero, or a mask of several bits,
// gives -1.
int Control::eventIndex(int bit) {
    for (int i = 0; i < kEventCount; ++i) {
        if (bit == (1 << i)) return i;
    }
    return -1;
}

// Stores one entry per event bit, each with a serial of its own: TOUCH_DOWN | TOUCH_UP_INSIDE is
// 33 and fills lists 0 and 5. Adding the same handler twice makes it run twice.
void Control::addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int eventMask) {
    if (!handler) return;
    for (int i = 0; i < kEventCount; ++i) {
        if (eventMask & (1 << i)) _handlers[i].push_back({target, handler, _nextSerial++});
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, int eventMask) {
    for (int i = 0; i < kEventCount; ++i) {
        if (!(eventMask & (1 << i))) continue;
        auto& list = _handlers[i];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [target](const Entry& entry) { return !target || entry.target == target; }),
                   list.end());
    }
}

size_t Control::handlerCount(EventType event) const {
    const int index = eventIndex(static_cast<int>(event));
    return index < 0 ? 0 : _handlers[index].size();
}

void Control::sendActionsForControlEvents(int eventMask) {
    // A handler may remove this control or change its handlers; keep it alive and call only entries still present.
    RefPtr<Control> keepAlive(this);
    for (int i = 0; i < kEventCount; ++i) {
        if (!(eventMask & (1 << i))) continue;
        // Walks a list of serials instead of the entries, which handlers may change. An entry
        // removed meanwhile is no longer found and is skipped; one added for this event waits for
        // the next send.
        std::vector<unsigned> serials;
        for (const Entry& entry : _handlers[i])
            serials.push_back(entry.serial);
        for (unsigned serial : serials) {
            auto& list = _handlers[i];
            auto found =
                std::find_if(list.begin(), list.end(), [serial](const Entry& e) { return e.serial == serial; });
            if (found == list.end()) continue;
            // Calls a copy, because the handler may remove its own entry or make the list grow
            // while it runs.
            const Handler handler = found->handler;
            handler(this, static_cast<EventType>(1 << i));
        }
    }
}

void Control::updateState() {
    if (!_enabled) {
        _state = State::DISABLED;
    } else if (_highlighted) {
        _state = State::HIGHLIGHTED;
    } else if (_selected) {
        _state = State::SELECTED;
    } else {
        _state = State::NORMAL;
    }
}

// The state is recomputed before needsLayout, since overrides read _state to choose their look.
// The two setters below keep the same order.
void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    updateState();
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    updateState();
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    updateState();
    needsLayout();
}

// The bounding box is in the parent's space, so the touch is converted to that space first.
// Without a parent nothing counts as inside.
bool Control::isTouchInside(Touch* touch) const {
    if (!_parent) return false;
    const Vec2 location = _parent->convertToNodeSpace(touch->getLocation());
    return getBoundingBox().containsPoint(location);
}

// Starts at the parent; the control's own visibility is left for the caller to check.
bool Control::hasVisibleParents() const {
    for (const Node* node = _parent; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Control::onTouchBegan(Touch*, Event*) {
    return false;
}
void Control::onTouchMoved(Touch*, Event*) {}
void Control::onTouchEnded(Touch*, Event*) {}
void Control::onTouchCancelled(Touch*, Event*) {}

void Control::registerTouchListener() {
    // Drops an earlier listener first, so that registering again does not leave two of them
    // calling this control.
    unregisterTouchListener();
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) return;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // The callbacks go through the virtual methods, so a subclass changes the touch handling by
    // overriding them, without touching the listener.
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

// Can be called repeatedly: leaving the scene and the destructor both come here, and the second
// call finds no listener.
void Control::unregisterTouchListener() {
    if (!_touchListener) return;
    if (EventDispatcher* dispatcher = getEventDispatcher()) dispatcher->removeEventListener(_touchListener);
    _touchListener = nullptr;
}

void Control::onEnter() {
    Layer::onEnter();
    registerTouchListener();
}

// Mirrors onEnter: the listener goes before the layer leaves the scene.
void Control::onExit() {
    unregisterTouchListener();
    Layer::onExit();
}

}  // namespace engine
