/// A reference-counted integer, for passing a number where an engine object is expected (a notification's
/// object, for one).
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Integer : public Ref {
public:
    /// A new integer handed to the current frame's pool.
    static Integer* create(int value) {
        auto* made = new Integer(value);
        made->autorelease();
        return made;
    }
    int getValue() const { return _value; }

private:
    explicit Integer(int value) : _value(value) {}
    int _value;
};

}  // namespace engine
