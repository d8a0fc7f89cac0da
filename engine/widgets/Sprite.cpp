// The sprite keeps its quad in its own coordinates; the renderer moves it to world points when it is drawn.
#include "engine/widgets/Sprite.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/SpriteBatchNode.h"

namespace engine {
namespace {

// Runs `init` on a new sprite. On success the sprite is autoreleased, so a caller that wants to
// keep it must retain it or add it to a parent. On failure it is deleted at once and the caller
// gets null, never a half-built sprite.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

float mixed(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec3 mixed(const Vec3& a, const Vec3& b, float t) {
    return Vec3(mixed(a.x, b.x, t), mixed(a.y, b.y, t), mixed(a.z, b.z, t));
}

glm::vec4 mixed(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

/// The point of the quad at fractions (fx, fy) from its bottom-left corner, with its texture coordinates; the
/// colour is the quad's one colour.
V3F_C4B_T2F pointOf(const V3F_C4B_T2F_Quad& quad, float fx, float fy) {
    // Starting from a copy of the bottom-left corner carries its colour over; position and texture
    // coordinates are then overwritten.
    V3F_C4B_T2F p = quad.bl;
    const Vec3 bottom = mixed(quad.bl.vertices, quad.br.vertices, fx);
    const Vec3 top = mixed(quad.tl.vertices, quad.tr.vertices, fx);
    // Blends along the bottom and top edges by fx first, then between the two results by fy, so
    // (0, 0) gives bl and (1, 1) gives tr.
    p.vertices = mixed(bottom, top, fy);
    p.u = mixed(mixed(quad.bl.u, quad.br.u, fx), mixed(quad.tl.u, quad.tr.u, fx), fy);
    p.v = mixed(mixed(quad.bl.v, quad.br.v, fx), mixed(quad.tl.v, quad.tr.v, fx), fy);
    return p;
}

/// The vertex vector at the same fractions, from the four in the order tl, bl, tr, br.
glm::vec4 normal1Of(const glm::vec4* n, float fx, float fy) {
    // n[1] to n[3] is the bottom edge and n[0] to n[2] the top one; another corner order in the
    // array would twist the result.
    return mixed(mixed(n[1], n[3], fx), mixed(n[0], n[2], fx), fy);
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite& s) {
        // Only a picture file will do here; there is no fallback to a frame name as in
        // initWithFile.
        Texture2D* texture = TextureCache::getInstance()->addImage(filename);
        return texture && s.initWithTexture(texture, rect);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Null is refused here because initWithTexture accepts it and would give an empty sprite.
    return makeSprite([&](Sprite& s) { return texture && s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite& s) { return texture && s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) { return frame && s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findOrLoadSpriteFrame(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

bool Sprite::init() {
    // Succeeds without a texture: the rectangle is empty, and draw submits nothing while it stays
    // so.
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    _unflippedOffset = Vec2();
    // The texture must be in place before the rectangle, since setTextureCoords divides by its
    // pixel size. On a new sprite this call may already choose the whole texture; the next line
    // replaces that with the rectangle asked for.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // initWithTexture sets up the base state with a zero offset and the trimmed size;
    // setSpriteFrame then puts in the frame's offset and original size.
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture) return initWithTexture(texture);
    // A name that is no file may still be a frame.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    // Null is let through even when there is no texture yet, so that a new empty sprite still gets
    // its blend mode and quad colour below.
    if (texture == _texture.get() && texture) return;
    _texture = texture;
    // Premultiplied pictures blend and tint differently from straight ones.
    const bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    // A change of texture replaces the blend mode set earlier; a caller with a special one has to
    // set it again afterwards. No texture counts as premultiplied.
    _blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied;
    updateColor();
    // A sprite that showed nothing shows the whole new texture.
    if (texture && !_frame && _rect.size.width <= 0 && _rect.size.height <= 0) setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    // Needed because setTexture keeps a rectangle that is not empty, which would cut the new
    // picture by the old one's bounds. A file that fails to load leaves the sprite as it was.
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    // A plain rectangle is untrimmed, so the offset of an earlier frame must go before
    // updatePositions reads it.
    _unflippedOffset = Vec2();
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _untrimmedSize = untrimmedSize;
    // The untrimmed size becomes the content size, so anchor and layout see the full picture: a
    // 100x80 picture trimmed to 60x40 still measures 100x80. It must be set before
    // updatePositions, which centres the rectangle in it.
    setContentSize(untrimmedSize);
    setTextureCoords(rect, rotated);
    updatePositions();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keeps the frame alive to the end of the call, whatever becomes of other references to it on
    // the way.
    RefPtr<SpriteFrame> hold(frame);
    // Set before setTexture, which would otherwise take an empty sprite for one without a frame
    // and show the whole sheet.
    _frame = frame;
    _unflippedOffset = frame->getOffset();
    // Frames of the same sheet skip this, so stepping through an animation leaves the blend mode
    // alone.
    if (frame->getTexture() != _texture.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (name.empty()) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findOrLoadSpriteFrame(name)) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    // Built from the sprite's current fields instead of handing back `_frame`, so it also
    // describes a sprite that was given a plain texture and rectangle.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, _untrimmedSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares by value, so a different frame object with the same texture, rectangle, rotation
    // and offset counts as displayed.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // A flip swaps texture coordinates, and updatePositions mirrors the trim offset; the node's
    // scale and anchor are not touched.
    setTextureCoords(_rect, _rectRotated);
    updatePositions();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    setTextureCoords(_rect, _rectRotated);
    updatePositions();
}

// Texture coordinates grow downwards from the top-left of the picture. A rotated frame lies a quarter turn
// clockwise in its sheet, so the sprite's top-left corner is the sheet rectangle's top-right.
void Sprite::setTextureCoords(const Rect& rect, bool rotated) {
    const float width = _texture ? float(_texture->getPixelsWide()) : 1.0f;
    const float height = _texture ? float(_texture->getPixelsHigh()) : 1.0f;
    // Without a texture the coordinates span 0 to 1 over the whole quad, and flips have no effect
    // on them.
    if (!_texture) {
        _quad.tl.u = _quad.bl.u = 0, _quad.tr.u = _quad.br.u = 1;
        _quad.tl.v = _quad.tr.v = 0, _quad.bl.v = _quad.br.v = 1;
        return;
    }
    // `rect.size` is the upright sprite's size, so in the sheet width and height trade places. In
    // a 200x100 sheet, a rotated rectangle at (10, 20) of size 60x40 covers u 0.05 to 0.25 and v
    // 0.2 to 0.8, and the sprite's top-left gets (0.25, 0.2).
    if (rotated) {
        float left = rect.origin.x / width, right = (rect.origin.x + rect.size.height) / width;
        float top = rect.origin.y / height, bottom = (rect.origin.y + rect.size.width) / height;
        // The sprite's horizontal axis runs along the sheet's v here, so a horizontal flip swaps
        // top and bottom, and a vertical one left and right.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.u = left, _quad.bl.v = top;
        _quad.br.u = left, _quad.br.v = bottom;
        _quad.tl.u = right, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = bottom;
    } else {
        // The same numbers unrotated give u 0.05 to 0.35 and v 0.2 to 0.6; with a horizontal flip
        // the left corners take 0.35.
        float left = rect.origin.x / width, right = (rect.origin.x + rect.size.width) / width;
        float top = rect.origin.y / height, bottom = (rect.origin.y + rect.size.height) / height;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        _quad.bl.u = left, _quad.bl.v = bottom;
        _quad.br.u = right, _quad.br.v = bottom;
        _quad.tl.u = left, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = top;
    }
}

void Sprite::setVertexRect(const Rect& rect) {
    const float x1 = rect.getMinX(), y1 = rect.getMinY(), x2 = rect.getMaxX(), y2 = rect.getMaxY();
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

// A trimmed frame sits inside the untrimmed size, moved from the centre by its offset; a flip mirrors that move.
void Sprite::updatePositions() {
    // With content 100x80, rectangle 60x40 and offset (5, -3), the picture starts at (25, 17),
    // leaving 15 free on its right. Flipped horizontally it starts at x = 15, so the margins trade
    // sides.
    Vec2 offset = _unflippedOffset;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    _offsetPosition = Vec2(offset.x + (_contentSize.width - _rect.size.width) / 2,
                           offset.y + (_contentSize.height - _rect.size.height) / 2);
    setVertexRect(Rect(_offsetPosition, _rect.size));
}

void Sprite::updateColor() {
    Color4B colour(_displayedColor, _displayedOpacity);
    // Premultiplied blending expects colours already scaled by alpha: red 200 at opacity 128
    // becomes 100, rounded down. Alpha itself stays 128.
    if (_opacityModifyRGB) {
        colour.r = uint8_t(colour.r * _displayedOpacity / 255);
        colour.g = uint8_t(colour.g * _displayedOpacity / 255);
        colour.b = uint8_t(colour.b * _displayedOpacity / 255);
    }
    _quad.tl.colors = _quad.bl.colors = _quad.tr.colors = _quad.br.colors = colour;
}

// The flips are the caller's arguments, not the sprite's own flags, so a later setFlippedX or
// setFlippedY leaves these vectors as they are.
void Sprite::setNormal1Rect(float left, float top, float right, float bottom, bool flipX, bool flipY, float strength) {
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    setNormal1(glm::vec4(left, top, strength, 0), glm::vec4(left, bottom, strength, 0),
               glm::vec4(right, top, strength, 0), glm::vec4(right, bottom, strength, 0));
}

void Sprite::setNormal1(const glm::vec4& tl, const glm::vec4& bl, const glm::vec4& tr, const glm::vec4& br) {
    // The order tl, bl, tr, br is the one normal1Of and makeCoverQuads rely on.
    _normal1[0] = tl, _normal1[1] = bl, _normal1[2] = tr, _normal1[3] = br;
    _hasNormal1 = true;
}

void Sprite::setProgramState(ProgramState* state) {
    _ownProgramState = state;
    Node::setProgramState(state);
}

void Sprite::setOpacityModifyRGB(bool value) {
    Node::setOpacityModifyRGB(value);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    // The base goes first, because updateColor bakes the displayed colour into the quad and would
    // otherwise use the previous one.
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    // The batch comes before the cover: a batched sprite is added as its one whole quad, and its
    // parts are not used.
    if (_batchNode) {
        _batchNode->appendQuad(_quad, transform, _hasNormal1 ? _normal1 : nullptr);
        return;
    }
    if (!_cover.empty()) {
        drawCover(renderer, transform);
        return;
    }
    QuadSubmission quads;
    quads.globalZ = _globalZOrder;
    quads.texture = _texture;
    quads.programState = getProgramState();
    quads.blend = _blend;
    // Points at the member quad, not at a copy.
    quads.quads = &_quad;
    quads.count = 1;
    quads.transform = transform;
    quads.normal1 = _hasNormal1 ? _normal1 : nullptr;
    renderer->addQuads(quads);
}

// The parts are given before flips; a flipped sprite shows the picture's left at its right, so its parts mirror.
// The parts' quads are made again only when the quad they are cut from, its vectors or the flips have changed.
void Sprite::drawCover(Renderer* renderer, const Mat4& transform) {
    // Bytes that differ where the values do not (a zero's sign) only make the parts again, which is always right.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    const bool same = _coverMadeFor.valid && _coverMadeFor.flippedX == _flippedX &&
                      _coverMadeFor.flippedY == _flippedY && _coverMadeFor.hasNormal1 == _hasNormal1 &&
                      std::memcmp(&_coverMadeFor.quad, &_quad, sizeof(_quad)) == 0 &&
                      (!_hasNormal1 || std::memcmp(_coverMadeFor.normal1, _normal1, sizeof(_normal1)) == 0);
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    if (!same) makeCoverQuads();
    QuadSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _texture;
    submission.programState = getProgramState();
    submission.blend = _blend;
    // These pointers lead into the member vectors, so the parts must not be rebuilt between here
    // and addQuads.
    submission.quads = _coverQuads.data();
    submission.count = _coverQuads.size();
    submission.transform = transform;
    submission.normal1 = _hasNormal1 ? _coverNormals.data() : nullptr;
    renderer->addQuads(submission);
}

void Sprite::makeCoverQuads() {
    _coverQuads.clear();
    _coverNormals.clear();
    for (const Rect& part : _cover) {
        float left = part.getMinX(), right = part.getMaxX(), bottom = part.getMinY(), top = part.getMaxY();
        // Parts are fractions of the quad. Flipped, 0 to 0.25 becomes 0.75 to 1; the ends trade
        // places so that left stays below right. Assigning both through a pair keeps the old left
        // available for the new right.
        if (_flippedX) std::tie(left, right) = std::pair(1 - right, 1 - left);
        if (_flippedY) std::tie(bottom, top) = std::pair(1 - top, 1 - bottom);
        _coverQuads.push_back(V3F_C4B_T2F_Quad{pointOf(_quad, left, top), pointOf(_quad, left, bottom),
                                               pointOf(_quad, right, top), pointOf(_quad, right, bottom)});
        // Four vectors per part, pushed in the same corner order as the quad above, so that vector
        // and vertex indices match.
        if (_hasNormal1) {
            for (const auto& [fx, fy] :
                 {std::pair(left, top), std::pair(left, bottom), std::pair(right, top), std::pair(right, bottom)})
                _coverNormals.push_back(normal1Of(_normal1, fx, fy));
        }
    }
    // Records the inputs that drawCover compares. `_cover` is not among them, so code that changes
    // the parts must clear `valid` itself, or the old quads go on being drawn.
    _coverMadeFor.valid = true;
    _coverMadeFor.flippedX = _flippedX;
    _coverMadeFor.flippedY = _flippedY;
    _coverMadeFor.hasNormal1 = _hasNormal1;
    _coverMadeFor.quad = _quad;
    // Copied even while the vectors are off; the comparison reads them only when `_hasNormal1` is
    // set.
    std::copy(std::begin(_normal1), std::end(_normal1), std::begin(_coverMadeFor.normal1));
}

std::string Sprite::getDescription() const {
    // The name part is left out when empty; tag 7 with the name hero reads Tag = 7 | Name = hero.
    return "<Sprite | Tag = " + std::to_string(_tag) + (_name.empty() ? "" : " | Name = " + _name) + ">";
}

}  // namespace engine
