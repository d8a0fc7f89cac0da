// The frame-index sprite and the value actions that timelines build: emitter settings moved from where they are
// at the start to an end pair, and frame indices stepped with truncation toward zero.
#include <gtest/gtest.h>

#include "effects/ParticleValueActions.h"
#include "effects/TovFrameActionSprite.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Gives its tests a GL context and six cached frames cut from one texture. The frames differ in
// width, so no two of them share a rectangle and a sprite showing the wrong one can be told apart.
class FrameIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a context or
        // texture that failed to load.
        ASSERT_TRUE(context.ok()) << context.error();
        engine::Texture2D* texture =
            engine::TextureCache::getInstance()->addImage(assetsDir() + "res/sheets/example.png");
        ASSERT_NE(texture, nullptr);
        // Counts up with the name list: coin_7.png is 1 wide, 12.png is 2 and coin_5.png, the
        // last, is 6.
        int width = 1;
        for (const char* name : {"coin_7.png", "12.png", "coin_0.png", "coin_2.png", "coin_4.png", "coin_5.png"})
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, width++, 4)), name);
    }
    // Runs before the fixture's members are destroyed, so what the pool still holds is released
    // while the context exists.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
    static engine::SpriteFrame* cached(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    GLContext context{16, 16};
};

TEST_F(FrameIndexTest, TheSpriteShowsTheCachedFrameOfPrefixAndIndex) {
    engine::RefPtr<TovFrameActionSprite> sprite = TovFrameActionSprite::create();
    // -1 marks a sprite whose index has not been set; 0 would not do, because coin_0.png is a real
    // frame.
    EXPECT_EQ(sprite->getFrameIndex(), -1);
    sprite->setFrameNamePrefix("coin_");
    EXPECT_EQ(sprite->getContentSize(), engine::Size());  // a prefix alone shows nothing

    // Setting the index does the lookup: prefix, number and ".png" join into the key, here
    // coin_7.png.
    sprite->setFrameIndex(7);
    EXPECT_TRUE(sprite->isFrameDisplayed(cached("coin_7.png")));
    sprite->setFrameIndex(99);  // uncached: the previous frame stays
    EXPECT_TRUE(sprite->isFrameDisplayed(cached("coin_7.png")));

    // Changing the prefix does no lookup of its own, so prefix first and index second is the order
    // that changes the picture.
    sprite->setFrameNamePrefix("");
    EXPECT_TRUE(sprite->isFrameDisplayed(cached("coin_7.png")));  // not until the index is set again
    sprite->setFrameIndex(12);
    EXPECT_TRUE(sprite->isFrameDisplayed(cached("12.png")));
}

TEST_F(FrameIndexTest, AFrameIndexActionTruncatesTowardZero) {
    struct Case {
        int from, to;
        float t;
        const char* shown;
    };
    // The halves show the rounding: 0 to 5 at 0.5 is 2.5 and shows 2, and 5 to 0 at 0.1 is 4.5 and
    // shows 4. The last case also shows that the finished value is truncated and not the step:
    // cutting -0.5 to 0 first would leave 5.
    const Case cases[] = {{0, 5, 0.5f, "coin_2.png"}, {0, 5, 1, "coin_5.png"}, {5, 0, 0.1f, "coin_4.png"}};
    for (const Case& c : cases) {
        engine::RefPtr<TovFrameActionSprite> sprite = TovFrameActionSprite::create();
        sprite->setFrameNamePrefix("coin_");
        engine::RefPtr<STBFrameIndexTo> action = STBFrameIndexTo::create(1, c.from, c.to);
        action->startWithTarget(sprite);
        // The argument is the share of the way from 0 to 1, not seconds, so the duration of 1
        // plays no part in the result.
        action->update(c.t);
        EXPECT_TRUE(sprite->isFrameDisplayed(cached(c.shown))) << c.from << "->" << c.to << " at " << c.t;
    }
    engine::RefPtr<engine::Node> plain = engine::Node::create();
    engine::RefPtr<STBFrameIndexTo> action = STBFrameIndexTo::create(1, 0, 5);
    // A plain node has no frame index to set. Both calls have to return normally; there is no
    // state on the node to compare.
    action->startWithTarget(plain);
    action->update(1);  // another kind of target is left alone
    // The action knows its end but has no way back, so code that reverses actions must expect null
    // here.
    EXPECT_EQ(action->reverse(), nullptr);
}

