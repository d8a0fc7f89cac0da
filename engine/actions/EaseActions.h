/// Easing actions: each wraps one interval action, takes over its duration and drives it with a reshaped elapsed
/// fraction. The curves are those of `engine::tween`.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Tween.h"

namespace engine {

/// The base of every easing action; by itself it passes the fraction through unchanged.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionEase() : ActionInterval(0) {}
    /// Takes the inner action and its duration; refuses a missing one.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

/// The curves that need no number of their own.
// clang-format off
enum class EaseKind {
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
};
// clang-format on

/// Eases by one of the plain curves. Its reverse eases the reversed inner action by the mirrored curve (in
/// becomes out), so that it retraces the same path.
class EaseCurve : public ActionEase {
public:
    static EaseCurve* create(ActionInterval* action, EaseKind kind);
    void update(float t) override;
    EaseCurve* clone() const override;
    EaseCurve* reverse() const override;
    EaseKind getKind() const { return _kind; }

private:
    explicit EaseCurve(EaseKind kind) : _kind(kind) {}
    EaseKind _kind;
};

/// Which end of the way a curve with a parameter shapes.
enum class EaseEnd { In, Out, InOut };

/// Eases by a power of the fraction: `rate` (in), 1/`rate` (out), or both halves mirrored (in-out).
class EaseRate : public ActionEase {
public:
    static EaseRate* create(ActionInterval* action, EaseEnd end, float rate);
    void update(float t) override;
    EaseRate* clone() const override;
    EaseRate* reverse() const override;
    EaseEnd getEnd() const { return _end; }
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

private:
    EaseRate(EaseEnd end, float rate) : _end(end), _rate(rate) {}
    EaseEnd _end;
    float _rate;
};

/// Eases with a spring; `period` is the length of one swing as a fraction of the whole.
class EaseElastic : public ActionEase {
public:
    static EaseElastic* create(ActionInterval* action, EaseEnd end, float period);
    void update(float t) override;
    EaseElastic* clone() const override;
    EaseElastic* reverse() const override;
    EaseEnd getEnd() const { return _end; }
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

private:
    EaseElastic(EaseEnd end, float period) : _end(end), _period(period) {}
    EaseEnd _end;
    float _period;
};

/// Eases by a cubic Bezier time curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
class EaseCubicBezier : public ActionEase {
public:
    static EaseCubicBezier* create(ActionInterval* action, float x1, float y1, float x2, float y2);
    void update(float t) override;
    EaseCubicBezier* clone() const override;
    /// The reversed inner action on the curve turned end for end, which retraces the same path.
    EaseCubicBezier* reverse() const override;
    void setControlPoints(float x1, float y1, float x2, float y2);

private:
    EaseCubicBezier() = default;
    float _x1 = 0, _y1 = 0, _x2 = 1, _y2 = 1;
};

// The named forms, so that callers write `EaseSineOut::create(move)` or `EaseIn::create(move, 2)`.
struct EaseIn {
    static EaseRate* create(ActionInterval* a, float rate) { return EaseRate::create(a, EaseEnd::In, rate); }
};
struct EaseOut {
    static EaseRate* create(ActionInterval* a, float rate) { return EaseRate::create(a, EaseEnd::Out, rate); }
};
struct EaseInOut {
    static EaseRate* create(ActionInterval* a, float rate) { return EaseRate::create(a, EaseEnd::InOut, rate); }
};
struct EaseElasticIn {
    static EaseElastic* create(ActionInterval* a, float period = tween::kDefaultElasticPeriod) {
        return EaseElastic::create(a, EaseEnd::In, period);
    }
};
struct EaseElasticOut {
    static EaseElastic* create(ActionInterval* a, float period = tween::kDefaultElasticPeriod) {
        return EaseElastic::create(a, EaseEnd::Out, period);
    }
};
struct EaseElasticInOut {
    static EaseElastic* create(ActionInterval* a, float period = tween::kDefaultElasticPeriod) {
        return EaseElastic::create(a, EaseEnd::InOut, period);
    }
};
template <EaseKind Kind>
struct EaseNamed {
    static EaseCurve* create(ActionInterval* a) { return EaseCurve::create(a, Kind); }
};
using EaseSineIn = EaseNamed<EaseKind::SineIn>;
using EaseSineOut = EaseNamed<EaseKind::SineOut>;
using EaseSineInOut = EaseNamed<EaseKind::SineInOut>;
using EaseQuadIn = EaseNamed<EaseKind::QuadIn>;
using EaseQuadOut = EaseNamed<EaseKind::QuadOut>;
using EaseQuadInOut = EaseNamed<EaseKind::QuadInOut>;
using EaseCubicIn = EaseNamed<EaseKind::CubicIn>;
using EaseCubicOut = EaseNamed<EaseKind::CubicOut>;
using EaseCubicInOut = EaseNamed<EaseKind::CubicInOut>;
using EaseQuartIn = EaseNamed<EaseKind::QuartIn>;
using EaseQuartOut = EaseNamed<EaseKind::QuartOut>;
using EaseQuartInOut = EaseNamed<EaseKind::QuartInOut>;
using EaseQuintIn = EaseNamed<EaseKind::QuintIn>;
using EaseQuintOut = EaseNamed<EaseKind::QuintOut>;
using EaseQuintInOut = EaseNamed<EaseKind::QuintInOut>;
using EaseExpoIn = EaseNamed<EaseKind::ExpoIn>;
using EaseExpoOut = EaseNamed<EaseKind::ExpoOut>;
using EaseExpoInOut = EaseNamed<EaseKind::ExpoInOut>;
using EaseCircIn = EaseNamed<EaseKind::CircIn>;
using EaseCircOut = EaseNamed<EaseKind::CircOut>;
using EaseCircInOut = EaseNamed<EaseKind::CircInOut>;
using EaseBackIn = EaseNamed<EaseKind::BackIn>;
using EaseBackOut = EaseNamed<EaseKind::BackOut>;
using EaseBackInOut = EaseNamed<EaseKind::BackInOut>;
using EaseBounceIn = EaseNamed<EaseKind::BounceIn>;
using EaseBounceOut = EaseNamed<EaseKind::BounceOut>;
using EaseBounceInOut = EaseNamed<EaseKind::BounceInOut>;

/// The curve of a kind, as a function of t.
float easeByKind(EaseKind kind, float t);

}  // namespace engine
