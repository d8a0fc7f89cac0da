// The progress timer's inner sprite: a frame set through the timer, and the cascade switch and the parent's
// opacity passed on to it, so that a fading scene fades the revealed picture.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

/// Drains the frame's release pool after the test, so that a leak shows.
class ProgressTimerSpriteTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(ProgressTimerSpriteTest, TheInnerSpriteTakesTheFrameTheCascadeAndTheParentsOpacity) {
    GLContext context(16, 16);
    ASSERT_TRUE(context.ok()) << context.error();
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(assetsDir() + "res/sheets/example.png");
    ASSERT_NE(texture, nullptr);
    engine::RefPtr<engine::SpriteFrame> frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 10, 6));

    engine::RefPtr<engine::Node> parent = engine::Node::create();
    engine::RefPtr<engine::ProgressTimer> timer = engine::ProgressTimer::create(engine::Sprite::create());
    parent->addChild(timer);
    timer->setSpriteFrame(frame);
    EXPECT_TRUE(timer->getSprite()->isFrameDisplayed(frame));
    EXPECT_EQ(timer->getContentSize(), engine::Size(10, 6));

    parent->setCascadeOpacityEnabled(true);
    timer->setCascadeOpacityEnabled(true);
    EXPECT_TRUE(timer->getSprite()->isCascadeOpacityEnabled());
    parent->setOpacity(100);
    EXPECT_EQ(timer->getDisplayedOpacity(), 100);
    EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), 100);
}

TEST_F(ProgressTimerSpriteTest, ATimerWithoutInnerSpriteTakesTheCallsWithoutEffect) {
    engine::RefPtr<engine::ProgressTimer> timer = engine::ProgressTimer::create(nullptr);
    timer->setSprite(nullptr);
    ASSERT_EQ(timer->getSprite(), nullptr);
    timer->setSpriteFrame(nullptr);
    timer->setCascadeOpacityEnabled(true);
    timer->updateDisplayedOpacity(50);
    EXPECT_TRUE(timer->isCascadeOpacityEnabled());
    EXPECT_EQ(timer->getDisplayedOpacity(), 50);
}

}  // namespace
}  // namespace tembril::test
