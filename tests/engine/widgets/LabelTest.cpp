// Labels drawn through the renderer into a headless GLES 2 context and read back: scripts, direction, wrapping,
// alignment, colour; and bitmap-font labels from a font written on the fly.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/BitmapFont.h"
#include "engine/widgets/Label.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

using tembril::test::GLContext;

// Draws labels into an offscreen 400 x 200 GL surface, reads the pixels back and measures where
// the bright ones lie. Tests place a label, draw it and then ask for the inked box, the ink count
// or the widest gap, all taken from the pixels of the last draw. Positions and sizes are compared
// with bounds or tolerances where the installed typeface decides the exact shapes. Bitmap fonts
// are written or parsed from text with known metrics, so their layout can be checked to the exact
// unit, partly without any GL context.
class LabelPixels : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override {
        context = std::make_unique<GLContext>(kWidth, kHeight);
        // A failed assertion here makes the test framework skip the test body, though TearDown
        // still runs.
        ASSERT_TRUE(context->ok()) << context->error();
        renderer = makeRef<Renderer>();
        // The projection has the size of the surface, so one scene unit is one pixel and label
        // coordinates can be compared with pixel coordinates.
        renderer->setProjection(Renderer::orthographic(Size(kWidth, kHeight)));
    }
    void TearDown() override {
        // Order matters in this method. Autoreleased labels go first, then the caches they draw
        // from, then the renderer and the director; the second drain frees what was autoreleased
        // on the way. The context goes last, because GL objects can be deleted only while it
        // exists.
        AutoreleasePool::current().drain();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ProgramCache::destroyInstance();
        renderer = nullptr;
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        context.reset();
    }

    /// Draws the label with its bottom-left corner at (x, y) on black.
    void drawAt(Label* label, float x, float y) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(x, y));
        renderer->clear(Color4F(0, 0, 0, 1));
        // Visiting only queues the drawing; the render call below carries it out, so the pixels
        // must be read after both.
        label->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
        pixels = GLContext::readPixels(0, 0, kWidth, kHeight);
    }
    bool inked(int x, int y) const {
        // Four bytes per pixel, row by row: (3, 2) starts at byte (2 * 400 + 3) * 4 = 3212.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        // One bright channel is enough, so coloured text counts as well, while the faint rim of
        // smoothed glyphs does not.
        return p[0] > 96 || p[1] > 96 || p[2] > 96;
    }
    /// The inked box: min x, min y, max x, max y; all -1 when nothing is drawn.
    std::array<int, 4> inkBox() const {
        // Starts inside out, so that the first inked pixel sets all four sides.
        std::array<int, 4> box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!inked(x, y)) continue;
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
        }
        // A maximum still at -1 means that no pixel was inked.
        if (box[2] < 0) box = {-1, -1, -1, -1};
        return box;
    }
    int inkCount() const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                count += inked(x, y);
        }
        return count;
    }
    /// Centre of the widest empty column run inside the inked box.
    float widestGap() const {
        const auto box = inkBox();
        int bestStart = -1, bestLength = 0;
        // The step is left out of the loop head, as an inked column moves on by one and an empty
        // run is skipped whole. Something must have been drawn before this is called.
        for (int x = box[0]; x <= box[2];) {
            bool any = false;
            for (int y = box[1]; y <= box[3] && !any; ++y)
                any = inked(x, y);
            if (any) {
                ++x;
                continue;
            }
            const int start = x;
            while (x <= box[2]) {
                bool hit = false;
                for (int y = box[1]; y <= box[3] && !hit; ++y)
                    hit = inked(x, y);
                if (hit) break;
                ++x;
            }
            // Only a longer run replaces the best one, so the leftmost wins a tie.
            if (x - start > bestLength) bestLength = x - start, bestStart = start;
        }
        // A run of 10 columns starting at 20 gives 25.
        return bestStart + bestLength / 2.0f;
    }

    // Declared before the renderer and so destroyed after it, even if TearDown did not clear them.
    std::unique_ptr<GLContext> context;
    RefPtr<Renderer> renderer;
    std::vector<uint8_t> pixels;
};

