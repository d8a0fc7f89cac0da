// The nine quads are rebuilt whenever the frame, the insets, the size or the colour change, and drawn in one
// submission. When the size is smaller than the two caps together the caps shrink in proportion.
#include "engine/widgets/Scale9Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Cuts a sprite frame into a three by three grid and stretches the slices to the node's content
// size. The setters store their value and call `rebuild`, which works out the slice borders in the
// picture and in the node, clips each slice to the trimmed frame and bakes positions, colours and
// texture coordinates into `_quads`. `draw` only submits those quads, so a change to anything
// baked in needs a rebuild before it shows. Picture coordinates run down from the top-left, node
// coordinates up from the bottom-left.
constexpr float kThird = 1.0f / 3.0f;

/// Where the three slices along one axis start and end: caps of `low` and `high` on a side of `length`.
void slicesAlong(float length, float low, float high, float out[4]) {
    // Caps that don't fit are scaled by one factor, which leaves the middle slice empty. With
    // length 50 and caps 40 and 60 the factor is 0.5, the caps become 20 and 30, and the borders
    // are 0, 20, 20, 50. The second test keeps the divisor above zero.
    if (low + high > length && low + high > 0) {
        const float scale = length / (low + high);
        low *= scale;
        high *= scale;
    }
    out[0] = 0, out[1] = low, out[2] = length - high, out[3] = length;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    const Rect area = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2(), texture->getContentSize());
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, area), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* sprite = new Scale9Sprite();
    if (!sprite->initWithSpriteFrame(frame, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // A name that yields no frame gives null, as `createWithSpriteFrame` refuses a null frame.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->findOrLoadSpriteFrame(name), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!init()) return false;
    setSpriteFrame(frame, capInsets);
    return true;
}

// Swaps the picture and takes blend mode and opacity handling from its texture, replacing what
// `setBlendFunc` or `setOpacityModifyRGB` set before. The content size goes back to the frame's
// untrimmed size, so a preferred size has to be set after this call. A null frame changes nothing.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return;
    _frame = frame;
    Texture2D* texture = frame->getTexture();
    _blend = texture ? texture->defaultBlendFunc() : BlendFunc::ALPHA_PREMULTIPLIED;
    _opacityModifyRGB = !texture || texture->hasPremultipliedAlpha();
    _capInsets = capInsets;
    // The base version is called so that the quads are rebuilt once, below, and not here as well.
    Node::setContentSize(getOriginalSize());
    rebuild();
}

Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getOriginalSize() : Size();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    rebuild();
}

// With zero insets the frame is cut in thirds.
float Scale9Sprite::getInsetLeft() const {
    if (!_frame) return 0;
    // Each axis decides for itself whether it is cut in thirds. For a picture 90 wide, a middle
    // slice at x 20 with width 50 gives insets of 20 on the left and 90 - 70 = 20 on the right; a
    // zero width gives 30 and 30.
    return _capInsets.size.width > 0 ? _capInsets.origin.x : getOriginalSize().width * kThird;
}

float Scale9Sprite::getInsetTop() const {
    if (!_frame) return 0;
    return _capInsets.size.height > 0 ? _capInsets.origin.y : getOriginalSize().height * kThird;
}

float Scale9Sprite::getInsetRight() const {
    if (!_frame) return 0;
    const float width = getOriginalSize().width;
    return _capInsets.size.width > 0 ? width - _capInsets.getMaxX() : width * kThird;
}

float Scale9Sprite::getInsetBottom() const {
    if (!_frame) return 0;
    const float height = getOriginalSize().height;
    return _capInsets.size.height > 0 ? height - _capInsets.getMaxY() : height * kThird;
}

// Turns four border widths into the middle rectangle that `_capInsets` stores. It needs the
// frame's size for that, so without a frame the call has no effect.
void Scale9Sprite::setInsets(float left, float top, float right, float bottom) {
    if (!_frame) return;
    const Size size = getOriginalSize();
    setCapInsets(
        Rect(left, top, std::max(0.0f, size.width - left - right), std::max(0.0f, size.height - top - bottom)));
}

