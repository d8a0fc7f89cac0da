/// Rectangle arithmetic and the named constants of the small value types.
#include "engine/core/Types.h"

#include <algorithm>

namespace engine {
namespace {

// GL blend factor constants, spelled out so that this file needs no GL header.
constexpr uint32_t kGlZero = 0;
constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr uint32_t kGlOneMinusSrcAlpha = 0x0303;

}  // namespace

// The constexpr constructors with literal arguments make these constants part of static
// initialization, so global objects in other translation units can read them whatever order their
// own constructors run in.
const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ONE(1, 1);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0, 0);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0, 1);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1, 0);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1, 1);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0);

const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::TRANSPARENT(0, 0, 0, 0);

const BlendFunc BlendFunc::DISABLE{kGlOne, kGlZero};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{kGlOne, kGlOneMinusSrcAlpha};
// GL adds source times the first factor to destination times the second. Half-transparent white
// over black gives 1 * 0.5 + 0 * 0.5 = 0.5 here; the premultiplied form stores 0.5 already and
// keeps it with a factor of 1.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{kGlSrcAlpha, kGlOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{kGlSrcAlpha, kGlOne};

Rect Rect::intersection(const Rect& r) const {
    const float left = std::max(getMinX(), r.getMinX());
    const float right = std::min(getMaxX(), r.getMaxX());
    const float bottom = std::max(getMinY(), r.getMinY());
    const float top = std::min(getMaxY(), r.getMaxY());
    // Rectangles that only share an edge give ZERO although intersectsRect accepts them: (0, 0,
    // 10, 10) and (10, 0, 5, 5) have left = right = 10.
    if (right <= left || top <= bottom) return Rect::ZERO;
    return Rect(left, bottom, right - left, top - bottom);
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle adds nothing to the union.
    const bool emptyThis = size.width <= 0 && size.height <= 0;
    const bool emptyOther = r.size.width <= 0 && r.size.height <= 0;
    // A union gathered in a loop can therefore start from Rect::ZERO without pulling the point (0,
    // 0) into the result.
    if (emptyThis) return r;
    if (emptyOther) return *this;
    const float left = std::min(getMinX(), r.getMinX());
    const float right = std::max(getMaxX(), r.getMaxX());
    const float bottom = std::min(getMinY(), r.getMinY());
    const float top = std::max(getMaxY(), r.getMaxY());
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace engine
