// Cutting a picture into pieces through the grids' generated sheets: the pieces drawn back at their home tiles
// give the picture again (so the masks interlock exactly and every piece shows its own place), the burn overlay
// lands beside each piece, and the release job leaves no cut frame or render texture behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace {

using tembril::test::JigsawStage;

constexpr const char* kPicture = "numbers_bk.png";
constexpr const char* kPrefix = "numbers_pieces48_";
/// Pixels this close to a tile border are not compared: the tile number changes there in one step, and the
/// half-pixel frames of one grid resample it.
constexpr int kBorderBand = 2;
constexpr int kTolerance = 6;
constexpr int kHalfPixelEdge = 64;

/// A picture of numbered tiles: red is the tile's number, green and blue run across the picture, so a piece in
/// the wrong place, flipped or shifted shows.
std::vector<uint8_t> numberedTiles(const sJigsawPieceCfg& grid, int width, int height) {
    const float scale = width / kJigsawPictureWidth;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = x / scale - grid.pieceOffset.x, py = y / scale - grid.pieceOffset.y;
            const int col = static_cast<int>(std::floor(px / grid.tileSize.width));
            const int row = static_cast<int>(std::floor(py / grid.tileSize.height));
            const bool inside = col >= 0 && col < grid.cols && row >= 0 && row < grid.rows;
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = inside ? static_cast<uint8_t>(40 + ((grid.rows - 1 - row) * grid.cols + col) % 200) : 0;
            p[1] = static_cast<uint8_t>(x * 255 / width);
            p[2] = static_cast<uint8_t>(y * 255 / height);
            p[3] = 255;
        }
    }
    return rgba;
}

struct Case {
    int sizeType;
    int scale;  // the picture's size in design sizes; 2 takes the big sheets on a big grid
};

class JigsawSplitTest : public JigsawStage, public ::testing::WithParamInterface<Case> {
protected:
    jigsawLevelCfg level() const {
        jigsawLevelCfg cfg;
        cfg.resName = "numbers_pieces48";
        cfg.pieceFramePrefix = kPrefix;
        cfg.pictureImage = kPicture;
        cfg.sizeType = GetParam().sizeType;
        return cfg;
    }

    /// Every piece at its home tile, added up, in a render texture of the picture's size; bottom row first.
    std::vector<uint8_t> reassemble(const sJigsawPieceCfg& grid, int width, int height) {
        const float scale = width / kJigsawPictureWidth;
        engine::RenderTexture* target = engine::RenderTexture::create(width, height, false);
        target->beginWithClear(0, 0, 0, 0);
        for (int row = 0; row < grid.rows; ++row) {
            for (int col = 0; col < grid.cols; ++col) {
                const int n = (grid.rows - 1 - row) * grid.cols + col + 1;
                engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(kPrefix + std::to_string(n) + ".png");
                EXPECT_NE(piece, nullptr) << n;
                if (!piece) continue;
                const float cx = (grid.pieceOffset.x + (col + 0.5f) * grid.tileSize.width) * scale;
                const float cy = (grid.pieceOffset.y + (row + 0.5f) * grid.tileSize.height) * scale;
                piece->setPosition({cx, height - cy});
                piece->setBlendFunc({1, 1});  // added up: two halves of one edge pixel make it whole
                piece->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
            }
        }
        target->end();
        return target->readPixels();
    }
};