struct Script {
    // Becomes part of the test's name, which may hold only letters, digits and underscores, so the
    // script is spelt in plain letters.
    const char* name;
    const char* text;
};

// The fixture already derives from the framework's Test class, so the parameter comes in through
// the separate interface.
class LabelScripts : public LabelPixels, public ::testing::WithParamInterface<Script> {};

TEST_P(LabelScripts, DrawInkOnScreen) {
    Label* label = Label::createWithSystemFont(GetParam().text, "Quicksand", 36);
    drawAt(label, 10, 50);
    const auto box = inkBox();
    // Also fails on an empty picture, whose box is all -1. The label starts at x 10.
    ASSERT_GE(box[0], 10);
    EXPECT_GT(inkCount(), 200);
    // Ink beyond the measured width would mean that layout and drawing disagree about the line's
    // length.
    EXPECT_LE(box[2], 10 + label->getContentSize().width);
}

INSTANTIATE_TEST_SUITE_P(Scripts, LabelScripts,
                         ::testing::Values(Script{"Arabic", "سياسة الخصوصية"}, Script{"Thai", "นโยบายความเป็นส่วนตัว"},
                                           Script{"Chinese", "隐私政策"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelPixels, ArabicReadsFromTheRight) {
    // A one-letter word, a space and a long word: right to left, the gap is near the right end.
    drawAt(Label::createWithSystemFont("و مستخدمينالتطبيق", "Quicksand", 40), 10, 60);
    const auto box = inkBox();
    ASSERT_GT(box[2], box[0]);
    // With ink from 10 to 210 the middle of the gap must lie right of 130. Drawn from left to
    // right, the single letter would stand first and the gap would fall near the left end.
    EXPECT_GT(widestGap(), box[0] + (box[2] - box[0]) * 0.6f);
}

TEST_F(LabelPixels, WrappedTextStaysInsideItsWidth) {
    // Height 0 leaves the label free to grow downwards by lines, while 150 is the width to wrap
    // at. The Chinese part has no spaces, so it must be able to break between characters.
    Label* label = Label::createWithSystemFont("隐私政策与用户协议 privacy policy and terms of use", "Quicksand", 22,
                                               Size(150, 0), TextHAlignment::LEFT);
    drawAt(label, 20, 10);
    const auto box = inkBox();
    EXPECT_GE(box[0], 20);
    EXPECT_LE(box[2], 20 + 150);
    EXPECT_GT(label->getLineCount(), 2);
    EXPECT_GT(box[3] - box[1], 3 * 22);
}

TEST_F(LabelPixels, CentredTextSitsInTheMiddleOfItsBox) {
    Label* label = Label::createWithSystemFont("OK", "Quicksand", 30, Size(300, 100), TextHAlignment::CENTER,
                                               TextVAlignment::CENTER);
    drawAt(label, 50, 50);
    const auto box = inkBox();
    // The box spans 50 to 350 and 50 to 150, hence the middle (200, 100). The slack allows for
    // glyphs whose ink is not centred in their advance or line height.
    EXPECT_NEAR((box[0] + box[2]) / 2.0, 200, 4);
    EXPECT_NEAR((box[1] + box[3]) / 2.0, 100, 6);
}

TEST_F(LabelPixels, TextColourAndNodeTintMultiply) {
    Label* label = Label::createWithSystemFont("IIII", "Quicksand", 60);
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setColor(Color3B(0, 255, 255));
    drawAt(label, 10, 10);
    // Yellow text under a cyan tint is green.
    int green = 0, other = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Only strongly green pixels are judged, which leaves out edges blended with the black
        // ground. Yellow or cyan pixels here would mean that one of the two colours was ignored.
        if (pixels[i + 1] > 200) (pixels[i] < 40 && pixels[i + 2] < 40) ? ++green : ++other;
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelPixels, ChangingTheTextLaysItOutAgain) {
    Label* label = Label::createWithSystemFont("a", "Quicksand", 30);
    const float narrow = label->getContentSize().width;
    label->setString("a much longer line");
    // Eighteen characters against one, so a factor of four holds even for narrow letters.
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    label->setString("");
    // Quads left from the earlier text would still be drawn.
    EXPECT_TRUE(label->getQuads().empty());
}

TEST_F(LabelPixels, ShrinkToFitKeepsTheBox) {
    Label* label = Label::createWithSystemFont("Collect every gem on the board to win", "Quicksand", 40, Size(200, 60));
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(label->getRenderedFontSize(), 40);
    // The type gets smaller to fit and the box keeps the size it was given.
    EXPECT_EQ(label->getContentSize(), Size(200, 60));
}

/// The file fontconfig holds for a pattern, so that the test names no folder of the machine.
std::string installedFontFile(const char* pattern) {
    std::string path;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // The matcher expects a pattern that has been through both substitutions, first the
    // configuration's and then the defaults.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
        FcChar8* file = nullptr;
        // The file name belongs to the matched pattern, so it is copied into the string before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    // Empty when nothing matched. Fontconfig otherwise gives the nearest font it has, which need
    // not be the one asked for.
    return path;
}

TEST_F(LabelPixels, FontFileLabelsFindTheirFileAlongTheSearchPaths) {
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
    // The game ships its typeface as a file of its own; copy one in the same way.
    const std::string folder = tembril::test::dataDir();
    std::filesystem::create_directories(folder + "fonts");
    // Copying throws if the target already exists, so the data folder must not hold this file
    // beforehand.
    std::filesystem::copy_file(installedFontFile("Quicksand:weight=bold"), folder + "fonts/Game.ttf");
    // The label is asked for by a relative name, so the folder has to be on the search paths
    // before it is created.
    FileUtils::getInstance()->addSearchPath(folder, true);
    Label* label = Label::createWithTTF("Level 7", "fonts/Game.ttf", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKind(), Label::Kind::TTF);
    EXPECT_EQ(label->getTTFConfig().fontSize, 40);
    drawAt(label, 10, 10);
    EXPECT_GT(inkCount(), 300);
}

// ---------------------------------------------------------------------------------------------------------------
// Bitmap fonts.

/// Writes an 8x8 white page and a font whose glyphs 'A' and 'B' are 8 wide, 'B' 4 pixels lower.
std::string writeBitmapFont() {
    const std::string folder = tembril::test::dataDir();
    // Two cells of 8 x 8 side by side, 16 x 8 in all: 'A' reads from x 0 and 'B' from x 8. Being
    // solid white, each glyph inks its whole quad.
    std::vector<uint8_t> white(16 * 8 * 4, 255);
    RefPtr<Image> page = makeRef<Image>();
    page->initWithRawData(white.data(), 16, 8, false);
    EXPECT_TRUE(page->saveToFile(folder + "digits.png"));
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(folder + "digits.fnt")
        << "info face=\"Digits\" size=8 bold=0\n"
           "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
           "page id=0 file=\"digits.png\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"
           "char id=66 x=8 y=0 width=8 height=8 xoffset=1 yoffset=4 xadvance=9 page=0\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
           "kerning first=65 second=66 amount=-2\n";
    return folder + "digits.fnt";
}

TEST(BitmapFont, PlacesGlyphsWithOffsetsKerningAndLines) {
    RefPtr<BitmapFont> font = BitmapFont::parse(
        "info size=8\ncommon lineHeight=10 base=8\npage id=0 file=\"p.png\"\n"
        "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9\n"
        "char id=66 x=8 y=0 width=8 height=8 xoffset=1 yoffset=4 xadvance=9\n"
        "kerning first=65 second=66 amount=-2\n",
        "fonts/");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getPages().at(0), "fonts/p.png");
    const auto layout = font->layout("AB\nA", 1, 0, TextHAlignment::LEFT);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.lines, 2);
    // Width is the sum of the advances with kerning, 9 - 2 + 9 = 16, and height is two lines of
    // 10.
    EXPECT_EQ(layout.size, Size(16, 20));
    // The y axis points up from the bottom of the block: the first line's top is at 20, and a
    // glyph 8 high hangs from it down to 12. 'B' starts 4 lower, at 20 - 4 - 8 = 8, and the second
    // line's 'A' ends at 10 - 8 = 2.
    EXPECT_EQ(layout.glyphs[0].quad, Rect(0, 12, 8, 8));
    // 'B' follows the kerned advance and sits 4 lower.
    EXPECT_EQ(layout.glyphs[1].quad, Rect(9 - 2 + 1, 8, 8, 8));
    EXPECT_EQ(layout.glyphs[2].quad, Rect(0, 2, 8, 8));

    const auto doubled = font->layout("A", 2, 0, TextHAlignment::LEFT);
    // At scale 2 the line is 20 high and the glyph 16, which leaves 4 beneath it.
    EXPECT_EQ(doubled.glyphs[0].quad, Rect(0, 4, 16, 16));
}

