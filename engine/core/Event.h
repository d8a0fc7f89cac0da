/// Touches and the events that carry them, key presses, and custom events with a typed payload.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Node;

/// One finger. Locations are in the GL space of the design size (origin bottom left); views give window points.
class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return _id; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _previousPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    /// Sets the view location; the first call also sets the start point.
    void setTouchInfo(int id, float viewX, float viewY);

private:
    int _id = 0;
    bool _started = false;
    Vec2 _point, _previousPoint, _startPoint;
};

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    /// Stops the dispatch: no later listener hears this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called, for scene-graph listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    /// Only the touches that changed in this event.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setEventCode(EventCode code) { _code = code; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_MENU, KEY_ESCAPE = KEY_BACK, KEY_ENTER, KEY_SPACE };
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

/// A named event with a payload of any type; a listener reads it as the type it expects and gets null otherwise.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, std::any payload = {})
        : Event(Type::CUSTOM), _name(std::move(name)), _payload(std::move(payload)) {}
    const std::string& getEventName() const { return _name; }
    template <class T>
    const T* payload() const {
        return std::any_cast<T>(&_payload);
    }
    const std::any& rawPayload() const { return _payload; }
    void setPayload(std::any payload) { _payload = std::move(payload); }

private:
    std::string _name;
    std::any _payload;
};

}  // namespace engine
