// The scene animations of a level, read from its level file: the start animations appear with the board, a
// group's animations when it holds their pieces (hiding those pieces), the completion animations and the
// whole picture at the end, and what a broken skeleton, a missing condition or a long game must not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "SceneBoardStage.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/JigsawSceneSkel.h"

namespace {

using tembril::test::SceneBoardStage;

// Records of the level file: the names get the level's prefix "scenelvl_".
const char* const kLevelFile = R"({"动画配置": [
  {"名字": "start", "动画方式": 7},
  {"名字": "glow", "动画方式": 10},
  {"名字": "finale", "动画方式": 8},
  {"名字": "pair", "条件块序列": [1, 2], "动画方式": 1},
  {"名字": "broken", "条件块序列": [7, 8], "动画方式": 1},
  {"名字": "anywhere", "动画方式": 0, "层级o": 0},
  {"名字": "lonely", "条件块序列": [20], "动画方式": 0, "单块不动o": 1},
  {"名字": "startbroken", "动画方式": 7}
]})";

// Exercises a level's scene animations through a real board. SetUp puts skeleton files in place
// and reads the level file. Each test then builds the board, places pieces so that they join into
// groups, and looks for the skeleton nodes that the board or a group created. A node is found by
// its tag, which is its record's id. Tests with records of their own call readLevelFile again
// before build(), because the board takes its records from the level it is built with.
class SceneAnimationTest : public SceneBoardStage {
protected:
    void SetUp() override {
        SceneBoardStage::SetUp();
        // "broken" and "startbroken" are left out on purpose: their records exist, but no skeleton
        // can load for them.
        for (const char* name : {"start", "glow", "finale", "pair", "anywhere", "lonely"})
            copySkeleton(std::string(kResName) + "_" + name);
        readLevelFile(kLevelFile);
        // A record's id is its place in the list counted from 1, so "start" is 1, "pair" is 4 and
        // "startbroken" is 8. The tests use these numbers as tags; inserting a record in the
        // middle shifts the ones after it.
        ASSERT_EQ(level.sceneSkels.size(), 8u);
    }

    /// The piece's group on the board.
    CPieceContainer* groupOf(int pieceId) const {
        // Searches the live groups on every call. A join changes which group a piece belongs to,
        // so tests ask again after placing a piece instead of keeping an earlier pointer.
        for (CPieceContainer* group : jigsaw->getPieceContainerVec())
            for (CPiece* piece : group->getPieceVec())
                if (piece->getPieceId() == pieceId) return group;
        return nullptr;
    }
    CPiece* piece(int pieceId) const {
        CPieceContainer* group = groupOf(pieceId);
        if (!group) return nullptr;
        for (CPiece* p : group->getPieceVec())
            if (p->getPieceId() == pieceId) return p;
        return nullptr;
    }
    // Neighbours join within this call: tests read the merged group straight afterwards, without
    // running a frame.
    void placeHome(int pieceId) { jigsaw->createPieceContainer(pieceId, jigsaw->getPieceShouldPutVec(pieceId)); }
    /// Places a piece on a free tile far from its home, so that it joins nothing.
    void placeApart(int pieceId, const engine::Vec2& tile) { jigsaw->createPieceContainer(pieceId, tile); }

    // The search ends at the first child with the tag, so the result is also null when that child
    // is not a skeleton. A null parent gives null.
    static engine::SkeletonAnimation* skeletonTagged(engine::Node* parent, int tag) {
        if (!parent) return nullptr;
        for (engine::Node* child : parent->getChildren())
            if (child->getTag() == tag) return dynamic_cast<engine::SkeletonAnimation*>(child);
        return nullptr;
    }
    // Describes track 1 as the animation's name, with "*" added when it loops. An absent node and
    // an empty track both give "", so a test that cares about the difference must check the node
    // itself.
    static std::string playing(engine::SkeletonAnimation* animation) {
        const auto* entry = animation ? animation->getCurrent(1) : nullptr;
        return entry ? entry->getAnimationName() + (entry->getLoop() ? "*" : "") : "";
    }
};

TEST_F(SceneAnimationTest, StartAnimationsAppearWithTheBoardAndOnlyOnce) {
    CJigsawBoard* board = build();
    ASSERT_NE(board, nullptr);
    engine::Node* top = board->getTopNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(playing(skeletonTagged(top, 1)), "1*");
    EXPECT_EQ(playing(skeletonTagged(top, 2)), "animation*");
    // The start animation whose files are missing is an empty node; the completion one waits for the end.
    ASSERT_NE(skeletonTagged(top, 8), nullptr);
    EXPECT_FALSE(isJigsawSkelLoaded(skeletonTagged(top, 8)));
    EXPECT_EQ(skeletonTagged(top, 3), nullptr);
    const size_t children = top->getChildrenCount();
    // Asking again for kinds 7 and 10 must add no node, not even for "startbroken", whose first
    // attempt loaded nothing.
    board->checkGameStateSkel({7, 10});
    EXPECT_EQ(top->getChildrenCount(), children);
    EXPECT_EQ(board->getSkelCfgBySid(4).name, "scenelvl_pair");
    // An unknown id yields a record with an empty name rather than a failure.
    EXPECT_EQ(board->getSkelCfgBySid(99).name, "");
}