TEST(BitmapFont, WrapsBetweenWordsAndAligns) {
    RefPtr<BitmapFont> font = BitmapFont::parse(
        "common lineHeight=10\npage id=0 file=\"p.png\"\n"
        "char id=65 width=8 height=8 xadvance=10\nchar id=32 width=0 height=0 xadvance=5\n",
        "");
    ASSERT_TRUE(font);
    const auto wrapped = font->layout("AA AA AA", 1, 50, TextHAlignment::RIGHT);
    // Two words take 20 + 5 + 20 = 45 of the 50; a third would need 70 and moves to the next line.
    EXPECT_EQ(wrapped.lines, 2);
    for (const auto& glyph : wrapped.glyphs)
        EXPECT_LE(glyph.quad.getMaxX(), 50);
    // The second line holds one word, pushed to the right edge.
    EXPECT_EQ(wrapped.glyphs.back().quad.getMaxX(), (50 - 20) + 10 + 8);
    // A word too long for the line is split between letters: three advances of 10 fit into 35, so
    // eight letters fall into 3, 3 and 2.
    EXPECT_EQ(font->layout("AAAAAAAA", 1, 35, TextHAlignment::LEFT).lines, 3);
    EXPECT_FALSE(BitmapFont::parse("not a font", ""));
}