/// Drains the frame's release pool after the test, so that a leak shows.
class ParticleValueActionsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(ParticleValueActionsTest, ASpeedActionMovesValueAndVarianceFromTheStart) {
    engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystemQuad::create();
    system->setSpeed(100);
    system->setSpeedVar(10);
    // The pair is the end value and the end variance. Half way, speed goes from 100 to 150 and
    // variance from 10 to 5.
    engine::RefPtr<STBParticleSpeedTo> action = STBParticleSpeedTo::create(2, {200, 0});
    action->startWithTarget(system);
    action->update(0.5f);
    EXPECT_FLOAT_EQ(system->getSpeed(), 150);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 5);
    EXPECT_EQ(action->reverse(), nullptr);

    // A clone reads its start from the system when it starts.
    engine::RefPtr<STBParticleSpeedTo> clone = action->clone();
    // The system now stands at 150 and 5, so half way to 200 and 0 is 175 and 2.5. Had the clone
    // kept the first action's start of 100 and 10, it would give 150 and 5 again.
    clone->startWithTarget(system);
    clone->update(0.5f);
    EXPECT_FLOAT_EQ(system->getSpeed(), 175);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 2.5f);
}

TEST_F(ParticleValueActionsTest, EveryMemberMovesItsOwnPair) {
    engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystemQuad::create();
    // Takes an action straight to its end. The RefPtr holds it for the length of the call, and
    // update(1) has to land on the end pair exactly, since the checks below compare without a
    // tolerance.
    const auto run = [&](engine::ActionInterval* action) {
        engine::RefPtr<engine::ActionInterval> held = action;
        held->startWithTarget(system);
        held->update(1);
    };
    // For this action and the gravity one the pair is the x and y of a vector; the others take a
    // value and its variance. All the numbers differ, so a setting wired to the wrong setter shows
    // up. Gravity and radius settings go to one system without a mode being chosen, so the test
    // relies on both being stored whatever the mode.
    run(STBParticlePosVarTo::create(1, {3, 4}));
    run(STBGravityTo::create(1, {5, 6}));
    run(STBParticleLifeTo::create(1, {7, 8}));
    run(STBParticleStartSizeTo::create(1, {9, 10}));
    run(STBParticleEndSizeTo::create(1, {11, 12}));
    run(STBParticleStartSpinTo::create(1, {13, 14}));
    run(STBParticleEndSpinTo::create(1, {15, 16}));
    run(STBParticleAngleTo::create(1, {17, 18}));
    run(STBParticleTangentialAccelTo::create(1, {19, 20}));
    run(STBParticleRadialAccelTo::create(1, {21, 22}));
    run(STBParticleStartRadiusTo::create(1, {23, 24}));
    run(STBParticleEndRadiusTo::create(1, {25, 26}));
    run(STBParticleRotatePerSecondTo::create(1, {27, 28}));
    EXPECT_EQ(system->getPosVar(), engine::Vec2(3, 4));
    EXPECT_EQ(system->getGravity(), engine::Vec2(5, 6));
    // Read after all the actions have run, so one that overwrote another's pair is caught too. The
    // rows must keep the order of the calls above, from life to rotation per second.
    const float pairs[][2] = {{system->getLife(), system->getLifeVar()},
                              {system->getStartSize(), system->getStartSizeVar()},
                              {system->getEndSize(), system->getEndSizeVar()},
                              {system->getStartSpin(), system->getStartSpinVar()},
                              {system->getEndSpin(), system->getEndSpinVar()},
                              {system->getAngle(), system->getAngleVar()},
                              {system->getTangentialAccel(), system->getTangentialAccelVar()},
                              {system->getRadialAccel(), system->getRadialAccelVar()},
                              {system->getStartRadius(), system->getStartRadiusVar()},
                              {system->getEndRadius(), system->getEndRadiusVar()},
                              {system->getRotatePerSecond(), system->getRotatePerSecondVar()}};
    // Starts at the life pair of 7 and 8 and rises by 2 a row, which makes the eleventh row 27 and
    // 28.
    float expected = 7;
    for (const auto& p : pairs) {
        EXPECT_EQ(p[0], expected);
        EXPECT_EQ(p[1], expected + 1);
        expected += 2;
    }
}

TEST_F(ParticleValueActionsTest, TheSceneFilesSystemSharesTheFamilyAndOtherTargetsStayUnchanged) {
    engine::RefPtr<VexSTParticleSystemQuad> vex = VexSTParticleSystemQuad::create();
    vex->setLife(1);
    using VexLifeTo = effects::ParticleValueTo<VexSTParticleSystem, effects::LifeSetting>;
    // The template names the base system type, while the target is the quad class derived from it;
    // the action must accept it through that base.
    engine::RefPtr<VexLifeTo> action = VexLifeTo::create(1, {3, 1});
    action->startWithTarget(vex);
    action->update(0.5f);
    // Life goes from 1 towards 3 and is 2 half way. The variance was not set, and 0.5 is half way
    // from 0 to 1.
    EXPECT_FLOAT_EQ(vex->getLife(), 2);
    EXPECT_FLOAT_EQ(vex->getLifeVar(), 0.5f);

    // The engine's family leaves the scene files' system alone, and the other way round.
    engine::RefPtr<STBParticleLifeTo> engineAction = STBParticleLifeTo::create(1, {9, 9});
    engineAction->startWithTarget(vex);
    engineAction->update(1);
    EXPECT_FLOAT_EQ(vex->getLife(), 2);
}

}  // namespace
}  // namespace tembril::test