TEST_P(JigsawSplitTest, PiecesAtTheirHomeTilesGiveThePictureBack) {
    const sJigsawPieceCfg& grid = jigsawCfgArr[size_t(GetParam().sizeType)];
    const int width = int(kJigsawPictureWidth) * GetParam().scale,
              height = int(kJigsawPictureHeight) * GetParam().scale;
    const std::vector<uint8_t> picture = numberedTiles(grid, width, height);
    writeRgba(kPicture, picture, width, height);

    jigsawLevelCfg cfg = level();
    ASSERT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
    EXPECT_EQ(cfg.cutSheets.size(), grid.bigGrid && GetParam().scale == 2 ? 3u : 1u);

    // Both frames of every piece, on one render texture per cut sheet, the burn overlay beside the piece.
    for (int n = 1; n <= grid.rows * grid.cols; ++n) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        engine::SpriteFrame* piece = cache->getSpriteFrameByName(kPrefix + std::to_string(n) + ".png");
        engine::SpriteFrame* burn =
            cache->getSpriteFrameByName(std::string(kPrefix) + "_LinearBurn_" + std::to_string(n) + ".png");
        ASSERT_NE(piece, nullptr) << n;
        ASSERT_NE(burn, nullptr) << n;
        EXPECT_EQ(piece->getTexture(), burn->getTexture());
        EXPECT_FALSE(piece->getRect().intersectsRect(burn->getRect())) << n;
    }

    const std::vector<uint8_t> rebuilt = reassemble(grid, width, height);
    const float scale = float(GetParam().scale);
    const int left = int(std::lround(grid.pieceOffset.x * scale)), right = width - left;
    long compared = 0, wrong = 0;
    for (int y = 0; y < height; ++y) {
        const float py = y / scale - grid.pieceOffset.y;
        const float nearRow = std::fabs(py - grid.tileSize.height * std::round(py / grid.tileSize.height)) * scale;
        for (int x = 0; x < width; ++x) {
            const uint8_t* got = &rebuilt[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            if (x < left || x >= right) {
                // Outside the grid no piece reaches: "4_6_" leaves 2 points at each side. Its frames are an odd
                // number of points wide around even tiles, so they sit half a point off the pixels, and the
                // pixel next to the grid takes a faint share of the edge.
                const bool nextToGrid = x == left - 1 || x == right;
                if (nextToGrid) {
                    EXPECT_LE(got[3], kHalfPixelEdge) << x << "," << y;
                } else {
                    EXPECT_EQ(got[3], 0) << x << "," << y;
                }
                continue;
            }
            const float px = x / scale - grid.pieceOffset.x;
            const float nearCol = std::fabs(px - grid.tileSize.width * std::round(px / grid.tileSize.width)) * scale;
            if (nearRow <= kBorderBand || nearCol <= kBorderBand) continue;
            const uint8_t* want = &picture[(size_t(y) * size_t(width) + size_t(x)) * 4];
            ++compared;
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(got[c]) - int(want[c])) > kTolerance) {
                    ++wrong;
                    break;
                }
            }
        }
    }
    EXPECT_GT(compared, long(width) * height * 8 / 10);
    EXPECT_EQ(wrong, 0) << "of " << compared;
}

