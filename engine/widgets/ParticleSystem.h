/// The engine's particle emitter: gravity and radius modes, free, relative and grouped positions, a duration,
/// removal when finished, and a description file reader. Particles live in a struct of arrays that subclasses reach,
/// and each step of the update is virtual, so the game's systems can extend emission, motion and drawing.
/// Drawing belongs to ParticleSystemQuad.
#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// One array per attribute, indexed by particle; removal moves the last live particle into the freed slot.
struct ParticleData {
    std::vector<float> posx, posy, startPosX, startPosY;
    std::vector<float> colorR, colorG, colorB, colorA;
    std::vector<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA;
    std::vector<float> size, deltaSize, rotation, deltaRotation, timeToLive;
    std::vector<unsigned> atlasIndex;
    struct GravityArrays {
        std::vector<float> dirX, dirY, radialAccel, tangentialAccel;
    } modeA;
    struct RadiusArrays {
        std::vector<float> angle, degreesPerSecond, radius, deltaRadius;
    } modeB;
    int maxCount = 0;

    static constexpr size_t kFloatArrays = 25;
    std::array<std::vector<float>*, kFloatArrays> floatArrays();
    /// Sizes every array for `count` particles; false when memory runs out (the store is then empty).
    bool init(int count);
    void release();
    /// Copies every attribute of particle `from` into slot `to`.
    void copyParticle(int to, int from);
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    /// A duration that never ends, and a size or radius that does not change.
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    static constexpr int kDefaultCapacity = 150;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);
    ParticleSystem();
    ~ParticleSystem() override;

    bool init() override;
    /// Builds the store for `count` particles.
    virtual bool initWithTotalParticles(int count);
    /// Sets the node's visibility only: no stop or reset, whatever the switches say.
    virtual void setVisibleOnly(bool visible);
    /// Reads a property-list description; its image is looked for beside it.
    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& directory = "");

    // Running.
    /// Starts over: active, elapsed 0, and no live particles.
    virtual void resetSystem();
    /// No more emission; live particles finish their lives.
    virtual void stopSystem();
    void start() { resetSystem(); }
    void stop() { stopSystem(); }
    bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    void pauseEmissions() { _paused = true; }
    void resumeEmissions() { _paused = false; }
    bool isPaused() const { return _paused; }
    /// The next update owes a whole frame's emission at once.
    void setEmitFirstFrameEnabled(bool enabled);
    void setAutoRemoveOnFinish(bool remove) { _isAutoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    /// Reseeds this system's generator, so that two runs emit alike.
    void setRandomSeed(uint32_t seed) { _random.seed(seed); }

    void update(float dt) override;
    void updateWithNoTime() { update(0); }
    /// Emits `count` particles now (a negative count drops the last ones).
    virtual void addParticles(int count);

    // Settings.
    int getParticleCount() const { return _particleCount; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    float getElapsed() const { return _elapsed; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float variance) { _lifeVar = variance; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float variance) { _angleVar = variance; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }

    // Gravity mode.
    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& gravity) { _modeA.gravity = gravity; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float speed) { _modeA.speed = speed; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float variance) { _modeA.speedVar = variance; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float accel) { _modeA.tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float variance) { _modeA.tangentialAccelVar = variance; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float accel) { _modeA.radialAccel = accel; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float variance) { _modeA.radialAccelVar = variance; }
    bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    void setRotationIsDir(bool follow) { _modeA.rotationIsDir = follow; }

    // Radius mode.
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float radius) { _modeB.startRadius = radius; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float variance) { _modeB.startRadiusVar = variance; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float radius) { _modeB.endRadius = radius; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float variance) { _modeB.endRadiusVar = variance; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _modeB.rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float variance) { _modeB.rotatePerSecondVar = variance; }

    // Looks.
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float variance) { _startSizeVar = variance; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float variance) { _endSizeVar = variance; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float variance) { _startSpinVar = variance; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float variance) { _endSpinVar = variance; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    int getTotalParticles() const { return _totalParticles; }
    /// Grows the store when needed and starts over; see the switch that keeps the emission rate.
    virtual void setTotalParticles(int count);
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    /// A rectangle of a texture, as a sprite frame gives it; the base uses the texture only.
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& untrimmedSize);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend);
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    /// Scales every system's particle limit (fewer particles on slow devices).
    static void setTotalParticleCountFactor(float factor) { s_totalParticleCountFactor = factor; }
    static float getTotalParticleCountFactor() { return s_totalParticleCountFactor; }
    /// The systems on stage, in the order they entered.
    static const std::vector<ParticleSystem*>& getAllParticleSystems();

    // Node.
    /// With the engine switch for it on, hiding stops emission and showing starts over.
    void setVisible(bool visible) override;
    /// With the engine switch for it on, the colours and blending follow the displayed opacity.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override;

protected:
    // The steps of `update`, in order.
    virtual void emitStep(float dt);
    /// Ages and removes; false when the system removed itself and the update must end.
    virtual bool ageStep(float dt);
    virtual void moveStep(float dt);
    virtual void lookStep(float dt);
    /// Fills the vertex data from the store; the renderer subclass does it.
    virtual void updateParticleQuads() {}
    /// Uploads the vertex data; the renderer subclass does it.
    virtual void postStep() {}

    virtual void updateBlendFunc();
    /// Where new particles start, by position type.
    Vec2 emitterOrigin() const;
    /// A uniform value in [-1, 1) from this system's generator.
    float randomMinus1To1();
    bool readImage(const ValueMap& dictionary, const std::string& directory);

    ParticleData _particleData;
    int _particleCount = 0;
    int _allocatedParticles = 0;
    int _totalParticles = 0;
    bool _isActive = true;
    bool _paused = false;
    bool _isAutoRemoveOnFinish = false;
    float _elapsed = 0;
    float _emitCounter = 0;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;

    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    struct GravitySettings {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    } _modeA;
    struct RadiusSettings {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } _modeB;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    PositionType _positionType = PositionType::FREE;
    float _yCoordFlipped = 1;

    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _plistFile;
    std::string _configName;

    // What the opacity rule keeps of the settings it first saw.
    bool _opacitySaved = false;
    Color4F _savedStartColor, _savedStartColorVar, _savedEndColor, _savedEndColorVar;
    BlendFunc _savedBlendFunc;

    std::mt19937 _random;

private:
    static float s_totalParticleCountFactor;
};

}  // namespace engine
