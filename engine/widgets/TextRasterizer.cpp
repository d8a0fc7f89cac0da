/// Pango and Cairo behind the labels. One font map for the process; font files join fontconfig's application set,
/// so that fallback to the system's fonts (Arabic, Thai, Chinese) keeps working around them.
#include "engine/widgets/TextRasterizer.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {

// Shrinking stops here; a smaller font is unreadable anyway.
constexpr float kSmallestShrunkSize = 4.0f;
// Each shrink step keeps this share of the previous size.
constexpr float kShrinkStep = 0.9f;

// Lets the GHandle alias own any GObject, here Pango's contexts and layouts. Each handle gives up
// exactly one reference, so it must be filled from a call that hands a new reference to its
// caller.
struct GObjectDeleter {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GHandle = std::unique_ptr<T, GObjectDeleter>;

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};

// Created on first use and kept until the process ends. Contexts are made from this same map that
// registerFontFile notifies, so a newly added font file becomes visible to later layouts.
PangoFontMap* fontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// Maps a font file's path to its family name. An empty family marks a file that could not be used.
std::map<std::string, std::string>& registeredFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// Turns a font name into a family that Pango can look up. A file name goes through the registry,
// and one that gives no family falls back to Sans, so the label still shows text. It runs for
// every layout, shrink steps included, which stays cheap because registerFontFile remembers its
// results.
std::string familyFor(const std::string& fontName) {
    if (!TextRasterizer::isFontFileName(fontName)) return fontName;
    const std::string family = TextRasterizer::registerFontFile(fontName);
    return family.empty() ? std::string("Sans") : family;
}

PangoAlignment pangoAlignment(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER: return PANGO_ALIGN_CENTER;
        case TextHAlignment::RIGHT: return PANGO_ALIGN_RIGHT;
        case TextHAlignment::LEFT: break;
    }
    return PANGO_ALIGN_LEFT;
}

/// A layout of the text at one font size, with its measured ink-independent extent in points.
struct Layout {
    GHandle<PangoLayout> layout;
    float width = 0;
    float height = 0;
    int lines = 0;
};

// Builds a layout from scratch for one font size and measures it. Text has to be set before the
// line height is worked out, since that reads the first line, and the extents are taken last so
// that they include wrapping and spacing.
Layout makeLayout(PangoContext* context, const std::string& text, const FontDefinition& definition, float size) {
    Layout result;
    result.layout.reset(pango_layout_new(context));
    PangoLayout* layout = result.layout.get();

    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), familyFor(definition.fontName).c_str());
    // An absolute size is in device units and ignores the screen's resolution, so one point
    // becomes one bitmap pixel. Pango counts in 1/1024 units: size 12 is passed as 12288.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font.get());

    // Right-to-left paragraphs take their direction from their text; left and right then mean start and end.
    pango_layout_set_auto_dir(layout, TRUE);
    pango_layout_set_alignment(layout, pangoAlignment(definition.alignment));
    const float boxWidth = definition.dimensions.width;
    if (boxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(boxWidth * PANGO_SCALE));
        if (definition.enableWrap) {
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        } else {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
            // Without wrapping each paragraph stays one line and may overflow the box.
            pango_layout_set_width(layout, -1);
        }
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    if (definition.lineHeight > 0 && pango_layout_get_line_count(layout) > 0) {
        // Pango's spacing is added between lines; the natural baseline distance comes from the first line.
        PangoRectangle logical;
        pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
        const float natural = static_cast<float>(logical.height);
        // With a line height of 30 and a natural height of 24, 6 units go between lines. A line
        // height below the natural one gives negative spacing and pulls the lines together.
        pango_layout_set_spacing(layout, static_cast<int>((definition.lineHeight - natural) * PANGO_SCALE));
    }

    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    result.width = static_cast<float>(logical.width) / PANGO_SCALE;
    result.height = static_cast<float>(logical.height) / PANGO_SCALE;
    // A wrapped text counts as at least as wide as its box, because Pango aligns the lines inside
    // that width: text 80 wide in a box of 200 reports 200.
    if (boxWidth > 0 && definition.enableWrap) result.width = std::max(result.width, boxWidth);
    result.lines = pango_layout_get_line_count(layout);
    return result;
}

