/// The opacity and colour actions.
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Moves a node's opacity or colour from the value it has at the start towards an end value. Each
// startWithTarget reads the current value into _from, and each update computes the result afresh
// from _from and t, so rounding does not build up over frames. All values pass through channel,
// which rounds and then clamps: from 200 to 100 at 0.25 gives 175.
uint8_t channel(float from, float to, float t) {
    const float value = std::round(from + (to - from) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

// FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(channel(_from, _to, t));
}

FadeTo* FadeTo::clone() const {
    // The starting opacity is not passed on; the copy reads its own when it starts.
    return create(_duration, _to);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
// The reverse fades to 0, not to the opacity the node had before the fade in. FadeIn and FadeOut
// are siblings, hence the shared FadeTo return type.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// TintTo, TintBy

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B(red, green, blue)));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(channel(_from.r, _to.r, t), channel(_from.g, _to.g, t), channel(_from.b, _to.b, t)));
}

TintTo* TintTo::clone() const {
    return create(_duration, _to);
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return autoreleased(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) return;
    // The sums are int, so they may leave 0 to 255 without wrapping, and only the interpolated
    // value is clamped. From 200 with a shift of 100, halfway gives 250 and the end gives 255
    // instead of 300.
    _target->setColor(Color3B(channel(_from.r, _from.r + _red, t), channel(_from.g, _from.g + _green, t),
                              channel(_from.b, _from.b + _blue, t)));
}

TintBy* TintBy::clone() const {
    return create(_duration, _red, _green, _blue);
}
TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(_duration, static_cast<int16_t>(-_red), static_cast<int16_t>(-_green), static_cast<int16_t>(-_blue));
}

}  // namespace engine