TEST_F(SceneAnimationTest, AGroupShowsItsAnimationOnceItHoldsTheConditionPieces) {
    CJigsawBoard* board = build();
    placeHome(1);
    placeHome(2);
    CPieceContainer* pair = groupOf(1);
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(groupOf(2), pair) << "pieces 1 and 2 should have merged";
    // True means that this call created something, so the join alone had not yet made the
    // animation.
    ASSERT_TRUE(pair->checkAddSkelAnis());
    engine::SkeletonAnimation* animation = skeletonTagged(pair->getSkelLayer(), 4);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(isJigsawSkelLoaded(animation));
    // "pair" sets no z-order of its own and gets that of the home tile of piece 1, its first
    // condition piece.
    EXPECT_EQ(animation->getLocalZOrder(), board->getBaseZorder(board->getPieceShouldPutVec(1)));
    EXPECT_FALSE(piece(1)->isVisible());
    EXPECT_FALSE(piece(2)->isVisible());
    // The record without condition pieces came with it, at z-order 0.
    engine::SkeletonAnimation* anywhere = skeletonTagged(pair->getSkelLayer(), 6);
    ASSERT_NE(anywhere, nullptr);
    EXPECT_EQ(anywhere->getLocalZOrder(), 0);
    // What remains needs pieces 7 and 8 or piece 20, and this group holds none of them.
    EXPECT_FALSE(pair->checkAddSkelAnis()) << "a record is created once";
}

TEST_F(SceneAnimationTest, ASkeletonThatDoesNotLoadNeitherCountsNorHidesItsPieces) {
    build();
    // Everything else is taken first by a group elsewhere.
    placeHome(1);
    placeHome(2);
    // Records are used up for the whole board, not per group. Without this step "anywhere", which
    // has no condition, would be created for the second group and make its check return true.
    ASSERT_TRUE(groupOf(1)->checkAddSkelAnis());
    placeHome(7);
    placeHome(8);
    CPieceContainer* group = groupOf(7);
    ASSERT_EQ(groupOf(8), group);
    // The group holds both condition pieces of "broken", so only the failed load can make this
    // false.
    EXPECT_FALSE(group->checkAddSkelAnis());
    EXPECT_TRUE(piece(7)->isVisible());
    EXPECT_TRUE(piece(8)->isVisible());
}

TEST_F(SceneAnimationTest, ASingleStillAnimationWaitsUntilItsPieceJoinsAnother) {
    build();
    placeHome(1);
    placeHome(2);
    ASSERT_TRUE(groupOf(1)->checkAddSkelAnis());  // takes the records without a single-piece rule
    placeHome(20);
    CPieceContainer* alone = groupOf(20);
    ASSERT_EQ(alone->pieceCount(), 1u);
    // Piece 20 alone already meets the condition of "lonely"; its single-piece rule is what holds
    // it back until piece 21 makes the group two pieces.
    EXPECT_FALSE(alone->checkAddSkelAnis());
    placeHome(21);
    CPieceContainer* joined = groupOf(20);
    ASSERT_EQ(joined->pieceCount(), 2u);
    EXPECT_TRUE(joined->checkAddSkelAnis());
    EXPECT_NE(skeletonTagged(joined->getSkelLayer(), 7), nullptr);
}

TEST_F(SceneAnimationTest, TheFinishedPictureFlashesAndTheEndAnimationsTakeItsPlace) {
    CJigsawBoard* board = build();
    // Nothing else starts the ending: the join that completes the 48 pieces sets off the flash and
    // the completion animation by itself.
    for (int id = 1; id <= 48; ++id)
        placeHome(id);
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    CPieceContainer* whole = board->getPieceContainerVec().front();
    EXPECT_EQ(whole->pieceCount(), 48u);
    EXPECT_EQ(playing(skeletonTagged(board->getTopNode(), 3)), "animation");
    // The whole picture is recognised as a sprite directly under the group at z-order -1.
    const auto pictureSprite = [&]() -> engine::Node* {
        for (engine::Node* child : whole->getChildren())
            if (child->getLocalZOrder() == -1 && dynamic_cast<engine::Sprite*>(child)) return child;
        return nullptr;
    };
    ASSERT_NE(pictureSprite(), nullptr) << "the whole picture shows while the pieces dissolve";
    frames(60);  // 1 s: the light has not come yet
    EXPECT_EQ(sceneLayer->overLayers, 1);
    EXPECT_EQ(skeletonTagged(whole->getSkelLayer(), 4), nullptr);
    frames(60);  // 2 s: the end check has run
    EXPECT_NE(skeletonTagged(whole->getSkelLayer(), 4), nullptr);
    EXPECT_EQ(pictureSprite(), nullptr) << "the scene animations show the picture now";
}