// A box dimension of zero sets no limit, so a definition without dimensions fits at once and is
// never shrunk.
bool fits(const Layout& layout, const FontDefinition& definition) {
    const Size& box = definition.dimensions;
    if (box.height > 0 && layout.height > box.height) return false;
    if (box.width > 0 && !definition.enableWrap && layout.width > box.width) return false;
    // A single word longer than the box wraps inside it; Pango reports that as more lines, so height catches it.
    return true;
}

/// The margin that outline and shadow need around the text, per side.
struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Fractions round up to whole pixels, and each side takes the larger need of outline and shadow,
// not their sum. An outline of 1 with a shadow offset of (2, -2) and no blur gives left 1, right
// 2, top 1 and bottom 2.
Margins marginsFor(const FontDefinition& definition) {
    Margins m;
    if (definition.stroke.enabled) {
        const float s = std::ceil(definition.stroke.size);
        m.left = m.right = m.top = m.bottom = s;
    }
    if (definition.shadow.enabled) {
        const float blur = std::ceil(definition.shadow.blurRadius);
        const Vec2& o = definition.shadow.offset;
        m.right = std::max(m.right, std::ceil(o.x) + blur);
        m.left = std::max(m.left, std::ceil(-o.x) + blur);
        // The shadow's y points up; the bitmap's y points down.
        m.bottom = std::max(m.bottom, std::ceil(-o.y) + blur);
        m.top = std::max(m.top, std::ceil(o.y) + blur);
    }
    return m;
}