TEST_P(JigsawSplitTest, TheReleaseJobLeavesNoCutFrameOrRenderTexture) {
    const sJigsawPieceCfg& grid = jigsawCfgArr[size_t(GetParam().sizeType)];
    const int width = int(kJigsawPictureWidth) * GetParam().scale,
              height = int(kJigsawPictureHeight) * GetParam().scale;
    writeRgba(kPicture, numberedTiles(grid, width, height), width, height);
    jigsawLevelCfg cfg = level();
    ASSERT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::WeakPtr<engine::Texture2D> cut = cache->getSpriteFrameByName(std::string(kPrefix) + "1.png")->getTexture();
    engine::WeakPtr<engine::Texture2D> picture = engine::TextureCache::getInstance()->getTextureForKey(kPicture);
    frames(1);
    ASSERT_NE(cut.get(), nullptr);
    ASSERT_NE(picture.get(), nullptr);

    dealRleaseJigsawPieces(cfg);
    frames(1);
    EXPECT_NE(cache->getSpriteFrameByName(std::string(kPrefix) + "1.png"), nullptr) << "the release waits 0.05 s";
    frames(6);
    engine::AutoreleasePool::current().drain();
    for (int n = 1; n <= grid.rows * grid.cols; ++n) {
        EXPECT_EQ(cache->getSpriteFrameByName(kPrefix + std::to_string(n) + ".png"), nullptr) << n;
        EXPECT_EQ(cache->getSpriteFrameByName(std::string(kPrefix) + "_LinearBurn_" + std::to_string(n) + ".png"),
                  nullptr);
    }
    EXPECT_EQ(cache->getSpriteFrameByName(grid.gridPrefix + "_jigsaw_piece_1.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kPicture), nullptr);
    EXPECT_EQ(cut.get(), nullptr);
    EXPECT_EQ(picture.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, JigsawSplitTest,
                         ::testing::Values(Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{3, 2},
                                           Case{4, 2}),
                         [](const auto& info) {
                             return "Grid" + std::to_string(info.param.sizeType) + "Scale" +
                                    std::to_string(info.param.scale);
                         });

}  // namespace

namespace {

class JigsawCutTest : public JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        writeRgba(kPicture, numberedTiles(jigsawCfgArr[0], 756, 1008), 756, 1008);
        cfg.resName = "numbers_pieces48";
        cfg.pieceFramePrefix = kPrefix;
        cfg.pictureImage = kPicture;
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    jigsawLevelCfg cfg;
};

TEST_F(JigsawCutTest, APendingReleaseRunsBeforeTheNextCuttingAndEachRequestRuns) {
    ASSERT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
    dealRleaseJigsawPieces(cfg);
    // Cut again at once, as a restart does: the old job runs first, so it cannot take the new frames later.
    jigsawLevelCfg again = cfg;
    again.cutSheets.clear();
    ASSERT_TRUE(dealSplitJigsawPieces(again, nullptr));
    frames(10);
    EXPECT_NE(frame(std::string(kPrefix) + "7.png"), nullptr);

    jigsawLevelCfg other = again;
    other.pieceFramePrefix = "other_";
    other.cutSheets.clear();
    ASSERT_TRUE(dealSplitJigsawPieces(other, nullptr));
    dealRleaseJigsawPieces(again);
    dealRleaseJigsawPieces(other);
    frames(10);
    EXPECT_EQ(frame(std::string(kPrefix) + "7.png"), nullptr);
    EXPECT_EQ(frame("other_7.png"), nullptr);
}

TEST_F(JigsawCutTest, APrefixIsEscapedInTheFrameDescription) {
    cfg.pieceFramePrefix = "a&b<c>\"'_";
    ASSERT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
    EXPECT_NE(frame("a&b<c>\"'_48.png"), nullptr);
    EXPECT_NE(frame("a&b<c>\"'__LinearBurn_48.png"), nullptr);
}

TEST_F(JigsawCutTest, AMissingPictureOrSheetCutsNothing) {
    cfg.pictureImage = "absent.png";
    EXPECT_FALSE(dealSplitJigsawPieces(cfg, nullptr));
    EXPECT_TRUE(cfg.cutSheets.empty());
    cfg.pictureImage = kPicture;
    EXPECT_FALSE(dealSplitJigsawPiecesReal(cfg, nullptr, "noSuchSheet", false));
    EXPECT_EQ(frame(std::string(kPrefix) + "1.png"), nullptr);
}

TEST_F(JigsawCutTest, TheLinearBurnDarkensThePieceEdgesAndKeepsItsOutside) {
    ASSERT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
    const auto draw = [&](float strength) {
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(std::string(kPrefix) + "20.png");
        if (strength >= 0) dealSpriteLinearBurn(piece, std::string(kPrefix) + "_LinearBurn_20.png", strength);
        const engine::Size size = piece->getContentSize();
        engine::RenderTexture* target = engine::RenderTexture::create(int(size.width), int(size.height), false);
        target->beginWithClear(0, 0, 0, 0);
        piece->setPosition({size.width / 2, size.height / 2});
        piece->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
        target->end();
        return target->readPixels();
    };
    const std::vector<uint8_t> plain = draw(-1), burned = draw(1);
    ASSERT_EQ(plain.size(), burned.size());
    long darker = 0, centreChanged = 0, outsideFilled = 0;
    const int side = 210, centre = (105 * side + 105) * 4;
    for (size_t i = 0; i < plain.size(); i += 4) {
        if (plain[i + 3] == 0 && burned[i + 3] != 0) ++outsideFilled;
        if (plain[i + 3] > 200 && burned[i + 1] + 8 < plain[i + 1]) ++darker;
    }
    for (int c = 0; c < 4; ++c)
        centreChanged += std::abs(int(plain[size_t(centre + c)]) - int(burned[size_t(centre + c)]));
    EXPECT_GT(darker, 200);
    EXPECT_EQ(outsideFilled, 0);
    EXPECT_LE(centreChanged, 4);

    // A missing overlay leaves the sprite's program as it was.
    engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(std::string(kPrefix) + "20.png");
    engine::ProgramState* before = piece->getProgramState();
    dealSpriteLinearBurn(piece, "absent.png", 1);
    EXPECT_EQ(piece->getProgramState(), before);
    EXPECT_NE(createGreyGLProgramState(), nullptr);
}

}  // namespace

namespace {

/// Next after Next in one run: each level's own picture is cut after the last one's pieces were released, with
/// the release either run by its timer or still pending when the next cutting starts.
TEST_F(JigsawCutTest, EachNextLevelIsCutFromItsOwnPictureAfterTheLastRelease) {
    constexpr int kLevels = 6;
    constexpr int kSide = 256;  // more than a piece with its tabs
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE(i);
        const uint8_t red = static_cast<uint8_t>(30 + 35 * i), green = static_cast<uint8_t>(220 - 30 * i);
        std::vector<uint8_t> rgba(756 * 1008 * 4);
        for (size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = red;
            rgba[p + 1] = green;
            rgba[p + 2] = 90;
            rgba[p + 3] = 255;
        }
        jigsawLevelCfg next;
        next.resName = "level" + std::to_string(i);
        next.pieceFramePrefix = next.resName + "_pieces_";
        next.pictureImage = next.resName + "_bk.png";
        next.sizeType = i % 2;
        writeRgba(next.pictureImage, rgba, 756, 1008);
        ASSERT_TRUE(dealSplitJigsawPieces(next, nullptr));

        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(next.pieceFramePrefix + "7.png");
        ASSERT_NE(piece, nullptr);
        engine::RenderTexture* target = engine::RenderTexture::create(kSide, kSide, false);
        target->beginWithClear(0, 0, 0, 0);
        piece->setPosition({kSide / 2.0f, kSide / 2.0f});
        piece->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
        target->end();
        const std::vector<uint8_t> pixels = target->readPixels();
        const uint8_t* centre = &pixels[(size_t(kSide / 2) * kSide + kSide / 2) * 4];
        EXPECT_NEAR(centre[0], red, kTolerance);
        EXPECT_NEAR(centre[1], green, kTolerance);
        EXPECT_EQ(centre[3], 255);

        dealRleaseJigsawPieces(next);
        if (i % 3 != 2) frames(6);  // every third level starts while the release is still pending
    }
}

}  // namespace