TEST_F(SceneAnimationTest, WithoutAnyLoadedGroupAnimationTheWholePictureStays) {
    // Only the broken record is left for the end check.
    readLevelFile(R"({"动画配置": [{"名字": "broken", "条件块序列": [1], "动画方式": 1},
                                {"名字": "also_broken", "动画方式": 1}]})");
    CJigsawBoard* board = build();
    for (int id = 1; id <= 48; ++id)
        placeHome(id);
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    CPieceContainer* whole = board->getPieceContainerVec().front();
    // Two seconds, the same span after which the previous test finds the end check done.
    frames(120);
    int pictures = 0;
    for (engine::Node* child : whole->getChildren())
        pictures += child->getLocalZOrder() == -1 && dynamic_cast<engine::Sprite*>(child) ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    for (CPiece* p : whole->getPieceVec())
        EXPECT_TRUE(p->isVisible()) << p->getPieceId();
}

TEST_F(SceneAnimationTest, ALevelWithoutRecordsGetsTheDefaultEndLight) {
    readLevelFile(R"({"动画配置": []})");
    CJigsawBoard* board = build();
    // An empty list is filled with one default record, whose id 1000 lies apart from the ids
    // counted from 1.
    ASSERT_EQ(board->getSceneSkelCfgs().size(), 1u);
    const sceneSkelCfg light = board->getSkelCfgBySid(1000);
    EXPECT_EQ(light.name, "zongguang");
    EXPECT_EQ(light.aniType, kSkelEndScene);
    EXPECT_EQ(light.condPieces, std::vector<int>{-1});
}

TEST_F(SceneAnimationTest, AMoveHomeAfterFortyEightMergesStillEndsAtTheFastestSpeed) {
    // The 108-piece grid has room for 48 merges.
    level.sizeType = 3;
    // The pieces must be cut again for the new size before the board is built from them.
    ASSERT_TRUE(dealSplitJigsawPieces(level, nullptr));
    readLevelFile(R"({"动画配置": [], "用那个尺寸": 3})");
    CJigsawBoard* board = build();
    ASSERT_EQ(board->getBoardSize().width * board->getBoardSize().height, 108);
    // The first piece has nothing to join, so 49 placements give 48 merges.
    for (int id = 1; id <= 49; ++id)
        placeHome(id);
    ASSERT_EQ(board->getMergedCnt(), 48);
    const engine::Vec2 far = board->getPieceShouldPutVec(108);
    placeApart(100, far);
    CPieceContainer* group = groupOf(100);
    ASSERT_NE(group, nullptr);
    const engine::Vec2 home = board->getPieceShouldPutVec(100);
    const engine::Vec2 target = board->getMapAssisant().positionAtAnchor(home, 8);
    const float distance = (target - group->getPosition()).length();
    // A long way keeps the travel time well above the allowance for pause and scheduling, so the
    // bounds below really measure speed.
    ASSERT_GT(distance, 300);
    int framesTaken = 0;
    bool done = false;
    board->movePCToArmTpos(group, home, [&] { done = true; });
    // The limit of 120 frames turns a move that never reports its end into a failed assertion
    // instead of an endless loop.
    while (!done && framesTaken < 120) {
        frames(1);
        ++framesTaken;
    }
    ASSERT_TRUE(done);
    const float seconds = framesTaken / 60.0f;
    // At 2000 points a second, plus a pause of at most 0.12 s and a frame or two of scheduling.
    EXPECT_GE(seconds, distance / 2000);
    // For a distance of 400 points the bounds are 0.2 s and 0.37 s, that is 12 to 22 frames.
    EXPECT_LE(seconds, distance / 2000 + 0.12f + 0.05f);
    EXPECT_EQ(groupOf(100)->getStatus(), PCStatusRest);
    EXPECT_EQ(groupOf(100)->getTpos(), home);
}

TEST_F(SceneAnimationTest, AFlashIdWithoutAPieceIsSkipped) {
    build();
    placeHome(1);
    placeHome(2);
    CPieceContainer* pair = groupOf(1);
    // No piece has the ids 999 or -3. They must neither stop the flash nor keep the end check from
    // creating the animation of "pair".
    pair->playOverFlashAni({999, 1, 2, -3});
    frames(130);
    EXPECT_NE(skeletonTagged(pair->getSkelLayer(), 4), nullptr) << "the end check still ran";
}