void setSource(cairo_t* cr, const Color4B& color) {
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

/// Blurs the alpha-only shadow surface with three box passes each way, which is close to a Gaussian.
void blurAlpha(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Holds an untouched copy of the row or column being blurred, since the pass writes its
    // results back in place. It is as long as the longer side, so it serves both directions.
    std::vector<unsigned char> line(static_cast<size_t>(std::max(width, height)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                line[j] = at(i, j);
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += line[std::clamp(j, 0, length - 1)];
            for (int j = 0; j < length; ++j) {
                at(i, j) = static_cast<unsigned char>(sum / (2 * radius + 1));
                sum += line[std::min(j + radius + 1, length - 1)] - line[std::max(j - radius, 0)];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(height, width, [&](int y, int x) -> unsigned char& { return data[y * stride + x]; });
        pass(width, height, [&](int x, int y) -> unsigned char& { return data[y * stride + x]; });
    }
    // The pixels were changed behind Cairo's back; without this call it could go on using stale
    // contents when the mask is painted.
    cairo_surface_mark_dirty(surface);
}

// Draws the text's shape into an alpha-only mask of the bitmap's size, blurs it, then paints the
// shadow colour through it. x and y are the text's own origin; the shadow's offset is applied
// here, with y negated because it points up.
void paintShadow(cairo_t* cr, PangoLayout* layout, const FontDefinition& definition, double x, double y, int w, int h) {
    const FontShadow& shadow = definition.shadow;
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
        std::unique_ptr<cairo_t, CairoDeleter> mcr(cairo_create(mask.get()));
        cairo_move_to(mcr.get(), x + shadow.offset.x, y - shadow.offset.y);
        pango_cairo_layout_path(mcr.get(), layout);
        if (definition.stroke.enabled) {
            cairo_set_line_width(mcr.get(), definition.stroke.size * 2);
            // Keeps the path so that the fill below can use it too; the shadow then has the shape
            // of the outlined text, not just of the bare glyphs.
            cairo_stroke_preserve(mcr.get());
        }
        cairo_fill(mcr.get());
    }
    blurAlpha(mask.get(), static_cast<int>(std::lround(shadow.blurRadius)));
    setSource(cr, shadow.color);
    // The mask gives only coverage, so the shadow colour's own alpha is multiplied with the
    // blurred shape.
    cairo_mask_surface(cr, mask.get(), 0, 0);
}

// For a box 100 high and text 60 high, the centre starts at 20 and the bottom at 40. Text taller
// than its box gives a negative start and sticks out above it.
double verticalOffset(const FontDefinition& definition, float boxHeight, float textHeight) {
    switch (definition.vertAlignment) {
        case TextVAlignment::CENTER: return (boxHeight - textHeight) / 2;
        case TextVAlignment::BOTTOM: return boxHeight - textHeight;
        case TextVAlignment::TOP: break;
    }
    return 0;
}

/// The horizontal start of a layout narrower than its box, when Pango had no width to align in.
double horizontalOffset(const FontDefinition& definition, float boxWidth, float textWidth, bool pangoAligned) {
    if (pangoAligned) return 0;
    switch (definition.alignment) {
        case TextHAlignment::CENTER: return (boxWidth - textWidth) / 2;
        case TextHAlignment::RIGHT: return boxWidth - textWidth;
        case TextHAlignment::LEFT: break;
    }
    return 0;
}

/// Cairo keeps premultiplied ARGB in native words; the engine wants premultiplied RGBA bytes.
std::vector<uint8_t> toRGBA(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    // Cairo may pad its rows, so source rows are found by stride while the output is packed
    // tightly at width * 4 bytes.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // Shifting the whole word gives the same result on either byte order: 0x80402010
            // becomes the bytes 0x40, 0x20, 0x10, 0x80. The colours stay premultiplied.
            const uint32_t p = row[x];
            uint8_t* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    return pixels;
}

// Grey antialiasing keeps coloured subpixel fringes out of the texture. With hinting and metric
// rounding off, glyph advances scale smoothly with the font size, which keeps the shrink steps
// even.
GHandle<PangoContext> makeContext() {
    GHandle<PangoContext> context(pango_font_map_create_context(fontMap()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    return context;
}

/// Lays the text out at the asked size, or smaller when it must shrink to fit its box.
Layout fittedLayout(PangoContext* context, const std::string& text, const FontDefinition& definition, float* usedSize) {
    float size = definition.fontSize;
    Layout layout = makeLayout(context, text, definition, size);
    if (definition.shrinkToFit) {
        // Each step lays the text out anew, since wrapping can change with the size. From size 5
        // the steps are 4.5, 4.05 and then exactly 4, where the loop ends even if the text still
        // doesn't fit. A font asked for at 4 or below is laid out once and left as it is.
        while (!fits(layout, definition) && size > kSmallestShrunkSize) {
            size = std::max(kSmallestShrunkSize, size * kShrinkStep);
            layout = makeLayout(context, text, definition, size);
        }
    }
    *usedSize = size;
    return layout;
}

// Dimensions that were given are used as they are, even when the text overflows them; a zero
// dimension takes the text's extent rounded up.
Size boxSize(const Layout& layout, const FontDefinition& definition) {
    const Size& box = definition.dimensions;
    return {box.width > 0 ? box.width : std::ceil(layout.width),
            box.height > 0 ? box.height : std::ceil(layout.height)};
}

}  // namespace

// The coordinates aren't checked: x must lie in 0 to width - 1 and y in 0 to height - 1, so an
// empty bitmap has no pixel to ask for.
Color4B TextBitmap::at(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Compares from the end backwards and lowers only the name's letters, so the suffixes passed in
// must be lower case: "Title.TTF" counts as a file. The file itself isn't opened.
bool TextRasterizer::isFontFileName(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        if (name.size() < s.size()) return false;
        return std::equal(s.rbegin(), s.rend(), name.rbegin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

std::string TextRasterizer::registerFontFile(const std::string& path) {
    auto& files = registeredFiles();
    if (auto found = files.find(path); found != files.end()) return found->second;

    std::string family;
    int count = 0;
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    // Reads only the first face, so a .ttc collection is known by the family of its first font.
    if (FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &count)) {
        FcChar8* name = nullptr;
        // The name belongs to the pattern, so it is copied into the string before the pattern is
        // destroyed.
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<char*>(name);
        FcPatternDestroy(pattern);
    }
    if (!family.empty()) {
        if (FcConfigAppFontAddFile(FcConfigGetCurrent(), file)) {
            // Pango caches its font look-ups; the map has to be told that the configuration
            // changed before it will find the new family.
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
        } else {
            family.clear();
        }
    }
    // A failed file is remembered too, so that a missing font costs one look-up and not one per label.
    files.emplace(path, family);
    return family;
}

// Goes through the same layout, box and margin steps as render, so changes to the sizing there
// must be matched here. No surface is created.
Size TextRasterizer::measure(const std::string& text, const FontDefinition& definition) {
    if (text.empty()) return {};
    GHandle<PangoContext> context = makeContext();
    float size = 0;
    const Layout layout = fittedLayout(context.get(), text, definition, &size);
    const Size box = boxSize(layout, definition);
    const Margins m = marginsFor(definition);
    return {box.width + m.left + m.right, box.height + m.top + m.bottom};
}

TextBitmap TextRasterizer::render(const std::string& text, const FontDefinition& definition) {
    TextBitmap bitmap;
    if (text.empty()) return bitmap;
    GHandle<PangoContext> context = makeContext();
    const Layout layout = fittedLayout(context.get(), text, definition, &bitmap.usedFontSize);
    bitmap.lineCount = layout.lines;
    bitmap.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout.layout.get());

    const Size box = boxSize(layout, definition);
    const Margins m = marginsFor(definition);
    bitmap.width = static_cast<int>(std::ceil(box.width + m.left + m.right));
    bitmap.height = static_cast<int>(std::ceil(box.height + m.top + m.bottom));
    // Returns a fresh bitmap, which also drops the font size and line count already filled in.
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};

    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    // Declared after the surface, so the drawing context is destroyed before it.
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    pango_cairo_update_context(cr.get(), context.get());
    // Updating the context for the Cairo target can change what the layout was computed with, so
    // the layout is told to drop its cached results before its extents are read again.
    pango_layout_context_changed(layout.layout.get());

    // The layout's logical rectangle may start left of 0 for right-to-left or centred text in a Pango width.
    PangoRectangle logical;
    pango_layout_get_extents(layout.layout.get(), nullptr, &logical);
    // Matches the case in which makeLayout leaves a width set on the layout. Pango has then
    // already aligned the lines, and a second offset here would shift them twice.
    const bool pangoAligned = definition.dimensions.width > 0 && definition.enableWrap;
    // Without a Pango width, text 80 wide centred in a box of 200 starts 60 past the left margin,
    // less the logical rectangle's own start.
    const double x = m.left + horizontalOffset(definition, box.width, layout.width, pangoAligned) -
                     (pangoAligned ? 0.0 : static_cast<double>(logical.x) / PANGO_SCALE);
    const double y = m.top + verticalOffset(definition, box.height, layout.height);

    // Painting runs from back to front: shadow, outline, then fill.
    if (definition.shadow.enabled)
        paintShadow(cr.get(), layout.layout.get(), definition, x, y, bitmap.width, bitmap.height);
    cairo_move_to(cr.get(), x, y);
    if (definition.stroke.enabled) {
        pango_cairo_layout_path(cr.get(), layout.layout.get());
        setSource(cr.get(), definition.stroke.color);
        // A stroke is centred on the glyph's edge, so twice the size puts the asked width outside.
        // The fill painted later covers the inner half.
        cairo_set_line_width(cr.get(), definition.stroke.size * 2);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr.get());
        // Stroking cleared the path and with it the current point, which the fill needs as its
        // origin.
        cairo_move_to(cr.get(), x, y);
    }
    setSource(cr.get(), definition.fillColor);
    pango_cairo_show_layout(cr.get(), layout.layout.get());

    bitmap.pixels = toRGBA(surface.get(), bitmap.width, bitmap.height);
    return bitmap;
}

}  // namespace engine
