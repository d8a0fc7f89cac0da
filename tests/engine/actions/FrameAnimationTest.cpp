// Frame animations: the frame shown at each moment, endless loops late in their run, the delay an action copies
// when it is made, restoring the first frame, playing backwards, and the animation cache.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Sprite.h"

namespace tembril::test {
namespace {

using namespace engine;

constexpr float kFrameWidth = 10;

class FrameAnimationTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        texture = Texture2D::create();
        sprite = Sprite::create();
        scene->addChild(sprite);
    }

    void TearDown() override {
        AnimationCache::destroyInstance();
        texture = nullptr;
        ActionTest::TearDown();
    }

    /// Frame k shows the k-th strip of one texture, so the sprite's rectangle tells which one it shows.
    Animation* strip(int frames, float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> list;
        for (int k = 0; k < frames; ++k) {
            list.push_back(SpriteFrame::createWithTexture(texture, Rect(k * kFrameWidth, 0, kFrameWidth, 10)));
        }
        return Animation::createWithSpriteFrames(list, delay, loops);
    }

    int shown() const { return static_cast<int>(sprite->getTextureRect().origin.x / kFrameWidth); }

    RefPtr<Texture2D> texture;
    Sprite* sprite = nullptr;
};

TEST_F(FrameAnimationTest, ShowsEachFrameInTurnAndTheLastAtTheEnd) {
    start(sprite, Animate::create(strip(3, 0.1f)));
    EXPECT_EQ(shown(), 0);
    const std::vector<std::pair<float, int>> steps = {{0.05f, 0}, {0.1f, 1}, {0.1f, 2}, {0.1f, 2}};
    for (const auto& [span, expected] : steps) {
        frame(span);
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, EndlessLoopsKeepTheirFrameLateInTheRun) {
    // As good as endless: the loop count that stands for "for ever".
    start(sprite, Animate::create(strip(30, 1.0f / 30, 4294967294u)));
    for (int i = 0; i < 100; ++i)
        frame(10);  // a thousand seconds, a thousand loops
    frame(1.5f / 30 + 0.001f);
    EXPECT_EQ(shown(), 1);
}

TEST_F(FrameAnimationTest, AnActionCopiesTheDelayWhenItIsMade) {
    Animation* animation = strip(3, 0.1f);
    Animate* fast = Animate::create(animation);
    animation->setDelayPerUnit(1);
    Animate* slow = Animate::create(animation);
    EXPECT_FLOAT_EQ(fast->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(slow->getDuration(), 3);

    start(sprite, fast);
    frame(0.15f);
    EXPECT_EQ(shown(), 1);
}

TEST_F(FrameAnimationTest, RestoresTheFirstFrameWhenAskedAndPlaysBackwards) {
    sprite->setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(9 * kFrameWidth, 0, kFrameWidth, 10)));
    Animation* animation = strip(3, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    start(sprite, Sequence::create({animate, animate->reverse()}));
    frame(0.25f);
    EXPECT_EQ(shown(), 2);
    frame(0.1f);  // 0.05 s into the reverse, after the forward run put the sprite back
    EXPECT_EQ(shown(), 2);
    frame(0.1f);
    EXPECT_EQ(shown(), 1);
    frame(1);
    EXPECT_EQ(shown(), 9);
}

TEST_F(FrameAnimationTest, TheCacheKeepsReplacesAndDropsAnimationsByName) {
    AnimationCache& cache = *AnimationCache::getInstance();
    Animation* first = strip(2, 0.1f);
    cache.addAnimation(first, "burst");
    frame(0);  // past the pool: the cache holds it
    EXPECT_EQ(cache.getAnimation("burst"), first);
    Animation* second = strip(4, 0.1f);
    cache.addAnimation(second, "burst");
    EXPECT_EQ(cache.getAnimation("burst"), second);
    EXPECT_EQ(cache.getAnimation("other"), nullptr);
    cache.removeAnimation("burst");
    EXPECT_EQ(cache.getAnimation("burst"), nullptr);
}

}  // namespace
}  // namespace tembril::test
