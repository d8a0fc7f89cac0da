/// A text node. System-font and font-file labels are laid out by Pango and drawn as one textured quad; bitmap-font
/// labels place one quad per glyph from the font's page picture. The text is laid out again only when something
/// that shapes it changes, at the next draw or size query.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/widgets/TextRasterizer.h"

namespace engine {

class BitmapFont;
class Texture2D;

/// A font file and its size, as labels made from font files carry them.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    TTFConfig() = default;
    TTFConfig(std::string path, float size = 12, int outline = 0)
        : fontFilePath(std::move(path)), fontSize(size), outlineSize(outline) {}
};

class Label : public Node {
public:
    enum class Kind { SYSTEM, TTF, BMFONT };
    /// What happens when the text does not fit the dimensions.
    enum class Overflow { NONE, SHRINK };
    /// The typeface labels use when none is named.
    static constexpr const char* kDefaultFont = "Quicksand";

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    /// Null when the font cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());
    bool init() override;
    ~Label() override;

    Kind getKind() const { return _kind; }
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Fonts.
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _systemFont; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _systemFontSize; }
    /// False when the font file cannot be found; the label then keeps its font.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    /// A font size of 0 takes the size stored in the font file. False when the font cannot be read.
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2(), float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    float getBMFontSize() const { return _bmFontSize; }

    // Layout.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    float getMaxLineWidth() const { return _dimensions.width; }
    void setAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void enableWrap(bool wrap);
    bool isWrapEnabled() const { return _wrap; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    /// Distance between baselines in points; 0 keeps the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return _lineHeight; }

    // Looks.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableEffect();
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    /// Lays the text out now if it changed.
    void updateContent();
    /// The font size used after shrinking to fit.
    float getRenderedFontSize();
    int getLineCount();
    /// The painted text (system and font-file labels), or the first page (bitmap fonts).
    Texture2D* getTexture();
    const std::vector<V3F_C4B_T2F_Quad>& getQuads();

    const Size& getContentSize() const override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    /// Lays out first, so that the transform of this frame already sees a new size.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

protected:
    FontDefinition fontDefinition() const;
    void updateTextTexture();
    void updateBitmapGlyphs();
    void updateQuadColours();
    void markDirty() { _contentDirty = true; }

    Kind _kind = Kind::SYSTEM;
    std::string _text;
    std::string _systemFont = kDefaultFont;
    float _systemFontSize = 12;
    TTFConfig _ttfConfig;
    /// The resolved font file of a TTF label.
    std::string _fontFullPath;
    std::string _bmFontPath;
    float _bmFontSize = 0;
    Vec2 _imageOffset;
    RefPtr<BitmapFont> _bmFont;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    bool _wrap = true;
    Overflow _overflow = Overflow::NONE;
    float _lineHeight = 0;
    Color4B _textColor = Color4B::WHITE;
    FontStroke _outline;
    FontShadow _shadow;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    mutable bool _contentDirty = true;
    RefPtr<Texture2D> _texture;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    float _renderedFontSize = 0;
    int _lineCount = 0;
};

}  // namespace engine
