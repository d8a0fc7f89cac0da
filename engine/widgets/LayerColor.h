/// Full-screen (or sized) layers filled with one colour, or with a linear gradient between two colours along a
/// direction vector. Colour and opacity are straight (not premultiplied); blending is ordinary alpha blending.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& colour);
    static LayerColor* create(const Color4B& colour, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& colour);
    bool initWithColor(const Color4B& colour, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    /// Recomputes the corner colours; the gradient replaces it.
    virtual void updateColor();
    void updateVertices();

    /// Corners in the order bottom-left, bottom-right, top-left, top-right.
    Color4B _corners[4];
    V3F_C4B_T2F_Quad _quad;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    /// From `start` (where the vector starts, the top by default) to `end`, along (0, -1).
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector = Vec2(0, -1));

    void setStartColor(const Color3B& colour);
    const Color3B& getStartColor() const { return _realColor; }
    void setEndColor(const Color3B& colour);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return _vector; }
    /// Always on: a diagonal vector still reaches the full colours in the corners.
    bool isCompressedInterpolation() const { return _compressed; }

protected:
    void updateColor() override;

private:
    Color3B _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _vector{0, -1};
    bool _compressed = true;
};

}  // namespace engine
