/// The scene files' particle emitter (keyword "VexParticleSystem") and its quad renderer. The emitter is a
/// node of its own beside the engine's particle system: its settings, a struct-of-arrays store, gravity and
/// radius motion, a registry of the systems on stage, and visibility and opacity rules. The timelines move the
/// settings below while a sequence plays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "effects/ParticleCore.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

/// The emitter's store keeps the engine's layout, so both game systems share their steps.
using VexParticleData = effects::ParticleStore;

class VexSTParticleSystem : public engine::Node {
public:
    static constexpr int kDefaultCapacity = 150;
    using ExitCallback = std::function<void(const std::string& name, VexSTParticleSystem* system)>;

    /// A system without renderer; see VexSTParticleSystemQuad for the drawable one.
    static VexSTParticleSystem* createWithTotalParticles(int count);
    static VexSTParticleSystem* create(const std::string& file);
    ~VexSTParticleSystem() override;

    bool init() override;
    virtual bool initWithTotalParticles(int count);
    /// Reads a property-list description; its image is looked for beside it.
    bool initWithFile(const std::string& file);
    bool initWithDictionary(const engine::ValueMap& dictionary, const std::string& directory = "");

    // Running.
    void start() { resetSystem(); }
    void stop() { stopSystem(); }
    /// Starts over: active, elapsed 0; the live particles end at the next update.
    void resetSystem();
    /// No more emission; live particles finish their lives.
    void stopSystem();
    virtual bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    virtual bool isPaused() const { return _paused; }
    virtual void pauseEmissions() { _paused = true; }
    virtual void resumeEmissions() { _paused = false; }
    /// The next update owes the emission rate's value in seconds of emission at once.
    void setEmitFirstFrameEnabled(bool enabled);
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool remove) { _isAutoRemoveOnFinish = remove; }
    void setCbOnExit(ExitCallback callback) { _onExit = std::move(callback); }

    void update(float dt) override;
    virtual void updateWithNoTime() { update(0); }
    /// Emits `count` particles now; a negative count drops the last ones. The count stays within the store.
    void addParticles(int count);

    // Emitter settings.
    int getParticleCount() const { return _particleCount; }
    int getAllocatedParticles() const { return _allocatedParticles; }
    float getElapsed() const { return _elapsed; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const engine::Vec2& getSourcePosition() const { return _settings.sourcePosition; }
    void setSourcePosition(const engine::Vec2& position) { _settings.sourcePosition = position; }
    const engine::Vec2& getPosVar() const { return _settings.posVar; }
    void setPosVar(const engine::Vec2& variance) { _settings.posVar = variance; }
    float getLife() const { return _settings.life; }
    void setLife(float life) { _settings.life = life; }
    float getLifeVar() const { return _settings.lifeVar; }
    void setLifeVar(float variance) { _settings.lifeVar = variance; }
    float getAngle() const { return _settings.angle; }
    void setAngle(float angle) { _settings.angle = angle; }
    float getAngleVar() const { return _settings.angleVar; }
    void setAngleVar(float variance) { _settings.angleVar = variance; }
    /// 0 gravity, 1 radius.
    int getEmitterMode() const { return _settings.emitterMode; }
    void setEmitterMode(int mode) { _settings.emitterMode = mode; }
    /// 0 free, 1 relative, 2 grouped (particles move with the emitter).
    int getPositionType() const { return _positionType; }
    void setPositionType(int type) { _positionType = type; }
    float getStartSize() const { return _settings.startSize; }
    void setStartSize(float size) { _settings.startSize = size; }
    float getStartSizeVar() const { return _settings.startSizeVar; }
    void setStartSizeVar(float variance) { _settings.startSizeVar = variance; }
    float getEndSize() const { return _settings.endSize; }
    void setEndSize(float size) { _settings.endSize = size; }
    float getEndSizeVar() const { return _settings.endSizeVar; }
    void setEndSizeVar(float variance) { _settings.endSizeVar = variance; }
    const engine::Color4F& getStartColor() const { return _settings.startColor; }
    void setStartColor(const engine::Color4F& color) { _settings.startColor = color; }
    const engine::Color4F& getStartColorVar() const { return _settings.startColorVar; }
    void setStartColorVar(const engine::Color4F& color) { _settings.startColorVar = color; }
    const engine::Color4F& getEndColor() const { return _settings.endColor; }
    void setEndColor(const engine::Color4F& color) { _settings.endColor = color; }
    const engine::Color4F& getEndColorVar() const { return _settings.endColorVar; }
    void setEndColorVar(const engine::Color4F& color) { _settings.endColorVar = color; }
    float getStartSpin() const { return _settings.startSpin; }
    void setStartSpin(float spin) { _settings.startSpin = spin; }
    float getStartSpinVar() const { return _settings.startSpinVar; }
    void setStartSpinVar(float variance) { _settings.startSpinVar = variance; }
    float getEndSpin() const { return _settings.endSpin; }
    void setEndSpin(float spin) { _settings.endSpin = spin; }
    float getEndSpinVar() const { return _settings.endSpinVar; }
    void setEndSpinVar(float variance) { _settings.endSpinVar = variance; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getYCoordFlipped() const { return _yCoordFlipped; }
    void setYCoordFlipped(float flipped) { _yCoordFlipped = flipped; }
    const std::string& getPlistFile() const { return _plistFile; }
    const std::string& getConfigName() const { return _configName; }
    const std::string& getName() const { return _fileName; }

    // Gravity mode.
    virtual const engine::Vec2& getGravity() const { return _settings.gravity; }
    virtual void setGravity(const engine::Vec2& gravity) { _settings.gravity = gravity; }
    virtual float getSpeed() const { return _settings.speed; }
    virtual void setSpeed(float speed) { _settings.speed = speed; }
    virtual float getSpeedVar() const { return _settings.speedVar; }
    virtual void setSpeedVar(float variance) { _settings.speedVar = variance; }
    virtual float getTangentialAccel() const { return _settings.tangentialAccel; }
    virtual void setTangentialAccel(float accel) { _settings.tangentialAccel = accel; }
    virtual float getTangentialAccelVar() const { return _settings.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float variance) { _settings.tangentialAccelVar = variance; }
    virtual float getRadialAccel() const { return _settings.radialAccel; }
    virtual void setRadialAccel(float accel) { _settings.radialAccel = accel; }
    virtual float getRadialAccelVar() const { return _settings.radialAccelVar; }
    virtual void setRadialAccelVar(float variance) { _settings.radialAccelVar = variance; }
    virtual bool getRotationIsDir() const { return _settings.rotationIsDir; }
    virtual void setRotationIsDir(bool follow) { _settings.rotationIsDir = follow; }
    // Radius mode.
    virtual float getStartRadius() const { return _settings.startRadius; }
    virtual void setStartRadius(float radius) { _settings.startRadius = radius; }
    virtual float getStartRadiusVar() const { return _settings.startRadiusVar; }
    virtual void setStartRadiusVar(float variance) { _settings.startRadiusVar = variance; }
    virtual float getEndRadius() const { return _settings.endRadius; }
    virtual void setEndRadius(float radius) { _settings.endRadius = radius; }
    virtual float getEndRadiusVar() const { return _settings.endRadiusVar; }
    virtual void setEndRadiusVar(float variance) { _settings.endRadiusVar = variance; }
    virtual float getRotatePerSecond() const { return _settings.rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _settings.rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _settings.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float variance) { _settings.rotatePerSecondVar = variance; }

    // Capacity, image and blending.
    virtual int getTotalParticles() const { return _totalParticles; }
    /// Stores the limit; the renderer grows the store.
    virtual void setTotalParticles(int count);
    virtual engine::Texture2D* getTexture() const { return _texture.get(); }
    virtual void setTexture(engine::Texture2D* texture);
    virtual void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                    const engine::Vec2& offset, const engine::Size& untrimmedSize);
    virtual const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendFunc(const engine::BlendFunc& blend);
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    /// Kept for the batch drawing path; the game draws each system on its own.
    virtual engine::Node* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(engine::Node* batchNode);

    /// The systems on stage, in the order they entered.
    static const std::vector<VexSTParticleSystem*>& getAllVexSTParticleSystems();
    /// Scales every system's particle limit.
    static void setTotalParticleCountFactor(float factor);
    static float getTotalParticleCountFactor();

    // Node.
    /// Hiding stops emission and showing starts over, always.
    void setVisible(bool visible) override;
    /// Sets the visibility only: no stop or reset.
    virtual void setVisibleOnly(bool visible);
    /// With the engine switch for it on, colours and blending follow the displayed opacity.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void onEnter() override;
    void onExit() override;

protected:
    VexSTParticleSystem() = default;

    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    virtual void updateBlendFunc();
    /// Where new particles start from, by position type.
    engine::Vec2 emitterOrigin() const;
    bool readImage(const engine::ValueMap& dictionary, const std::string& directory);

    VexParticleData _particleData;
    effects::EmitterSettings _settings;
    int _particleCount = 0;
    int _allocatedParticles = 0;
    int _totalParticles = 0;
    bool _isActive = true;
    bool _paused = false;
    bool _isAutoRemoveOnFinish = false;
    float _elapsed = 0;
    float _emitCounter = 0;
    float _duration = 0;
    float _emissionRate = 0;
    int _positionType = effects::kFreePosition;
    float _yCoordFlipped = 1;
    engine::RefPtr<engine::Texture2D> _texture;
    engine::BlendFunc _blendFunc;
    engine::Node* _batchNode = nullptr;
    int _atlasIndex = 0;

    std::string _plistFile, _configName, _fileName;
    ExitCallback _onExit;

    bool _opacitySaved = false;
    engine::Color4F _savedStartColor, _savedStartColorVar, _savedEndColor, _savedEndColorVar;
    engine::BlendFunc _savedBlendFunc;
};

