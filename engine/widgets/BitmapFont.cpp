/// The text ".fnt" reader and the glyph layout of bitmap-font labels.
#include "engine/widgets/BitmapFont.h"

#include <sstream>
#include <unordered_map>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The map is built at the first call and stays for the rest of the run. Its references keep the
// raw pointers returned by fromFile valid.
std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

/// The key=value pairs of one description line; quoted values keep their spaces.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ')
            ++i;
        const std::string key = line.substr(keyStart, i - keyStart);
        // A word without '=' is dropped and the scan goes on behind it.
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            value = line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ')
                ++i;
            value = line.substr(start, i - start);
        }
        fields[key] = value;
    }
    return fields;
}

// A missing key reads as 0, and so does a value that does not start with a number.
float number(const std::map<std::string, std::string>& fields, const char* key) {
    const auto found = fields.find(key);
    if (found == fields.end()) return 0;
    return std::strtof(found->second.c_str(), nullptr);
}

// The first code fills the upper 32 bits, so order counts: 'A','V' gives (65 << 32) | 86, a
// different key from 'V','A'.
uint64_t pairKey(char32_t first, char32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4. Other bytes, such as a stray continuation byte, get 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte, then each following byte adds six. E2 82 AC
        // starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Moves on by one byte, not by the whole length, so the bytes behind a broken lead are
            // read afresh: E2 41 42 gives U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

BitmapFont* BitmapFont::fromFile(const std::string& fullPath) {
    auto& cache = fontCache();
    if (auto found = cache.find(fullPath); found != cache.end()) return found->second;
    if (fullPath.empty()) return nullptr;
    const std::string text = FileUtils::getInstance()->getStringFromFile(fullPath);
    const size_t slash = fullPath.rfind('/');
    // The folder keeps its slash, because parse joins it directly to the page's file name:
    // "fonts/a.fnt" passes "fonts/".
    RefPtr<BitmapFont> font = parse(text, slash == std::string::npos ? "" : fullPath.substr(0, slash + 1));
    // Misses are not kept: the file may appear once the search paths change.
    if (!font) return nullptr;
    cache[fullPath] = font;
    return font;
}

// The first word of a line is its tag and picks the fields that are read; lines with other tags
// are passed over. A repeated page, glyph or kerning pair replaces the earlier one.
RefPtr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& folder) {
    RefPtr<BitmapFont> font = makeRef<BitmapFont>();
    std::istringstream lines(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(lines, line)) {
        // getline splits at '\n', so a CRLF file leaves a '\r' that could end up in the line's
        // last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const auto fields = fieldsOf(space == std::string::npos ? "" : line.substr(space + 1));
        if (tag == "info") {
            font->_size = std::abs(number(fields, "size"));
        } else if (tag == "common") {
            font->_lineHeight = number(fields, "lineHeight");
            font->_base = number(fields, "base");
            sawCommon = true;
        } else if (tag == "page") {
            const auto file = fields.find("file");
            if (file != fields.end()) font->_pages[static_cast<int>(number(fields, "id"))] = folder + file->second;
        } else if (tag == "char") {
            Glyph glyph;
            glyph.rect =
                Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"), number(fields, "height"));
            glyph.xOffset = number(fields, "xoffset");
            glyph.yOffset = number(fields, "yoffset");
            glyph.xAdvance = number(fields, "xadvance");
            glyph.page = static_cast<int>(number(fields, "page"));
            font->_glyphs[static_cast<char32_t>(number(fields, "id"))] = glyph;
        } else if (tag == "kerning") {
            font->_kerning[pairKey(static_cast<char32_t>(number(fields, "first")),
                                   static_cast<char32_t>(number(fields, "second")))] = number(fields, "amount");
        }
    }
    // A "common" line and at least one page are required, so empty text gives null. Missing glyphs
    // or kernings do not fail the parse.
    if (!sawCommon || font->_pages.empty()) return nullptr;
    return font;
}

// The pointer leads into the font's own map, so it must not outlive the font.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    const auto found = _glyphs.find(code);
    return found == _glyphs.end() ? nullptr : &found->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = _kerning.find(pairKey(first, second));
    return found == _kerning.end() ? 0.0f : found->second;
}

