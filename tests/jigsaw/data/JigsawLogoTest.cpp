// The wall-frame node of a level: which picture it shows, the mask clip drawn with straight alpha, what is left
// out when a picture, mask or skeleton of a broken package does not load, and the drop-effect cache.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLogo.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace {

using tembril::test::assetsDir;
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

/// The animation look of an animated logo, over two copies of the star fixture skeleton.
class JigsawAnimatedLogoTest : public JigsawLogoTest {
protected:
    void SetUp() override {
        JigsawLogoTest::SetUp();
        const std::string res = assetsDir() + "res/skeletons/jigsaw_scene_test";
        for (const char* name : {"logo_a", "logo_b"}) {
            for (const char* extension : {".skel", ".atlas"}) {
                std::ifstream in(res + extension, std::ios::binary);
                std::ofstream(dataDir() + name + extension, std::ios::binary) << in.rdbuf();
            }
        }
        std::ifstream page(res + "0.png", std::ios::binary);
        std::ofstream(dataDir() + "jigsaw_scene_test0.png", std::ios::binary) << page.rdbuf();
        picture("under.png", 0, 0, 200);
        picture("zhezhao_10_15.png", 255, 255, 255, true);
        level.logoStyle = kLogoAnimated;
        level.animLogo = {"lock.png", "", "mask.png", "frame.png", {"logo_a", "logo_b"}, false, false, kSkelLoop};
    }
    static engine::SkeletonAnimation* skeleton(engine::Node* node) {
        return dynamic_cast<engine::SkeletonAnimation*>(node);
    }
};

// The first skeleton stands in a clipping area over the picture: a rectangle of the mask's size about the origin,
// or, for the one alpha mask, a stencil of the mask itself; the picture under it comes first in the area, and the
// frame decoration above the area. Without the start it is shown still, alone.
TEST_F(JigsawAnimatedLogoTest, TheFirstSkeletonStandsStillInAClippingAreaOfTheMask) {
    level.animLogo.underImage = "under.png";
    const struct {
        bool layout1, layout2;
        engine::Vec2 offset;
        float scale, underScale;
    } layouts[] = {{true, false, {-262.5f, -546}, 0.7f, 0.7f},
                   {false, false, {0, 0}, 1, 1},
                   {true, true, {-142.5f, -190}, 0.7f, 0.7f},
                   {false, true, {-142.5f, -190}, 0.5890377f, 1}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(::testing::Message() << layout.layout1 << layout.layout2);
        level.animLogo.skelLayout1 = layout.layout1;
        level.animLogo.skelLayout2 = layout.layout2;
        engine::RefPtr<engine::Node> root(createJigsawSceneLogoMap(level, false, false, 0, 0));
        ASSERT_EQ(root->getChildrenCount(), 2u) << "the area and the frame; the second skeleton is not used";
        auto* area = dynamic_cast<engine::ClippingRectangleNode*>(root->getChildren().at(0));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getClippingRegion(), engine::Rect(-4, -4, 8, 8));
        ASSERT_EQ(area->getChildrenCount(), 2u);
        auto* under = dynamic_cast<engine::Sprite*>(area->getChildren().at(0));
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->getTexture(), texture("under.png"));
        EXPECT_FLOAT_EQ(under->getScale(), layout.underScale);
        engine::SkeletonAnimation* first = skeleton(area->getChildren().at(1));
        ASSERT_TRUE(first && first->isLoaded());
        EXPECT_NEAR(first->getPositionX(), layout.offset.x, 1e-3);
        EXPECT_NEAR(first->getPositionY(), layout.offset.y, 1e-3);
        EXPECT_FLOAT_EQ(first->getScale(), layout.scale);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(root->getChildren().at(1))->getTexture(), texture("frame.png"));
        frames(30);
        EXPECT_EQ(first->getCurrent(0), nullptr) << "never started";
        EXPECT_EQ(first->getCurrent(1), nullptr) << "never started";
    }

    level.animLogo.maskImage = "zhezhao_10_15.png";
    level.animLogo.underImage.clear();
    engine::Node* root = createJigsawSceneLogoMap(level, false, false, 0, 0);
    auto* stencil = dynamic_cast<engine::ClippingNode*>(root->getChildren().at(0));
    ASSERT_NE(stencil, nullptr);
    EXPECT_FLOAT_EQ(stencil->getAlphaThreshold(), 0);
    auto* mask = dynamic_cast<engine::Sprite*>(stencil->getStencil());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTexture(), texture("zhezhao_10_15.png"));
    ASSERT_EQ(stencil->getChildrenCount(), 1u);
    EXPECT_TRUE(skeleton(stencil->getChildren().at(0)));
}

