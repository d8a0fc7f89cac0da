/// Easing of timeline segments: the instant easing (kind 0), the cubic Bezier time curve (kind 35) and its solver.
/// Kinds 1 to 34 are the engine's curves (`KELAnimationManager::getEaseAction`).
#pragma once

#include "engine/actions/EaseActions.h"

namespace kelream {

/// Shows the inner action's end from the first step on and holds it for the rest of the duration.
class KELEaseInstant : public engine::ActionEase {
public:
    /// Null when the engine's easing refuses the inner action.
    static KELEaseInstant* create(engine::ActionInterval* action);
    void update(float t) override;
    KELEaseInstant* clone() const override;
    KELEaseInstant* reverse() const override;
};

/// Eases by the cubic Bezier time curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2). Every user
/// calls `setBezierParamer` right after `create`.
class EaseBezierByTimeAction : public engine::ActionEase {
public:
    static EaseBezierByTimeAction* create(engine::ActionInterval* action);
    void update(float t) override;
    EaseBezierByTimeAction* clone() const override;
    /// The reversed inner action with the four values in reverse order (y2, x2, y1, x1).
    EaseBezierByTimeAction* reverse() const override;
    virtual void setBezierParamer(float x1, float y1, float x2, float y2);

private:
    float _x1 = 0, _y1 = 0, _x2 = 1, _y2 = 1;
};

/// The eased fraction for the elapsed fraction `t`: the curve's y where its x equals t.
float bezierByTime(float x1, float y1, float x2, float y2, float t);
/// The curve parameter at which the curve's x equals `t`, by Cardano's method in single precision.
float cardano(float x1, float x2, float t);
/// The real cube root.
float crt(float v);
/// `a` when a > b, else `b`.
float max(float a, float b);

}  // namespace kelream