TEST_F(SceneAnimationTest, TheOrderedFlashLiftsThePiecesByTheirWaveOrWaitsWithoutAnOrderFile) {
    readLevelFile(R"({"动画配置": []})");
    CJigsawBoard* board = build();
    placeHome(1);
    placeHome(2);
    CPieceContainer* pair = groupOf(1);
    const engine::Vec2 rest = piece(1)->getPosition();
    const auto pictures = [&] {
        int count = 0;
        for (engine::Node* child : pair->getChildren())
            count += child->getLocalZOrder() == -1 && dynamic_cast<engine::Sprite*>(child) ? 1 : 0;
        return count;
    };
    board->playOverFlashAni(pair, {});
    EXPECT_EQ(sceneLayer->completionAnimations, 1);
    frames(30);
    EXPECT_EQ(piece(1)->getPosition(), rest) << "no order file: nothing moves";
    frames(60);  // past 1.467 s
    EXPECT_EQ(pictures(), 1);

    // With the order file piece 1 is in wave 3: it rises 36 points and comes back after 2.9 s.
    std::string data;
    // The data runs row by row, 6 columns wide, so index 42 is 7 * 6 + 0. That cell belongs to
    // piece 1, which puts the first ids in the last row.
    for (int i = 0; i < 48; ++i)
        data += std::string(i ? "," : "") + (i == 42 ? "3" : "1");  // row 7, column 0
    std::ofstream(tembril::test::dataDir() + "end_order_48.json")
        << R"({"layers": [{"type": "tilelayer", "data": [)" << data << "]}]}";
    // The order file is looked for at each flash: the earlier call without one does not keep this
    // call from using it.
    board->playOverFlashAni(pair, {});
    frames(30);
    EXPECT_NEAR(piece(1)->getPosition().y, rest.y + 36, 0.01f);
    frames(180);  // 3.5 s
    EXPECT_EQ(piece(1)->getPosition(), rest);
    // Each flash adds its own whole picture, and the one from the first flash is still there.
    EXPECT_EQ(pictures(), 2);
}

TEST_F(SceneAnimationTest, TheFlashOrderSpreadsFromTheLastJoinOverEveryPieceOnce) {
    CJigsawBoard* board = build();
    const std::string grid = board->getMapAssisant().valueGridText();
    const engine::Vec2 start = board->getPieceShouldPutVec(20);
    // No piece has been placed yet, so the order comes from the grid itself and not from the
    // groups on the board.
    const std::vector<int> order = board->getLastPutRadiusPieceIds(nullptr, start);
    ASSERT_EQ(order.size(), 48u);
    EXPECT_EQ(order.front(), 20);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // With the size known to be 48, matching the sorted list against 1 to 48 rules out both gaps
    // and repeats.
    for (int id = 1; id <= 48; ++id)
        EXPECT_EQ(sorted[size_t(id - 1)], id);
    // Breadth first: the four neighbours of the start come right after it.
    std::vector<int> next(order.begin() + 1, order.begin() + 5);
    std::sort(next.begin(), next.end());
    // In rows of 6 the neighbours of 20 are 20 - 6, 20 - 1, 20 + 1 and 20 + 6. They are sorted
    // first because their order among themselves is left open.
    EXPECT_EQ(next, (std::vector<int>{14, 19, 21, 26}));
    EXPECT_EQ(board->getMapAssisant().valueGridText(), grid) << "the value grid is given back";
}

TEST_F(SceneAnimationTest, TheGroupEndSceneCreatesItsKindOnceAndOnlyInPlay) {
    copySkeleton("scenelvl_ending");
    // In this new list "ending" comes first, so its id and tag are 1.
    readLevelFile(R"({"动画配置": [{"名字": "ending", "动画方式": 11}, {"名字": "start", "动画方式": 7}]})");
    build();
    placeHome(1);
    CPieceContainer* group = groupOf(1);
    group->playGameEndScene();
    engine::SkeletonAnimation* ending = skeletonTagged(group->getEndSceneLayer(), 1);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->getLocalZOrder(), 10000);
    EXPECT_EQ(playing(ending), "1");
    const size_t children = group->getEndSceneLayer()->getChildrenCount();
    group->playGameEndScene();
    EXPECT_EQ(group->getEndSceneLayer()->getChildrenCount(), children);
    // One entry after two calls: the repeat added nothing, and the "start" record is not counted
    // here.
    EXPECT_EQ(group->getSkelVec().size(), 1u);
}

}  // namespace
