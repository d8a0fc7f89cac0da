/// Shows part of a sprite as progress: a bar that grows from a midpoint at a rate per axis, or a radial sweep
/// around the midpoint. The shown part is cut from the sprite's own quad, so trimmed and rotated frames work.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL = 0, BAR = 1 };
    static constexpr float kMaxPercentage = 100;

    /// A timer showing `sprite` (held); null gives an empty sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return _type; }
    void setType(Type type);
    /// 0 to 100; values outside are held to the range.
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    /// Where the bar grows from, or the centre of the sweep, in fractions of the sprite's size.
    const Vec2& getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& midpoint);
    /// How much the bar grows along each axis: (1, 0) grows only in width, (0, 1) only in height.
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate);
    /// A radial timer sweeps counter-clockwise when reversed.
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);

    /// The inner sprite shows `frame` and the shown part follows; without an inner sprite nothing happens.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// Also switches the inner sprite, so that a fading scene fades the revealed picture with it.
    void setCascadeOpacityEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    /// The shown part as triangles in the timer's space (positions and texture coordinates), for drawing and tests.
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }
    const std::vector<uint16_t>& getIndices() const { return _indices; }

protected:
    void updateProgress();
    void updateBar();
    void updateRadial();
    void updateColor();
    /// A point of the sprite's quad, given in fractions of its size, with its texture coordinate and colour.
    V3F_C4B_T2F vertexAt(const Vec2& fraction) const;

    Type _type = Type::RADIAL;
    float _percentage = 0;
    RefPtr<Sprite> _sprite;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverseDirection = false;
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace engine
