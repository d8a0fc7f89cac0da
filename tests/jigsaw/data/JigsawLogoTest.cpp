// The wall-frame node of a level: which picture it shows, the mask clip drawn with straight alpha, what is left
// out when a picture, mask or skeleton of a broken package does not load, and the drop-effect cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLogo.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace {

using tembril::test::dataDir;

constexpr int kSide = 8;

/// A picture of one colour; with `halfMask` only its left half is opaque.
void picture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, bool halfMask = false) {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        const bool left = i % kSide < kSide / 2;
        rgba[size_t(i) * 4 + 0] = r;
        rgba[size_t(i) * 4 + 1] = g;
        rgba[size_t(i) * 4 + 2] = b;
        rgba[size_t(i) * 4 + 3] = halfMask && !left ? 0 : 255;
    }
    tembril::test::JigsawStage::writeRgba(name, rgba, kSide, kSide);
}

class JigsawLogoTest : public tembril::test::JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        picture("lock.png", 200, 0, 0);
        picture("unlock.png", 0, 200, 0);
        picture("lock_preDownload.jpg", 0, 0, 200);
        picture("mask.png", 255, 255, 255, true);
        picture("frame.png", 50, 50, 50);
        level.picLogo = {"lock.png", "unlock.png", "mask.png", "frame.png"};
    }

    /// The texture of the picture child, which comes first.
    static engine::Texture2D* pictureOf(engine::Node* root) {
        auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildren().at(0));
        return sprite ? sprite->getTexture() : nullptr;
    }
    static engine::Texture2D* texture(const std::string& name) {
        return engine::TextureCache::getInstance()->addImage(name);  // the cached one when loaded
    }

    jigsawLevelCfg level;
};

TEST_F(JigsawLogoTest, APictureLogoShowsTheUnlockPictureOnlyWhenOpen) {
    const struct {
        bool first, second;
        const char* shown;
    } cases[] = {
        {false, true, "unlock.png"}, {false, false, "lock.png"}, {true, true, "lock.png"}, {true, false, "lock.png"}};
    for (const auto& c : cases) {
        engine::Node* root = createJigsawSceneLogoMap(level, c.first, c.second, 0, 0);
        ASSERT_EQ(root->getChildrenCount(), 2u);
        EXPECT_EQ(pictureOf(root), texture(c.shown)) << c.first << c.second;
    }
    level.picLogo.lockImage = "absent.png";
    EXPECT_EQ(pictureOf(createJigsawSceneLogoMap(level, false, false, 0, 0)), texture("lock_preDownload.jpg"));
}

TEST_F(JigsawLogoTest, TheMaskClipsThePictureWithStraightAlpha) {
    engine::Node* root = createJigsawSceneLogoMap(level, false, false, 0, 0);
    auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    engine::RenderTexture* target = engine::RenderTexture::create(kSide, kSide, false);
    target->beginWithClear(0, 0, 0, 0);
    sprite->setPosition({kSide / 2.0f, kSide / 2.0f});
    sprite->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
    target->end();
    const std::vector<uint8_t> pixels = target->readPixels();
    const uint8_t* left = &pixels[(3 * kSide + 1) * 4];
    const uint8_t* right = &pixels[(3 * kSide + 6) * 4];
    EXPECT_NEAR(left[0], 200, 2);
    EXPECT_EQ(left[1], 0);
    EXPECT_NEAR(left[3], 255, 1);
    EXPECT_EQ(right[3], 0);
}

TEST_F(JigsawLogoTest, WhatDoesNotLoadIsLeftOut) {
    level.picLogo.maskImage = "absent-mask.png";
    engine::Node* root = createJigsawSceneLogoMap(level, false, true, 0, 0);
    ASSERT_EQ(root->getChildrenCount(), 1u);  // the frame alone
    EXPECT_EQ(pictureOf(root), texture("frame.png"));

    level.picLogo.maskImage = "mask.png";
    level.picLogo.frameImage = "absent-frame.png";
    EXPECT_EQ(createJigsawSceneLogoMap(level, false, true, 0, 0)->getChildrenCount(), 1u);

    // An animated logo whose skeletons are missing shows nothing of them, and schedules nothing.
    level.logoStyle = kLogoAnimated;
    level.animLogo = {"lock.png", "", "mask.png", "frame.png", {"absent_a", "absent_b"}, false, true, 1};
    EXPECT_EQ(createJigsawSceneLogoMap(level, false, true, 0.5f, 0)->getChildrenCount(), 0u);
    frames(40);
    // Its closed look still clips the lock picture.
    EXPECT_EQ(pictureOf(createJigsawSceneLogoMap(level, true, false, 0, 0)), texture("lock.png"));
    EXPECT_EQ(createClipGLProgramState("absent-mask.png"), nullptr);
}

TEST_F(JigsawLogoTest, DropAnimationsNeedTheCacheAndAnUnreadableSmokeSceneFillsNoPool) {
    EXPECT_EQ(getWoodDropAni(), nullptr);
    CEffectPool pool;
    g_efxPool = &pool;
    dealCacheWoodRes();
    EXPECT_TRUE(pool.effects.empty());
    EXPECT_EQ(getWoodDropAni(), nullptr) << "its frames are not loaded";
    dealRleaseWoodRes();
    frames(6);
    g_efxPool = nullptr;
}

}  // namespace
