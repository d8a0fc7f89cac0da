// The shard burst and the sprites' timed move: shard counts, directions and one motion step, bounces, the
// burst's end; a move's gentle start, restart and end on its target.
#include <cmath>

#include "BoardStage.h"
#include "engine/actions/Animate.h"
#include "gemGame/board/WXSprite.h"

namespace tembril::test {
namespace {

class ExplodeAndMoveTest : public BoardStage {
protected:
    /// A burst of that range at a world height, on the running scene.
    obExplodeNode* burst(std::pair<int, int> range, float height, int colour = 2) {
        obExplodeNode* node = obExplodeNode::create();
        node->countRange = range;
        node->setPosition(320, height);
        scene->addChild(node);
        node->startEfx(colour);
        return node;
    }
};

TEST_F(ExplodeAndMoveTest, ABurstMakesAShardCountInItsRange) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(burst({4, 4}, 500)->getChildrenCount(), 4u);
        const size_t some = burst({1, 3}, 500)->getChildrenCount();
        EXPECT_GE(some, 1u);
        EXPECT_LE(some, 3u);
    }
    obExplodeNode* none = burst({0, 0}, 500);
    EXPECT_EQ(none->pieceTotal, 0);
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

TEST_F(ExplodeAndMoveTest, DirectionsAreDegreesFromZeroTo360) {
    const struct {
        float x, y, degrees;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {-1, -1, 225}};
    for (const auto& c : cases)
        EXPECT_NEAR(directionDegrees(c.x, c.y), c.degrees, 1e-3) << c.x << "," << c.y;
}

TEST_F(ExplodeAndMoveTest, OneStepAddsGravityTakesDragAndMovesInWholePixels) {
    pieceSprite* shard = pieceSprite::create();
    scene->addChild(shard);
    shard->setPosition(100, 500);
    shard->playMoveAni(nullptr, 90, 14, 270, 3);
    shard->unschedule(pieceSprite::kStepKey);
    // (0, 14) + (0, -3) = 11 pixels up, less 3 % drag: 10.67, cut to 10.
    EXPECT_EQ(shard->updatePos(), engine::Vec2(100, 510));
    EXPECT_NEAR(shard->speed, 10.67f, 1e-3);
    EXPECT_NEAR(shard->angle, 90, 1e-3);
}

TEST_F(ExplodeAndMoveTest, AShardBouncesOnceAtTheBottomThenLeaves) {
    int gone = 0;
    engine::RefPtr<pieceSprite> shard = pieceSprite::create();
    scene->addChild(shard.get());
    shard->setPosition(100, 30);
    // Down 38 pixels to y = -8, then back up at 35..55 % of the speed, above the edge again.
    shard->playMoveAni([&] { ++gone; }, 270, 40 - 3, 270, 3);
    shard->noBounce = false;
    frames(2);  // a step of 1/30 s
    EXPECT_EQ(gone, 0);
    EXPECT_TRUE(shard->noBounce);
    EXPECT_NEAR(shard->angle, 90, 1.0f) << "it flies back up";
    for (int i = 0; i < 600 && !gone; ++i)
        frames(1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(shard->getParent(), nullptr);
}

TEST_F(ExplodeAndMoveTest, ABurstRemovesItselfOnceEveryShardHasLeft) {
    engine::RefPtr<obExplodeNode> node = burst({6, 6}, 200);
    for (int i = 0; i < 60 * 20 && node->getParent(); ++i)
        frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->piecesDone, 6);
}

TEST_F(ExplodeAndMoveTest, TwoBurstsKeepTheirOwnFrameSpeeds) {
    obExplodeNode* first = burst({1, 1}, 900, 3);
    obExplodeNode* second = burst({1, 1}, 900, 3);
    auto* a = dynamic_cast<pieceSprite*>(first->getChildren()[0]);
    auto* b = dynamic_cast<pieceSprite*>(second->getChildren()[0]);
    ASSERT_TRUE(a && b && a->frameAction && b->frameAction);
    frames(1);
    EXPECT_NE(a->getDisplayedFrame(), nullptr) << "the shard shows its tumbling frames";
    // Each animate copied its delay when it was made; one shard's draw does not change the other's.
    const float da = dynamic_cast<engine::ActionInterval*>(a->frameAction)->getDuration();
    const float db = dynamic_cast<engine::ActionInterval*>(b->frameAction)->getDuration();
    EXPECT_GT(da, 0);
    EXPECT_GT(db, 0);
    EXPECT_NE(da, db);
}

TEST_F(ExplodeAndMoveTest, AMoveStartsGentlyAndEndsOnItsTarget) {
    WXSprite* sprite = WXSprite::create();
    scene->addChild(sprite);
    sprite->moveToPos(engine::Vec2(100, 0), 0.2f);
    frames(1);
    const float first = sprite->getPositionX();
    frames(1);
    EXPECT_GT(sprite->getPositionX() - first, first) << "the second step covers more than the first";
    frames(12);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(100, 0));
    EXPECT_FALSE(sprite->isMoving());
}

TEST_F(ExplodeAndMoveTest, AMoveRestartsFromWhereTheSpriteIs) {
    WXSprite* sprite = WXSprite::create();
    scene->addChild(sprite);
    sprite->moveToPos(engine::Vec2(100, 0), 0.2f);
    frames(6);
    const engine::Vec2 midway = sprite->getPosition();
    sprite->moveToPos(engine::Vec2(0, 50), 0.2f);
    EXPECT_EQ(sprite->moveCurrent, midway);
    EXPECT_FLOAT_EQ(sprite->moveElapsed, 0);
    frames(14);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(0, 50));
    // Zero seconds: the first step puts it on the target.
    sprite->moveToPos(engine::Vec2(7, 7), 0);
    frames(1);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(7, 7));
    EXPECT_FALSE(sprite->isMoving());
}

TEST_F(ExplodeAndMoveTest, AnXSetDuringAMoveBecomesItsTarget) {
    WX9Sprite* frame = WX9Sprite::create();
    scene->addChild(frame);
    frame->moveToPos(engine::Vec2(100, 200), 0.2f);
    frames(3);
    frame->setPositionX(40);
    frames(14);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(40, 200));
}

}  // namespace
}  // namespace tembril::test
