/// Interval actions on a node's opacity and colour. Values between the ends are rounded to the nearest step and
/// held to 0..255, so a curve that overshoots never wraps around.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), _to(opacity) {}
    uint8_t _to;
    uint8_t _from = 0;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), _to(color) {}
    Color3B _to;
    Color3B _from;
};

/// Shifts each colour channel by an amount, which may be negative.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    TintBy(float duration, int16_t red, int16_t green, int16_t blue)
        : ActionInterval(duration), _red(red), _green(green), _blue(blue) {}
    int16_t _red, _green, _blue;
    Color3B _from;
};

}  // namespace engine