void Scale9Sprite::setInsetLeft(float inset) {
    // The other three are read back as they stand, so thirds turn into fixed numbers. On a 90x90
    // picture cut in thirds, a left inset of 10 stores the rectangle (10, 30, 50, 30), and the
    // right inset stays 30.
    setInsets(inset, getInsetTop(), getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetTop(float inset) {
    setInsets(getInsetLeft(), inset, getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetRight(float inset) {
    setInsets(getInsetLeft(), getInsetTop(), inset, getInsetBottom());
}
void Scale9Sprite::setInsetBottom(float inset) {
    setInsets(getInsetLeft(), getInsetTop(), getInsetRight(), inset);
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    rebuild();
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    // The base class has to update the displayed colour first, because `rebuild` bakes it into the
    // vertices.
    Node::updateDisplayedColor(parentColor);
    rebuild();
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    rebuild();
}

void Scale9Sprite::setOpacityModifyRGB(bool value) {
    Node::setOpacityModifyRGB(value);
    rebuild();
}

// Expects a frame with a texture, which `rebuild` has checked. Coordinates are divided by the
// texture's pixel size to give fractions.
void Scale9Sprite::mapTexture(V3F_C4B_T2F_Quad& quad, const Rect& part) const {
    Texture2D* texture = _frame->getTexture();
    const float width = float(texture->getPixelsWide()), height = float(texture->getPixelsHigh());
    const Rect& frame = _frame->getRect();
    if (!_frame->isRotated()) {
        const float left = (frame.origin.x + part.getMinX()) / width, right = (frame.origin.x + part.getMaxX()) / width;
        const float top = (frame.origin.y + part.getMinY()) / height;
        const float bottom = (frame.origin.y + part.getMaxY()) / height;
        quad.tl.u = quad.bl.u = left, quad.tr.u = quad.br.u = right;
        quad.tl.v = quad.tr.v = top, quad.bl.v = quad.br.v = bottom;
        return;
    }
    // A quarter turn clockwise in the sheet: the frame's x runs down the sheet, its y runs leftwards.
    const float sheetLeft = frame.origin.x + frame.size.height - part.getMaxY();
    const float sheetRight = frame.origin.x + frame.size.height - part.getMinY();
    const float sheetTop = frame.origin.y + part.getMinX(), sheetBottom = frame.origin.y + part.getMaxX();
    const float left = sheetLeft / width, right = sheetRight / width;
    const float top = sheetTop / height, bottom = sheetBottom / height;
    quad.tl.u = right, quad.tl.v = top;
    quad.tr.u = right, quad.tr.v = bottom;
    quad.bl.u = left, quad.bl.v = top;
    quad.br.u = left, quad.br.v = bottom;
}

// Slices are cut in the untrimmed picture's coordinates (from its top-left), as the insets are given; a trimmed
// frame covers only part of that picture, so each slice keeps the part the frame has and leaves the rest empty.
void Scale9Sprite::rebuild() {
    // Set to zero before the early return, so a sprite without frame or texture draws nothing.
    _quadCount = 0;
    if (!_frame || !_frame->getTexture()) return;
    const Size original = getOriginalSize();
    const Size trimmed = _frame->getRect().size;
    const Vec2 offset = _frame->getOffset();
    // The area of the untrimmed picture that the frame really has. The offset is measured from the
    // centre with y up, hence the minus for y. An original of 100x100 trimmed to 60x40 with offset
    // (10, 5) starts at (20 + 10, 30 - 5) = (30, 25).
    const Rect present((original.width - trimmed.width) / 2 + offset.x,
                       (original.height - trimmed.height) / 2 - offset.y, trimmed.width, trimmed.height);
    const float pictureX[4] = {0, getInsetLeft(), original.width - getInsetRight(), original.width};
    const float pictureY[4] = {0, getInsetTop(), original.height - getInsetBottom(), original.height};
    float nodeX[4], nodeY[4];
    slicesAlong(_contentSize.width, getInsetLeft(), getInsetRight(), nodeX);
    // Bottom comes before top here because node y runs upwards, the reverse of `pictureY`.
    slicesAlong(_contentSize.height, getInsetBottom(), getInsetTop(), nodeY);
    Color4B colour(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        // Premultiplied colours must carry the opacity themselves: red 200 at opacity 128 becomes
        // 100.
        colour.r = uint8_t(colour.r * _displayedOpacity / 255);
        colour.g = uint8_t(colour.g * _displayedOpacity / 255);
        colour.b = uint8_t(colour.b * _displayedOpacity / 255);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The node's bottom row shows the picture's bottom slice, the last one from the top.
            const float px1 = pictureX[column], px2 = pictureX[column + 1];
            const float py1 = pictureY[2 - row], py2 = pictureY[3 - row];
            const float left = std::max(px1, present.getMinX()), right = std::min(px2, present.getMaxX());
            const float top = std::max(py1, present.getMinY()), bottom = std::min(py2, present.getMaxY());
            const float nx1 = nodeX[column], nx2 = nodeX[column + 1], ny1 = nodeY[row], ny2 = nodeY[row + 1];
            // Slices with no picture or no room are left out. Past this test the picture slice has
            // a size above zero, so the divisions below are sound.
            if (right <= left || bottom <= top || nx2 <= nx1 || ny2 <= ny1) continue;
            // The stretch of the whole slice, applied to the part the frame has. A picture slice
            // from 20 to 70 shown from 20 to 120 has a factor of 2, so a frame that starts at 30
            // is drawn from 20 + 10 * 2 = 40.
            const float sx = (nx2 - nx1) / (px2 - px1), sy = (ny2 - ny1) / (py2 - py1);
            const float x1 = nx1 + (left - px1) * sx, x2 = nx1 + (right - px1) * sx;
            // Picture y is measured down from the slice's top, so it is taken off the node slice's
            // upper border.
            const float y2 = ny2 - (top - py1) * sy, y1 = ny2 - (bottom - py1) * sy;
            V3F_C4B_T2F_Quad& quad = _quads[_quadCount++];
            quad.bl.vertices = Vec3(x1, y1, 0);
            quad.br.vertices = Vec3(x2, y1, 0);
            quad.tl.vertices = Vec3(x1, y2, 0);
            quad.tr.vertices = Vec3(x2, y2, 0);
            quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = colour;
            // `mapTexture` counts from the trimmed frame's corner, so the frame's place in the
            // picture is subtracted.
            mapTexture(quad, Rect(left - present.getMinX(), top - present.getMinY(), right - left, bottom - top));
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // A count above zero also means that `rebuild` found a frame, so `_frame` can be used below.
    if (_quadCount == 0) return;
    QuadSubmission quads;
    quads.globalZ = _globalZOrder;
    quads.texture = _frame->getTexture();
    quads.programState = getProgramState();
    // Read at drawing time, which is why changing the blend mode needs no rebuild.
    quads.blend = _blend;
    quads.quads = _quads;
    quads.count = _quadCount;
    quads.transform = transform;
    renderer->addQuads(quads);
}

}  // namespace engine
