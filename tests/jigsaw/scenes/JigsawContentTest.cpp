// The jigsaw levels as shipped: the built-in list loads with at least eight levels, each with its picture of the
// design size and its wall-frame pictures; the animated level's skeleton and its pages load, with the animation
// its kind plays; and every level, cut for real, gives 48 pieces of which no two look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace {

constexpr size_t kLeastLevels = 8;
constexpr int kFramePictureWidth = 420;
constexpr int kFramePictureHeight = 560;
/// A tile is compared by the mean colour of 6 x 6 blocks; two pieces look alike below this mean difference
/// (in 0..255 per channel). Two tiles of open water with only their ripples differing come out near 2.
constexpr int kBlocks = 6;
constexpr double kLeastDifference = 4.0;

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

class JigsawContentTest : public tembril::test::JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        levels = createLvlsFromCfgFile("list.json", false);
    }

    engine::Texture2D* texture(const std::string& name) {
        return engine::TextureCache::getInstance()->addImage(files()->fullPathForFilename(name));
    }

    /// The pieces at their home tiles, drawn into one picture; rows top first, RGBA.
    std::vector<uint8_t> reassemble(const jigsawLevelCfg& level) {
        const sJigsawPieceCfg& grid = jigsawCfgArr[0];
        const int width = int(kJigsawPictureWidth), height = int(kJigsawPictureHeight);
        engine::RenderTexture* target = engine::RenderTexture::create(width, height, false);
        target->beginWithClear(0, 0, 0, 0);
        for (int row = 0; row < grid.rows; ++row) {
            for (int col = 0; col < grid.cols; ++col) {
                const int n = (grid.rows - 1 - row) * grid.cols + col + 1;
                engine::Sprite* piece =
                    engine::Sprite::createWithSpriteFrameName(level.pieceFramePrefix + std::to_string(n) + ".png");
                EXPECT_NE(piece, nullptr) << level.resName << " piece " << n;
                if (!piece) continue;
                piece->setPosition({grid.pieceOffset.x + (col + 0.5f) * grid.tileSize.width,
                                    height - (grid.pieceOffset.y + (row + 0.5f) * grid.tileSize.height)});
                piece->setBlendFunc({1, 1});
                piece->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
            }
        }
        target->end();
        std::vector<uint8_t> bottomUp = target->readPixels();
        std::vector<uint8_t> rows(bottomUp.size());
        const size_t stride = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(&bottomUp[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
        return rows;
    }

    std::vector<jigsawLevelCfg> levels;
};

/// The block means of every tile of the picture, top-left tile first.
std::vector<std::vector<double>> tileSignatures(const std::vector<uint8_t>& rgba) {
    const sJigsawPieceCfg& grid = jigsawCfgArr[0];
    const int width = int(kJigsawPictureWidth);
    const int tile = int(grid.tileSize.width), block = tile / kBlocks;
    std::vector<std::vector<double>> signatures;
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            std::vector<double> signature;
            for (int by = 0; by < kBlocks; ++by) {
                for (int bx = 0; bx < kBlocks; ++bx) {
                    double sum[3] = {0, 0, 0};
                    for (int y = 0; y < block; ++y) {
                        for (int x = 0; x < block; ++x) {
                            const int px = int(grid.pieceOffset.x) + col * tile + bx * block + x;
                            const int py = int(grid.pieceOffset.y) + row * tile + by * block + y;
                            const uint8_t* p = &rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
                            for (int c = 0; c < 3; ++c)
                                sum[c] += p[c];
                        }
                    }
                    for (double s : sum)
                        signature.push_back(s / (block * block));
                }
            }
            signatures.push_back(signature);
        }
    }
    return signatures;
}

double difference(const std::vector<double>& a, const std::vector<double>& b) {
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i)
        total += std::fabs(a[i] - b[i]);
    return total / double(a.size());
}