// Works in three passes: break the text into lines, measure them, then place the glyphs. Measuring
// comes first because alignment and the y-up origin need the final box.
BitmapFont::Layout BitmapFont::layout(const std::string& utf8, float scale, float maxWidth, TextHAlignment alignment,
                                      float lineHeight) const {
    const std::u32string text = decodeUtf8(utf8);
    // A caller's line height is taken as it is; the font's own is multiplied by scale.
    const float step = (lineHeight > 0 ? lineHeight : _lineHeight * scale);
    // A previous code of 0 means the start of a line, hence no kerning. A character without a
    // glyph has no width.
    auto advanceOf = [&](char32_t code, char32_t previous) {
        const Glyph* g = glyph(code);
        return g ? (g->xAdvance + (previous ? kerning(previous, code) : 0)) * scale : 0.0f;
    };

    // Break into lines of code points: at '\n', and at the width between words or, failing that, inside one.
    std::vector<std::u32string> lines;
    std::u32string current;
    float width = 0;
    auto breakLine = [&] {
        while (!current.empty() && current.back() == U' ')
            current.pop_back();
        lines.push_back(current);
        current.clear();
        width = 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == U'\n') {
            breakLine();
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n')
            ++end;
        if (end == i) end = i + 1;  // a space
        float wordWidth = 0;
        for (size_t k = i; k < end; ++k)
            wordWidth += advanceOf(text[k], k > i ? text[k - 1] : 0);
        // Moves a whole word down if it does not fit. With advances of 10 and maxWidth 45, "aa bb"
        // stands at 30 before "bb"; 30 + 20 exceeds 45, so the lines are "aa" and "bb".
        if (maxWidth > 0 && width > 0 && width + wordWidth > maxWidth && text[i] != U' ') breakLine();
        for (size_t k = i; k < end; ++k) {
            const float w = advanceOf(text[k], current.empty() ? 0 : current.back());
            // Splits a word wider than the line: six letters of 10 in a width of 25 give three
            // lines of two. The width > 0 test lets a glyph wider than maxWidth stand on a line
            // instead of breaking forever.
            if (maxWidth > 0 && width > 0 && width + w > maxWidth && text[k] != U' ') breakLine();
            if (current.empty() && text[k] == U' ' && !lines.empty()) continue;  // no space opens a wrapped line
            current.push_back(text[k]);
            width += w;
        }
        i = end;
    }
    // The last line is added even when empty, so empty text has one line and "a\n" has two.
    lines.push_back(current);

    Layout result;
    result.lines = static_cast<int>(lines.size());
    std::vector<float> widths;
    for (const auto& l : lines) {
        float w = 0;
        // Sums the same advances and kernings as the pen below, so that aligned lines end where
        // they were measured to end.
        for (size_t k = 0; k < l.size(); ++k)
            w += advanceOf(l[k], k ? l[k - 1] : 0);
        widths.push_back(w);
        result.size.width = std::max(result.size.width, w);
    }
    const float boxWidth = maxWidth > 0 ? maxWidth : result.size.width;
    result.size.width = boxWidth;
    result.size.height = step * static_cast<float>(lines.size());
    const float shift = alignment == TextHAlignment::CENTER ? 0.5f : alignment == TextHAlignment::RIGHT ? 1.0f : 0.0f;

    for (size_t n = 0; n < lines.size(); ++n) {
        // For a box of 100 and a line of 60, the pen starts at 0, 20 or 40 for left, centre or
        // right.
        float pen = (boxWidth - widths[n]) * shift;
        // Lines run downwards while y points up: with a step of 20 and three lines, the tops are
        // 60, 40 and 20.
        const float top = result.size.height - step * static_cast<float>(n);
        for (size_t k = 0; k < lines[n].size(); ++k) {
            const char32_t code = lines[n][k];
            const Glyph* g = glyph(code);
            if (!g) continue;
            if (k) pen += kerning(lines[n][k - 1], code) * scale;
            PlacedGlyph placed;
            placed.code = code;
            placed.page = g->page;
            placed.source = g->rect;
            placed.quad = Rect(pen + g->xOffset * scale, top - (g->yOffset + g->rect.size.height) * scale,
                               g->rect.size.width * scale, g->rect.size.height * scale);
            // Glyphs without an area, such as a space often is, get no quad but still move the
            // pen.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) result.glyphs.push_back(placed);
            pen += g->xAdvance * scale;
        }
    }
    return result;
}

}  // namespace engine
