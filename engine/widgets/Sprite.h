/// A textured quad node. Shows a texture rectangle or a sprite frame, which may be trimmed (the quad sits where
/// the untrimmed picture would) and rotated in its sheet. Flipping mirrors the picture and a trimmed frame's
/// offset. Any blend factors, an own program state (with further textures), and an extra four-float vector per
/// vertex that the renderer passes to the vertex shader as a_normal1. A cover of a few rectangles lets a mostly
/// clear picture be drawn over its visible parts only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    /// From a picture file through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From the frame cache (with its single-picture fallback); null when no frame is found.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithFile(const std::string& filename);

    // What it shows.
    /// Shows the whole texture; the blend factors follow the texture's premultiplication.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }
    /// Shows a rectangle of the texture in pixels, untrimmed and unrotated; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    /// Where the trimmed rectangle sits inside the content size (bottom-left corner), after flips.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    /// Looks the name up in the frame cache; an empty or unknown name leaves the sprite unchanged (but see the
    /// engine switch for single pictures).
    void setSpriteFrame(const std::string& name);
    /// A frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    /// The frame last given to the sprite (the cached one itself), or null.
    SpriteFrame* getDisplayedFrame() const { return _frame; }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // The extra vertex vector.
    /// Sets each vertex's vector from a rectangle of texture coordinates: with low corner (left, top) and high
    /// corner (right, bottom) the vertices get tl (left, top, s, 0), bl (left, bottom, s, 0), tr (right, top, s,
    /// 0) and br (right, bottom, s, 0); a horizontal flip swaps left and right, a vertical one top and bottom.
    void setNormal1Rect(float left, float top, float right, float bottom, bool flipX, bool flipY, float strength);
    /// Sets the four vectors directly, in the order tl, bl, tr, br.
    void setNormal1(const glm::vec4& tl, const glm::vec4& bl, const glm::vec4& tr, const glm::vec4& br);
    const glm::vec4* getNormal1() const { return _normal1; }

    // The cover.
    /// Parts of the shown picture, as fractions of it (x to the right, y up, before flips), outside which it is
    /// wholly clear: the sprite then draws one quad for each part instead of one for the whole. Empty (the default)
    /// draws the whole picture. The parts should not overlap, or blending draws the overlap twice.
    void setCover(std::vector<Rect> parts) {
        _cover = std::move(parts);
        _coverMadeFor.valid = false;
    }
    const std::vector<Rect>& getCover() const { return _cover; }

    /// The quad in the sprite's own coordinates, with colours and texture coordinates.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    // Batching.
    SpriteBatchNode* getBatchNode() const { return _batchNode; }
    /// Set by a batch node when the sprite becomes its child; a batched sprite is drawn by the batch.
    void setBatchNode(SpriteBatchNode* batch) { _batchNode = batch; }

    // Node.
    void setProgramState(ProgramState* state) override;
    void setOpacityModifyRGB(bool value) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

protected:
    void setTextureCoords(const Rect& rect, bool rotated);
    void setVertexRect(const Rect& rect);
    void updatePositions();
    void updateColor();
    void drawCover(Renderer* renderer, const Mat4& transform);
    void makeCoverQuads();

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    RefPtr<ProgramState> _ownProgramState;
    SpriteBatchNode* _batchNode = nullptr;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
    glm::vec4 _normal1[4] = {};
    bool _hasNormal1 = false;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    Vec2 _offsetPosition;
    Size _untrimmedSize;
    bool _flippedX = false, _flippedY = false;
    std::vector<Rect> _cover;
    // The cover's quads and vectors in the sprite's own coordinates, and what they were made from.
    std::vector<V3F_C4B_T2F_Quad> _coverQuads;
    std::vector<glm::vec4> _coverNormals;
    struct {
        bool valid = false, flippedX = false, flippedY = false, hasNormal1 = false;
        V3F_C4B_T2F_Quad quad{};
        glm::vec4 normal1[4];
    } _coverMadeFor;
};

}  // namespace engine
