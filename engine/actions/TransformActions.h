/// Interval actions on a node's placement: move, jump, rotate, scale and skew, each to a value or by an amount.
/// The "to" forms read their start from the target when they start, so a clone run later starts from wherever
/// the node is then.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

/// Moves by an offset. Moves run side by side add up: each one carries along whatever else moved the node since
/// its last step.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), _end(position) {}
    Vec2 _end;
};

/// Moves by an offset in `jumps` hops of `height`; adds up with other moves as `MoveBy` does.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), _delta(delta), _height(height), _jumps(jumps) {}
    Vec2 _delta;
    float _height;
    int _jumps;
    Vec2 _start;
    Vec2 _previous;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, Vec2(), height, jumps), _end(position) {}
    Vec2 _end;
};

/// Turns to an angle in degrees the shorter way round. One angle turns the node's rotation; two turn its
/// horizontal and vertical rotation skews apart.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

private:
    RotateTo(float duration, float angleX, float angleY, bool single)
        : ActionInterval(duration), _end(angleX, angleY), _single(single) {}
    Vec2 _end;
    bool _single;
    Vec2 _start;
    Vec2 _turn;
};

/// Turns by an angle in degrees; two angles turn the horizontal and vertical rotation skews apart.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    RotateBy(float duration, float angleX, float angleY, bool single)
        : ActionInterval(duration), _turn(angleX, angleY), _single(single) {}
    Vec2 _turn;
    bool _single;
    Vec2 _start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), _end(scaleX, scaleY) {}
    Vec2 _end;
    Vec2 _start;
};

/// Scales by a factor of the scale at its start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), _factor(factorX, factorY) {}
    Vec2 _factor;
};

/// Skews to angles in degrees, straight from the present ones.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;
    SkewTo* reverse() const override { return nullptr; }

protected:
    SkewTo(float duration, float skewX, float skewY) : ActionInterval(duration), _end(skewX, skewY) {}
    Vec2 _end;
    Vec2 _start;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

private:
    SkewBy(float duration, float deltaX, float deltaY) : SkewTo(duration, 0, 0), _delta(deltaX, deltaY) {}
    Vec2 _delta;
};

}  // namespace engine
