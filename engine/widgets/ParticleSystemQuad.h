/// Draws a particle system as one textured, coloured quad per particle, rebuilt from the store every frame and
/// submitted in one call. A sprite frame may supply the image, trimmed or rotated in its sheet.
#pragma once

#include <vector>

#include "engine/widgets/ParticleSystem.h"

namespace engine {

class SpriteFrame;

class ParticleSystemQuad : public ParticleSystem {
public:
    /// An empty system of the default capacity, for setting up property by property.
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int count);

    bool initWithTotalParticles(int count) override;
    void setTotalParticles(int count) override;
    void setTexture(Texture2D* texture) override;
    void setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                            const Size& untrimmedSize) override;
    void setDisplayFrame(SpriteFrame* frame);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

protected:
    void updateParticleQuads() override;
    /// Texture coordinates and the share of each half side toward each edge, from a (trimmed) rectangle.
    void initTexCoordsWithRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& untrimmedSize);
    /// The centre of particle `i` in the node's space, by position type.
    Vec2 particleCentre(int i, const Vec2& currentPosition, const Mat4& worldToNode) const;

    std::vector<V3F_C4B_T2F_Quad> _quads;
    struct CornerFactors {
        float left = 0, right = 0, bottom = 0, top = 0;
    } _cornerFactors;
    struct TexCoords {
        float blU = 0, blV = 0, brU = 0, brV = 0, tlU = 0, tlV = 0, trU = 0, trV = 0;
    } _texCoords;
};

}  // namespace engine