TEST_F(LabelPixels, BitmapFontLabelsDrawTheirGlyphs) {
    const std::string file = writeBitmapFont();
    Label* label = Label::createWithBMFont(file, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKind(), Label::Kind::BMFONT);
    EXPECT_EQ(label->getBMFontSize(), 8);
    EXPECT_EQ(label->getQuads().size(), 2u);
    label->setScale(4);
    drawAt(label, 0, 0);
    const auto box = inkBox();
    EXPECT_EQ(box[0], 0);
    // The right edge of 'B' is at 16, or 64 after scaling by 4, so the last inked column is 63.
    EXPECT_EQ(box[2], (9 - 2 + 1 + 8) * 4 - 1);
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "A"), nullptr);
}

TEST(LabelSwitches, BitmapFontSizeZeroTakesTheFileSize) {
    const std::string file = writeBitmapFont();
    for (bool ignore : {false, true}) {
        // The switch is static and outlasts the label, so it is put back after the loop for the
        // tests that follow.
        StrataConfig::setIgnoreScaleFactor4Label(ignore);
        Label* label = Label::create();
        // Size 0 asks for the size stored in the font's info line, which is 8; a size above zero,
        // as further down, replaces it.
        ASSERT_TRUE(label->setBMFontFilePath(file, Vec2(), 0));
        // One point is one pixel here, so both readings of the switch give the stored size.
        EXPECT_EQ(label->getBMFontSize(), 8);
        ASSERT_TRUE(label->setBMFontFilePath(file, Vec2(), 16));
        EXPECT_EQ(label->getBMFontSize(), 16);
    }
    StrataConfig::setIgnoreScaleFactor4Label(false);
    // No fixture cleans up after this test, so the pool is drained here to let the labels go.
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace engine
