/// The JSON-configured particle system and its renderer. It extends the engine's particle system with separate
/// widths and heights, curves over each particle's life for size, spin and alpha, extra velocity along x, y and a
/// depth axis, a wind that follows a curve in time, and a frame animation per particle.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "effects/ParticleCore.h"
#include "engine/widgets/ParticleSystem.h"

namespace engine {
class SpriteFrame;
}  // namespace engine

/// What a JSON particle keeps beside the engine's store, indexed alike.
struct VexParticleDataExpansion {
    std::vector<float> width, birthWidth, widthChange;
    std::vector<float> height, birthHeight, heightChange;
    std::vector<float> birthRotation, rotationChange, birthAlpha, alphaChange;
    std::vector<float> progress, progressRate;
    std::vector<int> frameIndex, birthFrameIndex;
    std::vector<float> z, zSpeed, birthLife;
    int capacity = 0;

    /// Sizes every array for `count` particles; false when memory runs out (the store is then empty).
    bool init(int count);
    void release();
    void copyParticle(int to, int from);
};

class VexParticleSystem : public engine::ParticleSystem {
public:
    /// Entries of every curve: one per whole percent of life, 0 to 100.
    static constexpr int kCurveSize = 101;
    using Curve = std::array<float, kCurveSize>;
    /// A frame rate that spreads the frames over the particle's life.
    static constexpr float kFramesOverLife = -1;

    static VexParticleSystem* createWithJsonString(const std::string& text);
    static VexParticleSystem* createWithJsonFile(const std::string& path);

    bool initWithJsonString(const std::string& text);
    bool initWithJsonFile(const std::string& path);
    /// Also sizes the extra store, so that systems built without JSON run too (their curves read 0).
    bool initWithTotalParticles(int count) override;
    /// Grows both stores when needed, then as the engine's.
    void setTotalParticles(int count) override;

    void update(float dt) override;
    /// Emits `count` particles now; a negative count drops the last ones. The count stays within both stores.
    void addParticles(int count) override;

    float getStartWidth() const { return _startWidth; }
    float getStartHeight() const { return _startHeight; }
    float getFrameRate() const { return _frameRate; }
    int getFrameCount() const { return _frameCount; }
    float getWindPhase() const { return _windPhase; }
    float getWindStep() const { return _windStep; }
    const std::string& getSpriteFrameName() const { return _spriteFrameName; }
    const std::string& getImagePath() const { return _imagePath; }
    int getMinIndex() const { return _minIndex; }
    int getMaxIndex() const { return _maxIndex; }
    const VexParticleDataExpansion& getExpansion() const { return _extra; }
    const engine::ParticleData& getParticleData() const { return _particleData; }

protected:
    VexParticleSystem() = default;
    /// The base's settings in the form the shared emission steps read.
    effects::EmitterSettings emitterSettings() const;
    /// The live-particle bound both stores can hold.
    int capacity() const { return std::min(_particleData.maxCount, _extra.capacity); }

    VexParticleDataExpansion _extra;
    float _startWidth = 0, _startWidthVar = 0, _finishWidth = 0, _finishWidthVar = 0;
    float _startHeight = 0, _startHeightVar = 0, _finishHeight = 0, _finishHeightVar = 0;
    float _zVar = 0, _zSpeedVar = 0;
    Curve _sizeWidthChangeLaw{}, _sizeHeightChangeLaw{}, _spinChangeLaw{}, _colorAChangeLaw{};
    Curve _speedXOffset{}, _speedYOffset{}, _speedZOffset{}, _windOffset{};
    float _maxWindX = 0, _maxWindY = 0, _windCycle = 0, _windPhase = 0, _windStep = 0;
    float _frameRate = kFramesOverLife;
    int _frameCount = 0;
    std::string _spriteFrameName, _imagePath;
    int _minIndex = 0, _maxIndex = 0;
};

/// Draws each JSON particle with its own frame, width, height and depth, in one submission.
class VexParticleSystemQuad : public VexParticleSystem {
public:
    /// Frames a system can hold; later ones are ignored.
    static constexpr int kMaxFrames = 100;

    static VexParticleSystemQuad* createWithJsonString(const std::string& text);
    static VexParticleSystemQuad* createWithJsonFile(const std::string& path);
    static VexParticleSystemQuad* create();
    static VexParticleSystemQuad* createWithTotalParticles(int count);
    static VexParticleSystemQuad* create(const std::string& plistFile);
    static VexParticleSystemQuad* create(const engine::ValueMap& dictionary);

    bool initWithTotalParticles(int count) override;
    /// Refuses a negative count and holds at most 16,384 quads; the frames stay as they are.
    void setTotalParticles(int count) override;
    void setTexture(engine::Texture2D* texture) override;
    /// Takes the texture only when there is none yet, and appends the rectangle as a frame.
    void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize) override;
    void addSpriteFrame(engine::SpriteFrame* frame);
    /// A frame from the frame cache, or with the engine switch for it on, a picture of that name.
    void addSpriteFrame(const std::string& name);
    /// Appends a frame of the whole texture.
    void updateTexCoords();

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    const std::vector<engine::V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }
    const effects::ParticleFrame& getFrame(int index) const { return _frames[static_cast<size_t>(index)]; }

protected:
    VexParticleSystemQuad() = default;
    void updateParticleQuads() override;

    std::vector<engine::V3F_C4B_T2F_Quad> _quads;
    std::array<effects::ParticleFrame, kMaxFrames> _frames{};
};
