/// Easing curves as plain functions of the elapsed fraction t: each maps 0 to 0 and 1 to 1 and shapes the way
/// between. The easing actions drive their inner action with these; anything else that eases by hand uses them too.
#pragma once

namespace engine::tween {

/// The period of the elastic curves when none is given.
constexpr float kDefaultElasticPeriod = 0.3f;
/// How far the back curves pull past their ends.
constexpr float kBackOvershoot = 1.70158f;

float linear(float t);

/// Rate easings: t raised to `rate` (in), to 1/`rate` (out), or both halves mirrored (in-out).
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);

float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);

float quartEaseIn(float t);
float quartEaseOut(float t);
float quartEaseInOut(float t);

float quintEaseIn(float t);
float quintEaseOut(float t);
float quintEaseInOut(float t);

float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);

float circEaseIn(float t);
float circEaseOut(float t);
float circEaseInOut(float t);

/// Springs past the ends; `period` is the length of one swing as a fraction of the whole.
float elasticEaseIn(float t, float period = kDefaultElasticPeriod);
float elasticEaseOut(float t, float period = kDefaultElasticPeriod);
float elasticEaseInOut(float t, float period = kDefaultElasticPeriod);

float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);

float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

/// The cubic Bezier time curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2): the curve's y at
/// the point where its x equals t. The x values are held to [0, 1] so that x grows with the curve parameter and
/// every t has exactly one answer; the ends are exact.
float cubicBezierByTime(float x1, float y1, float x2, float y2, float t);

}  // namespace engine::tween
