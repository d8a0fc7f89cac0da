// Text painted by Pango and Cairo: scripts that need shaping and fallback, direction, wrapping and fitting.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/widgets/TextRasterizer.h"

namespace engine {
namespace {

/// Columns of a bitmap that hold any ink.
std::vector<bool> inkColumns(const TextBitmap& bitmap) {
    std::vector<bool> columns(bitmap.width, false);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Alpha above 64 of 255 counts as ink, so the faint edges of smoothed glyphs do not
            // close a narrow gap.
            if (bitmap.at(x, y).a > 64) columns[x] = true;
        }
    }
    return columns;
}

// Reads the alpha byte of each pixel straight from the buffer: four bytes a pixel, alpha last,
// hence the start at 3 and the step of 4.
int inkPixels(const TextBitmap& bitmap) {
    int count = 0;
    for (size_t i = 3; i < bitmap.pixels.size(); i += 4)
        count += bitmap.pixels[i] > 64;
    return count;
}

/// Centre of the widest run of empty columns between the first and the last inked column.
float widestGapCentre(const TextBitmap& bitmap) {
    const std::vector<bool> ink = inkColumns(bitmap);
    int first = 0, last = bitmap.width - 1;
    // Empty margins are cut off first, or a wide margin could win over the gap between words. A
    // bitmap without ink leaves `first` past `last`, and the scan below does not run.
    while (first < bitmap.width && !ink[first])
        ++first;
    while (last > first && !ink[last])
        --last;
    // With ink in columns 2, 3 and 8 the only gap is 4..7: start 4, length 4, centre 4 + 2 = 6.
    // When there is no gap the result stays -1.
    int bestStart = -1, bestLength = 0;
    // The header has no step because the body moves `x` itself, by one column over ink or past a
    // whole empty run.
    for (int x = first; x <= last;) {
        if (ink[x]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x <= last && !ink[x])
            ++x;
        // Only a strictly wider run replaces the best, so of equal gaps the leftmost is kept.
        if (x - start > bestLength) bestLength = x - start, bestStart = start;
    }
    return bestStart + bestLength / 2.0f;
}

/// The file fontconfig holds for a pattern, so that the test names no folder of its own.
std::string fontFileFor(const char* pattern) {
    std::string path;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // Both substitutions have to come before the match: they apply the configuration's rules and
    // fill in what the pattern leaves open. A null configuration means the current one.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result;
    // Fontconfig returns the closest font, not only an exact one, so a caller has to check that
    // the path is of the font it wanted.
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to `match`, so it is copied into `path` before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    return path;
}

FontDefinition font(float size) {
    FontDefinition definition;
    definition.fontSize = size;
    return definition;
}

struct ScriptCase {
    const char* name;
    const char* text;
};

