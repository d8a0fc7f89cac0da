/// Bitmap fonts in the text ".fnt" format: glyph rectangles on page pictures, advances, kerning, line height.
/// Parsed fonts are kept by full path for the run; `layout` places glyphs for a label.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/widgets/TextRasterizer.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page picture, pixels from its top left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    /// One glyph placed by `layout`: where its quad goes (y up, origin bottom left of the text) and what it shows.
    struct PlacedGlyph {
        char32_t code = 0;
        Rect quad;
        Rect source;
        int page = 0;
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        Size size;
        int lines = 0;
    };

    /// The font at a full path, parsed once; null when the file is missing or not a text font description.
    static BitmapFont* fromFile(const std::string& fullPath);
    /// Parses the text of a description; `folder` is where its page pictures lie (ending in '/', or empty).
    static RefPtr<BitmapFont> parse(const std::string& text, const std::string& folder);

    float getFontSize() const { return _size; }
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    /// Full paths of the page pictures, by page id.
    const std::map<int, std::string>& getPages() const { return _pages; }
    const Glyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;

    /// Places the glyphs of `text` at `scale`: lines break at '\n' and, with `maxWidth` > 0, between words (or
    /// inside a word longer than the width). `lineHeight` > 0 replaces the font's own. Unknown characters are
    /// skipped.
    Layout layout(const std::string& text, float scale, float maxWidth, TextHAlignment alignment,
                  float lineHeight = 0) const;

private:
    float _size = 0;
    float _lineHeight = 0;
    float _base = 0;
    std::map<int, std::string> _pages;
    std::map<char32_t, Glyph> _glyphs;
    std::map<uint64_t, float> _kerning;
};

/// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
