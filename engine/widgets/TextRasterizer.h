/// Lays out and paints text into a pixel buffer with Pango and Cairo: shaping, right-to-left runs and font fallback
/// come from them. Labels turn the buffer into a texture; nothing here touches GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// The numbers are stored in scene files; they must stay.
enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontShadow {
    bool enabled = false;
    /// Points, y up as everywhere in the engine.
    Vec2 offset{2, -2};
    float blurRadius = 0;
    Color4B color{0, 0, 0, 128};
};

struct FontStroke {
    bool enabled = false;
    Color4B color{0, 0, 0, 255};
    /// Width of the outline around each glyph, in points.
    float size = 1;
};

/// Everything that decides how a text looks. `fontName` is a family name ("Quicksand") or a font file path;
/// a path is registered with fontconfig on first use and its family used.
struct FontDefinition {
    std::string fontName = "Quicksand";
    float fontSize = 12;
    /// Zero width: one line per paragraph, as wide as it needs. Zero height: as tall as the text.
    Size dimensions;
    TextHAlignment alignment = TextHAlignment::LEFT;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Color4B fillColor{255, 255, 255, 255};
    FontShadow shadow;
    FontStroke stroke;
    /// Break lines at the dimensions' width.
    bool enableWrap = true;
    /// Make the font smaller until the text fits the dimensions.
    bool shrinkToFit = false;
    /// Distance between baselines in points; 0 keeps the font's own.
    float lineHeight = 0;
};

/// A painted text: premultiplied RGBA, top row first.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    /// The font size that was used (smaller than asked when shrunk to fit).
    float usedFontSize = 0;
    /// The laid-out lines, for callers that need to know how the text broke.
    int lineCount = 0;
    /// Characters that no installed font could show (drawn as boxes).
    int unknownGlyphs = 0;
    bool empty() const { return width == 0 || height == 0; }
    /// Pixel at (x, y), y from the top.
    Color4B at(int x, int y) const;
};

class TextRasterizer {
public:
    /// Lays out and paints `text` (UTF-8). An empty text gives an empty bitmap.
    static TextBitmap render(const std::string& text, const FontDefinition& definition);
    /// Measures without painting: the size `render` would give.
    static Size measure(const std::string& text, const FontDefinition& definition);
    /// Registers a font file with fontconfig and returns its family name; empty when the file is not a font.
    /// A file is registered once per process.
    static std::string registerFontFile(const std::string& path);
    /// Whether the name looks like a font file rather than a family (it ends in .ttf, .otf or .ttc).
    static bool isFontFileName(const std::string& name);
};

}  // namespace engine
