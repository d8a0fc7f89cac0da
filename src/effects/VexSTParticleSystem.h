/// The scene files' particle emitter (keyword "VexParticleSystem") and its quad renderer: the emitter settings
/// that scene files and timelines set and read.
#pragma once

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
}  // namespace engine

class VexSTParticleSystem : public engine::Node {
public:
    static constexpr int kDefaultCapacity = 150;

    virtual bool initWithTotalParticles(int count);

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const engine::Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const engine::Vec2& variance) { _posVar = variance; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float variance) { _lifeVar = variance; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float variance) { _angleVar = variance; }
    int getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(int mode) { _emitterMode = mode; }
    int getPositionType() const { return _positionType; }
    void setPositionType(int type) { _positionType = type; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float variance) { _startSizeVar = variance; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float variance) { _endSizeVar = variance; }
    const engine::Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const engine::Color4F& color) { _startColor = color; }
    const engine::Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const engine::Color4F& color) { _startColorVar = color; }
    const engine::Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const engine::Color4F& color) { _endColor = color; }
    const engine::Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const engine::Color4F& color) { _endColorVar = color; }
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
    void setEmitFirstFrameEnabled(bool enabled);

    // Gravity mode.
    virtual const engine::Vec2& getGravity() const { return _gravity; }
    virtual void setGravity(const engine::Vec2& gravity) { _gravity = gravity; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float variance) { _speedVar = variance; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float variance) { _tangentialAccelVar = variance; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float accel) { _radialAccel = accel; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float variance) { _radialAccelVar = variance; }
    // Radius mode.
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float radius) { _startRadius = radius; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float variance) { _startRadiusVar = variance; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float radius) { _endRadius = radius; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float variance) { _endRadiusVar = variance; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float variance) { _rotatePerSecondVar = variance; }

    virtual int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int count);
    virtual engine::Texture2D* getTexture() const { return _texture.get(); }
    virtual void setTexture(engine::Texture2D* texture);
    virtual void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                    const engine::Vec2& offset, const engine::Size& untrimmedSize);
    virtual const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendFunc(const engine::BlendFunc& blend) { _blendFunc = blend; }

protected:
    float _duration = 0;
    engine::Vec2 _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    int _emitterMode = 0;
    int _positionType = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    engine::Color4F _startColor{0, 0, 0, 0}, _startColorVar{0, 0, 0, 0};
    engine::Color4F _endColor{0, 0, 0, 0}, _endColorVar{0, 0, 0, 0};
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _emissionRate = 0;
    float _emitCounter = 0;
    engine::Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0, _radialAccel = 0, _radialAccelVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    int _totalParticles = 0;
    engine::RefPtr<engine::Texture2D> _texture;
    engine::BlendFunc _blendFunc;
};

/// The emitter that draws its particles as quads.
class VexSTParticleSystemQuad : public VexSTParticleSystem {
public:
    /// A system of capacity 150 with a deferred release, or null.
    static VexSTParticleSystemQuad* create();
    void setTotalParticles(int count) override;
};
