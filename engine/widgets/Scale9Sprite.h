/// A nine-slice sprite: the frame is cut by its cap insets into corners that keep their size, edges that stretch
/// along one axis and a centre that stretches along both, so that it fills any preferred size.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    /// A rectangle of a picture file (a zero rectangle means the whole picture); zero insets cut in thirds.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    SpriteFrame* getSpriteFrame() const { return _frame; }
    /// The middle slice, in the untrimmed picture's pixels from its top-left corner; zero cuts it in thirds.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    void setInsetLeft(float inset);
    void setInsetTop(float inset);
    void setInsetRight(float inset);
    void setInsetBottom(float inset);

    /// The size the slices fill; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    /// The untrimmed size of the frame.
    Size getOriginalSize() const;

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void setInsets(float left, float top, float right, float bottom);
    void rebuild();
    /// Texture coordinates of a rectangle given in the trimmed frame's unrotated pixels from its top-left.
    void mapTexture(V3F_C4B_T2F_Quad& quad, const Rect& framePixels) const;

    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quads[9];
    size_t _quadCount = 0;
};

}  // namespace engine