class ScriptInk : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptInk, FallsBackToAFontThatHasTheScript) {
    // Quicksand has none of these scripts; fontconfig must find one that has.
    const TextBitmap bitmap = TextRasterizer::render(GetParam().text, font(32));
    ASSERT_FALSE(bitmap.empty());
    // Ink alone would not prove the fallback, since Pango also paints boxes for characters that no
    // font has.
    EXPECT_EQ(bitmap.unknownGlyphs, 0);
    EXPECT_GT(inkPixels(bitmap), 100);
}

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there, so the name is used and not the text.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptInk,
                         ::testing::Values(ScriptCase{"Arabic", "مرحبا بالعالم"}, ScriptCase{"Thai", "สวัสดีชาวโลก"},
                                           ScriptCase{"Chinese", "隐私政策与用户协议"},
                                           ScriptCase{"Latin", "Level 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRasterizer, ArabicRunsRightToLeft) {
    // A one-letter word, a space, then a long word: read right to left, the short word and the gap sit on the right.
    const std::string text = "و مستخدمينالتطبيق";
    const TextBitmap arabic = TextRasterizer::render(text, font(40));
    ASSERT_FALSE(arabic.empty());
    // Joined letters leave narrower gaps than the space between the words, so the widest gap is
    // that space. The limits of 0.6 here and 0.4 below leave the middle of the bitmap as a failure
    // for both directions.
    EXPECT_GT(widestGapCentre(arabic), arabic.width * 0.6f);

    // The same layout with Latin words puts the gap on the left, which shows the measure itself reads direction.
    const TextBitmap latin = TextRasterizer::render("a abcdefghijklmnop", font(40));
    EXPECT_LT(widestGapCentre(latin), latin.width * 0.4f);
}

TEST(TextRasterizer, WrapsWithinTheGivenWidth) {
    FontDefinition definition = font(24);
    // A width with height 0 wraps the text and leaves the height to the number of lines.
    definition.dimensions = Size(160, 0);
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    const TextBitmap wrapped = TextRasterizer::render(text, definition);
    // The bitmap is as wide as the box, even where the lines end earlier.
    EXPECT_EQ(wrapped.width, 160);
    EXPECT_GT(wrapped.lineCount, 2);

    // A fresh definition without dimensions: nothing limits the line, so the same text stays on
    // one.
    const TextBitmap oneLine = TextRasterizer::render(text, font(24));
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GT(oneLine.width, 160);
    EXPECT_GT(wrapped.height, oneLine.height * 2);
}

TEST(TextRasterizer, WrapsChineseWithoutSpaces) {
    FontDefinition definition = font(24);
    definition.dimensions = Size(100, 0);
    const TextBitmap bitmap = TextRasterizer::render("隐私政策与用户协议隐私政策与用户协议", definition);
    EXPECT_EQ(bitmap.width, 100);
    // The text has 18 characters, each about as wide as the font size of 24. Four fit in 100,
    // which gives about five lines; three leaves room for a narrower fallback font.
    EXPECT_GE(bitmap.lineCount, 3);
}

TEST(TextRasterizer, AlignsInsideItsBox) {
    FontDefinition definition = font(20);
    definition.dimensions = Size(300, 100);
    // Renders "Hi" with one pair of alignments and returns where its ink lies. The definition is
    // captured by reference, so both alignments are set on every call.
    auto inkBounds = [&](TextHAlignment h, TextVAlignment v) {
        definition.alignment = h;
        definition.vertAlignment = v;
        const TextBitmap bitmap = TextRasterizer::render("Hi", definition);
        EXPECT_EQ(bitmap.width, 300);
        EXPECT_EQ(bitmap.height, 100);
        // The minima start past the far edges and the maxima at -1, so the first inked pixel sets
        // all four.
        int minX = bitmap.width, maxX = -1, minY = bitmap.height, maxY = -1;
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                if (bitmap.at(x, y).a > 64) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        }
        // Sizes are differences of inked columns and rows, so `getMaxX` gives the last inked
        // column itself: ink in 5..20 has width 15 and maximum 20.
        return Rect(minX, minY, maxX - minX, maxY - minY);
    };
    const Rect topLeft = inkBounds(TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_LT(topLeft.getMinX(), 10);
    // The vertical limits are looser than the horizontal ones because a line keeps room above its
    // capitals and, at the bottom, room for descenders that "Hi" does not have.
    EXPECT_LT(topLeft.getMinY(), 20);
    const Rect centre = inkBounds(TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_NEAR(centre.getMidX(), 150, 6);
    EXPECT_NEAR(centre.getMidY(), 50, 6);
    const Rect bottomRight = inkBounds(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    EXPECT_GT(bottomRight.getMaxX(), 288);
    EXPECT_GT(bottomRight.getMaxY(), 80);
}

TEST(TextRasterizer, ShrinksToFitItsBox) {
    FontDefinition definition = font(40);
    definition.dimensions = Size(200, 60);
    definition.shrinkToFit = true;
    const TextBitmap bitmap = TextRasterizer::render("Collect every gem on the board to win", definition);
    EXPECT_LT(bitmap.usedFontSize, 40);
    // Measures the text again at the size that was chosen, to show that it really fits the 60 of
    // the box.
    EXPECT_LE(TextRasterizer::measure("Collect every gem on the board to win",
                                      [&] {
                                          // Works on a copy, since `definition` is used again
                                          // below. Shrinking is off so that the size stays as
                                          // given, and height 0 frees the text from the box, so
                                          // the result is the height it needs.
                                          FontDefinition at = definition;
                                          at.shrinkToFit = false;
                                          at.fontSize = bitmap.usedFontSize;
                                          at.dimensions.height = 0;
                                          return at;
                                      }())
                  .height,
              60);

    // The same box without shrinking keeps the full size, although the text needed a smaller one
    // to fit.
    definition.shrinkToFit = false;
    EXPECT_EQ(TextRasterizer::render("Collect every gem on the board to win", definition).usedFontSize, 40);
}

TEST(TextRasterizer, LineHeightSetsTheBaselineDistance) {
    FontDefinition definition = font(20);
    const float natural = TextRasterizer::measure("a\nb\nc", definition).height;
    definition.lineHeight = 60;
    const float tall = TextRasterizer::measure("a\nb\nc", definition).height;
    // Three lines have two baseline steps. If a step grows from 25 to 60, the text gains 2 * 35 =
    // 70, more than the 60 asked for; a change to one step alone would not reach that.
    EXPECT_GT(tall, natural + 60);
}

TEST(TextRasterizer, OutlineAndShadowWidenTheBitmapAndPaintTheirColours) {
    FontDefinition definition = font(30);
    const TextBitmap plain = TextRasterizer::render("Go", definition);
    // White fill has full green, so the search for pure red below can match only the outline.
    definition.fillColor = Color4B(255, 255, 255, 255);
    definition.stroke.enabled = true;
    definition.stroke.size = 3;
    definition.stroke.color = Color4B(255, 0, 0, 255);
    const TextBitmap outlined = TextRasterizer::render("Go", definition);
    // The outline of 3 adds to both sides: 3 + 3 on each axis.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);
    bool red = false;
    for (int y = 0; y < outlined.height && !red; ++y) {
        for (int x = 0; x < outlined.width; ++x) {
            const Color4B p = outlined.at(x, y);
            // Full alpha and no green leave out the smoothed pixels where the outline blends into
            // the fill or the background.
            if (p.a == 255 && p.r == 255 && p.g == 0) red = true;
        }
    }
    EXPECT_TRUE(red);

    // The outline goes off again, so the growth measured next comes from the shadow alone.
    definition.stroke.enabled = false;
    definition.shadow.enabled = true;
    definition.shadow.offset = Vec2(4, -4);
    const TextBitmap shadowed = TextRasterizer::render("Go", definition);
    // A shadow reaches out on one side of each axis, so its offset counts once, and by its size:
    // -4 also adds 4 to the height.
    EXPECT_EQ(shadowed.width, plain.width + 4);
    EXPECT_EQ(shadowed.height, plain.height + 4);
}

TEST(TextRasterizer, EmptyTextGivesNothing) {
    EXPECT_TRUE(TextRasterizer::render("", font(20)).empty());
    EXPECT_EQ(TextRasterizer::measure("", font(20)), Size());
}

TEST(TextRasterizer, FontFilesRegisterTheirFamily) {
    // The upper-case extension shows that case does not matter; a bare family name, as in the next
    // line, is no file.
    EXPECT_TRUE(TextRasterizer::isFontFileName("fonts/Quicksand-Bold.TTF"));
    EXPECT_FALSE(TextRasterizer::isFontFileName("Quicksand"));
    const std::string quicksand = fontFileFor("Quicksand:weight=bold");
    // Stops here if fontconfig gave a substitute, since the family check below would then be about
    // another font.
    ASSERT_NE(quicksand.find("Quicksand"), std::string::npos);
    // The result is the family name alone, without the weight, although the file is the bold one.
    EXPECT_EQ(TextRasterizer::registerFontFile(quicksand), "Quicksand");
    EXPECT_EQ(TextRasterizer::registerFontFile("no/such/font.ttf"), "");
    FontDefinition definition = font(20);
    // A font file that does not exist must not lose the text: it is drawn with another font.
    definition.fontName = "no/such/font.ttf";
    EXPECT_FALSE(TextRasterizer::render("still drawn", definition).empty());
}

}  // namespace
}  // namespace engine