TEST_F(JigsawContentTest, TheBuiltInListHasItsLevelsWithTheirPictures) {
    ASSERT_GE(levels.size(), kLeastLevels);
    std::set<std::string> names;
    for (const jigsawLevelCfg& level : levels) {
        SCOPED_TRACE(level.resName);
        EXPECT_TRUE(names.insert(level.resName).second);
        EXPECT_FALSE(level.isOnline());
        EXPECT_TRUE(level.downloaded);
        engine::Texture2D* picture = texture(level.pictureImage);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPixelsWide(), int(kJigsawPictureWidth));
        EXPECT_EQ(picture->getPixelsHigh(), int(kJigsawPictureHeight));
        for (const std::string& framed : {level.picLogo.lockImage, level.picLogo.unlockImage}) {
            engine::Texture2D* small = texture(framed);
            ASSERT_NE(small, nullptr) << framed;
            EXPECT_EQ(small->getPixelsWide(), kFramePictureWidth) << framed;
            EXPECT_EQ(small->getPixelsHigh(), kFramePictureHeight) << framed;
        }
        // The mask clips the frame's picture over the same texture coordinates, so it has the picture's size.
        engine::Texture2D* mask = texture(level.picLogo.maskImage);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getPixelsWide(), kFramePictureWidth);
        EXPECT_EQ(mask->getPixelsHigh(), kFramePictureHeight);
        EXPECT_NE(texture(level.picLogo.frameImage), nullptr);
    }
    EXPECT_NE(texture("lock_preDownload.jpg"), nullptr);
}

TEST_F(JigsawContentTest, TheAnimatedLevelsSkeletonLoadsWithTheAnimationItsKindPlays) {
    const auto animated = std::find_if(levels.begin(), levels.end(),
                                       [](const jigsawLevelCfg& level) { return level.logoStyle == kLogoAnimated; });
    ASSERT_NE(animated, levels.end());
    ASSERT_EQ(animated->sceneSkels.size(), 1u);
    const sceneSkelCfg& record = animated->sceneSkels[0];
    EXPECT_EQ(record.condPieces.size(), 48u) << "the whole picture, so the wall shows it animated too";
    EXPECT_EQ(animated->animLogo.skelNames, std::vector<std::string>{record.name});
    std::string error;
    const auto data =
        engine::skel::SkeletonReader::load(files()->fullPathForFilename(record.name + ".skel"),
                                           files()->fullPathForFilename(record.name + ".atlas"), 1.0f, error);
    ASSERT_TRUE(data) << error;
    for (const auto& page : data->atlas->pages()) {
        engine::Texture2D* picture = engine::TextureCache::getInstance()->addImage(page.path);
        ASSERT_NE(picture, nullptr) << page.path;
        EXPECT_EQ(picture->getPixelsWide(), page.width);
        EXPECT_EQ(picture->getPixelsHigh(), page.height);
    }
    // Kind 0 loops "1".
    EXPECT_EQ(animated->animLogo.aniMode, 0);
    const auto* loop = data->findAnimation("1");
    ASSERT_NE(loop, nullptr);
    EXPECT_GT(loop->duration, 0.0f);
}

TEST_F(JigsawContentTest, EveryLevelCutsIntoPiecesThatDiffer) {
    ASSERT_GE(levels.size(), kLeastLevels);
    for (jigsawLevelCfg level : levels) {
        SCOPED_TRACE(level.resName);
        ASSERT_TRUE(dealSplitJigsawPieces(level, nullptr));
        const std::vector<std::vector<double>> tiles = tileSignatures(reassemble(level));
        double least = 1e9;
        std::pair<size_t, size_t> closest;
        for (size_t i = 0; i < tiles.size(); ++i) {
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                if (const double d = difference(tiles[i], tiles[j]); d < least) {
                    least = d;
                    closest = {i, j};
                }
            }
        }
        EXPECT_GE(least, kLeastDifference)
            << "tiles " << closest.first << " and " << closest.second << " (counted from the top left) look alike";
        for (const std::string& sheet : level.cutSheets)
            engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFileContent(sheet);
    }
}

}  // namespace