namespace {

/// The shader programs belong to the GL context that built them: a run that starts over with a new context (a new
/// director and program cache) builds them again, so cutting and burning there leave no GL error behind that would
/// fail the next picture's load.
TEST_F(JigsawCutTest, ANewGLContextBuildsTheProgramsAgain) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            TearDown();
            SetUp();
        }
        jigsawLevelCfg first = cfg;
        ASSERT_TRUE(dealSplitJigsawPieces(first, nullptr));
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(std::string(kPrefix) + "1.png");
        ASSERT_NE(piece, nullptr);
        dealSpriteLinearBurn(piece, std::string(kPrefix) + "_LinearBurn_1.png", 1);
        scene->addChild(piece);
        frames(1);
        piece->removeFromParent();
        dealRleaseJigsawPieces(first);
        frames(6);

        jigsawLevelCfg next = cfg;
        next.pictureImage = "next_bk.png";
        next.pieceFramePrefix = "next_";
        writeRgba(next.pictureImage, numberedTiles(jigsawCfgArr[0], 756, 1008), 756, 1008);
        EXPECT_TRUE(dealSplitJigsawPieces(next, nullptr));
        EXPECT_NE(frame("next_1.png"), nullptr);
        dealRleaseJigsawPieces(next);
        frames(6);
    }
}

}  // namespace
