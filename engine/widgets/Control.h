/// The base of touchable controls: a state (normal, highlighted, disabled, selected), nine control events sent to
/// handlers registered per event mask, and a one-by-one touch listener that swallows what it claims while the
/// control is in the running scene.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

class Control : public Layer {
public:
    /// Event bits; handlers are registered for masks of them.
    enum class EventType : int {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    static constexpr int kEventCount = 9;
    static constexpr int kAllEvents = (1 << kEventCount) - 1;

    enum class State : int { NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4, SELECTED = 8 };

    using Handler = std::function<void(Ref* sender, EventType event)>;

    static Control* create();
    bool init() override;
    ~Control() override;

    /// Adds a handler of `target` for every event in `eventMask`. The target is not held; a null target is allowed.
    void addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int eventMask);
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*handler)(Ref*, EventType), int eventMask) {
        addTargetWithActionForControlEvents(
            target, [target, handler](Ref* sender, EventType event) { (target->*handler)(sender, event); }, eventMask);
    }
    /// Removes the handlers of `target` for the events in the mask; a null target removes every handler there.
    void removeTargetWithActionForControlEvents(Ref* target, int eventMask);
    /// Calls the handlers of each event in the mask, event by event in bit order, each in the order it was added.
    virtual void sendActionsForControlEvents(int eventMask);
    void sendActionsForControlEvents(EventType event) { sendActionsForControlEvents(static_cast<int>(event)); }
    /// How many handlers listen for one event.
    size_t handlerCount(EventType event) const;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    State getState() const { return _state; }

    /// Whether the touch lies inside the control's bounding box, in its parent's space.
    virtual bool isTouchInside(Touch* touch) const;
    /// Whether every ancestor is visible.
    bool hasVisibleParents() const;
    /// Re-applies the look of the current state; controls with parts override it.
    virtual void needsLayout() {}

    // The listener calls these through the object, so subclasses can change them. The base claims nothing.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    /// The state that the flags give: disabled first, then highlighted, then selected.
    void updateState();

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    State _state = State::NORMAL;

private:
    struct Entry {
        Ref* target;
        Handler handler;
        unsigned serial;
    };
    static int eventIndex(int bit);
    void registerTouchListener();
    void unregisterTouchListener();

    std::vector<Entry> _handlers[kEventCount];
    unsigned _nextSerial = 0;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
};

inline int operator|(Control::EventType a, Control::EventType b) {
    return static_cast<int>(a) | static_cast<int>(b);
}
inline int operator|(int a, Control::EventType b) {
    return a | static_cast<int>(b);
}

}  // namespace engine