/// The emitter that draws its particles as one textured, coloured quad each, in one draw.
class VexSTParticleSystemQuad : public VexSTParticleSystem {
public:
    /// A system of capacity 150 with a deferred release, or null. The scene loaders use this one.
    static VexSTParticleSystemQuad* create();
    static VexSTParticleSystemQuad* create(const std::string& file);
    static VexSTParticleSystemQuad* create(const engine::ValueMap& dictionary);
    static VexSTParticleSystemQuad* createWithTotalParticles(int count);

    bool initWithTotalParticles(int count) override;
    /// Grows the store and the quads when needed (a negative count is refused, at most 16,384 quads) and
    /// starts over; the image and its frame stay.
    void setTotalParticles(int count) override;
    void setTexture(engine::Texture2D* texture) override;
    void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize) override;
    void setDisplayFrame(engine::SpriteFrame* frame);
    /// Texture coordinates of the whole texture.
    void updateTexCoords();

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    const std::vector<engine::V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }
    const effects::ParticleFrame& getFrame() const { return _frame; }

protected:
    VexSTParticleSystemQuad() = default;
    void updateParticleQuads() override;
    void postStep() override {}

    std::vector<engine::V3F_C4B_T2F_Quad> _quads;
    effects::ParticleFrame _frame;
};