// The stencil shows the skeleton only where the alpha mask is opaque, and the rectangle only inside the mask's
// size.
TEST_F(JigsawAnimatedLogoTest, TheClippingAreaShowsTheSkeletonOnlyWithinTheMask) {
    for (const char* maskName : {"zhezhao_10_15.png", "mask.png"}) {
        SCOPED_TRACE(maskName);
        level.animLogo.maskImage = maskName;
        engine::Node* root = createJigsawSceneLogoMap(level, false, false, 0, 0);
        root->removeChild(root->getChildren().at(1));  // the frame decoration
        engine::RenderTexture* target = engine::RenderTexture::create(16, 16);
        target->beginWithClear(0, 0, 0, 0);
        root->setPosition({8, 8});
        root->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
        target->end();
        const std::vector<uint8_t> pixels = target->readPixels();
        auto alpha = [&pixels](int x, int y) { return pixels[size_t(y * 16 + x) * 4 + 3]; };
        EXPECT_GT(alpha(5, 8), 200) << "inside the mask's opaque half";
        EXPECT_EQ(alpha(1, 8), 0) << "outside the mask";
        EXPECT_EQ(alpha(8, 14), 0) << "outside the mask";
        const bool stencil = std::string(maskName) == "zhezhao_10_15.png";
        if (stencil) {
            EXPECT_EQ(alpha(10, 8), 0) << "under the mask's clear half";
        } else {
            EXPECT_GT(alpha(10, 8), 200) << "the rectangle ignores the mask's alpha";
        }
    }
}

// With the start, every skeleton waits out the delay: the first one in its area, the others hidden beside it.
// Then each shows and starts with the logo's kind (here "1" looped), the second fading in over 1.5 s. Two nodes
// of the same level keep their own starts.
TEST_F(JigsawAnimatedLogoTest, TheDelayedStartShowsEachSkeletonAndFadesInTheSecond) {
    engine::RefPtr<engine::Node> root(createJigsawSceneLogoMap(level, false, true, 0.5f, 0));
    engine::RefPtr<engine::Node> twin(createJigsawSceneLogoMap(level, false, true, 0.5f, 0));
    scene->addChild(root.get());  // as a frame shows it
    scene->addChild(twin.get());
    ASSERT_EQ(root->getChildrenCount(), 3u) << "the area, the frame and the second skeleton";
    engine::SkeletonAnimation* first = skeleton(root->getChildren().at(0)->getChildren().at(0));
    engine::SkeletonAnimation* second = skeleton(root->getChildren().at(2));
    engine::SkeletonAnimation* twinSecond = skeleton(twin->getChildren().at(2));
    ASSERT_TRUE(first && second && twinSecond);
    EXPECT_FALSE(second->isVisible());
    frames(24);
    EXPECT_EQ(first->getCurrent(1), nullptr) << "not before the delay";
    EXPECT_FALSE(second->isVisible());
    frames(12);
    for (engine::SkeletonAnimation* started : {first, second, twinSecond}) {
        ASSERT_TRUE(started->getCurrent(1)) << "on the scene animations' track";
        EXPECT_EQ(started->getCurrent(1)->getAnimationName(), "1");
        EXPECT_TRUE(started->getCurrent(1)->getLoop());
        EXPECT_TRUE(started->isVisible());
    }
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_LT(second->getOpacity(), 80) << "fading in";
    frames(90);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(twinSecond->getOpacity(), 255);
}

}  // namespace
