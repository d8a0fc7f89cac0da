// The authoring modes: the editor adds the level's scene animations one by one onto the faded picture and reads
// tiles by tapping; the action test lets the action sprites be dragged, the first created winning an overlap.
#include <gtest/gtest.h>

#include <string>

#include "SceneBoardStage.h"
#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/board/JigsawSceneSkel.h"

namespace {

using tembril::test::SceneBoardStage;

// Editor mode goes on after the base stage is up and before a test calls build(), so the board
// starts in JigsawModeEditor unless a test turns the flag off again. Since the editor never claims
// a touch, the tests read what a tap did from the status label and from the preview node.
class BoardEditorTest : public SceneBoardStage {
protected:
    void SetUp() override {
        SceneBoardStage::SetUp();
        CbCfg::instance()->editorMode = true;
    }

    /// A touch at a point of the board's game layer.
    engine::RefPtr<engine::Touch> touchAt(const engine::Vec2& inLayer) {
        // A touch carries view coordinates, so the layer point passes through world space first.
        // The result fits the layer's position at the time of the call; it has to be worked out
        // again for each new point.
        const engine::Vec2 world = jigsaw->getGameLayer()->convertToWorldSpace(inLayer);
        const engine::Vec2 inView = director->convertToUI(world);
        auto finger = engine::makeRef<engine::Touch>();
        finger->setTouchInfo(0, inView.x, inView.y);
        return finger;
    }
    void tapTile(const engine::Vec2& tile) {
        EXPECT_FALSE(jigsaw->onTouchBegan(touchAt(jigsaw->getMapAssisant().positionAtAnchor(tile, 8)).get()))
            << "the editor claims no touch";
    }
    // The point lies far left of and below the layer's origin, so no tile of the map is under it.
    void tapOutside() { EXPECT_FALSE(jigsaw->onTouchBegan(touchAt(engine::Vec2(-500, -500)).get())); }
    std::string status() const { return sceneLayer->status->getString(); }
    // The preview holder has no name to look up, so it is found by its form: the first child of
    // the game layer, other than the top node, whose own first child is a skeleton animation. The
    // child count is tested before at(0) is read. Null means that nothing has been added yet.
    engine::Node* preview() const {
        for (engine::Node* child : jigsaw->getGameLayer()->getChildren())
            if (child != jigsaw->getTopNode() && child->getChildrenCount() > 0 &&
                dynamic_cast<engine::SkeletonAnimation*>(child->getChildren().at(0)))
                return child;
        return nullptr;
    }
};

// build() already adds the first record, so the label names scenelvl_one before any tap. Each tap
// inside the map then adds one more, and the tap after the last record only changes the text.
TEST_F(BoardEditorTest, TapsInAddModeAddTheRecordsOneByOne) {
    copySkeleton("scenelvl_one");
    copySkeleton("scenelvl_two");
    readLevelFile(R"({"动画配置": [{"名字": "one", "动画方式": 0, "条件块序列": [3]},
                                {"名字": "two", "动画方式": 8, "层级o": 4}]})");
    CJigsawBoard* board = build();
    ASSERT_EQ(board->getMode(), JigsawModeEditor);
    EXPECT_TRUE(board->getSceneSkelCfgs().empty()) << "no state animations in the editor";
    EXPECT_EQ(status(), "添加模式: scenelvl_one");
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->getChildrenCount(), 1u);
    tapTile(engine::Vec2(2, 3));
    EXPECT_EQ(status(), "添加模式: scenelvl_two");
    EXPECT_EQ(preview()->getChildrenCount(), 2u);
    // The 4 given as 层级o in the second record becomes the z-order of its animation within the
    // holder.
    EXPECT_EQ(preview()->getChildren().at(1)->getLocalZOrder(), 4);
    tapTile(engine::Vec2(2, 3));
    EXPECT_EQ(status(), "全部添加了!");
    // Outside the map the add mode toggles: off shows the coordinates, on again says so.
    tapOutside();
    // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(status().rfind("取坐标模式: ", 0), 0u) << status();
    tapTile(engine::Vec2(2, 3));
    EXPECT_EQ(status(), "取坐标模式: (2,3) => " + std::to_string(board->getPieceIdFromVec(engine::Vec2(2, 3))) + " ");
    tapOutside();
    EXPECT_EQ(status(), "添加模式");
}

// With no records, editorSceneSkelPlus() returns false and leaves the label alone; it is the tap
// that writes the closing text.
TEST_F(BoardEditorTest, ALevelWithoutRecordsKeepsTheLayoutTextUntilTapped) {
    readLevelFile(R"({"动画配置": []})");
    CJigsawBoard* board = build();
    EXPECT_FALSE(board->editorSceneSkelPlus());
    EXPECT_EQ(status(), "layout");
    tapTile(engine::Vec2(0, 0));
    EXPECT_EQ(status(), "全部添加了!");
}

// With editorSkelPlus off the entries come from level.skelAniNames. The part after the bar names
// the animation, so "plain|2" plays "2", while "plain" alone plays "1". build() adds the first
// entry, the first call adds the second, and the next call finds none left and returns false.
TEST_F(BoardEditorTest, PlainEntriesPlayTheNamedAnimationLooped) {
    CbCfg::instance()->editorSkelPlus = false;
    copySkeleton("plain");
    level.skelAniNames = {"plain|2", "plain"};
    CJigsawBoard* board = build();
    ASSERT_NE(preview(), nullptr);
    auto* first = dynamic_cast<engine::SkeletonAnimation*>(preview()->getChildren().at(0));
    ASSERT_NE(first, nullptr);
    // The animation runs on track 1, and the track entry is checked for null before its name and
    // loop flag are read.
    ASSERT_NE(first->getCurrent(1), nullptr);
    EXPECT_EQ(first->getCurrent(1)->getAnimationName(), "2");
    EXPECT_TRUE(first->getCurrent(1)->getLoop());
    EXPECT_EQ(status(), "添加模式: plain");
    ASSERT_TRUE(board->editorSceneSkelPlus());
    auto* second = dynamic_cast<engine::SkeletonAnimation*>(preview()->getChildren().at(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCurrent(1)->getAnimationName(), "1");
    EXPECT_FALSE(board->editorSceneSkelPlus());
}

// The add, the toggle and the direct call each run here without a label to write to. build() has
// used up the single record, so the last call returns false.
TEST_F(BoardEditorTest, AMissingStatusLabelIsSkipped) {
    sceneLayer->withStatus = false;
    copySkeleton("scenelvl_one");
    readLevelFile(R"({"动画配置": [{"名字": "one", "动画方式": 0}]})");
    CJigsawBoard* board = build();
    tapTile(engine::Vec2(1, 1));
    tapOutside();
    EXPECT_FALSE(board->editorSceneSkelPlus());
}

TEST_F(BoardEditorTest, TheActionTestDragsTheFirstCreatedOfTwoOverlappingSprites) {
    CbCfg::instance()->editorMode = false;
    // Two of the fifteen frames exist: the two "27_34" ones lie 281 points apart; make them overlap by size.
    writePicture("scene4_action_27_34_bg.png", 40, 600);
    // Both pictures have to exist before build(), because the board looks up its action sprites
    // while it is being set up.
    writePicture("scene4_action_27_34_qian.png", 40, 600);
    CJigsawBoard* board = build(JigsawModeEditorActionTest);
    ASSERT_EQ(board->getMode(), JigsawModeEditorActionTest);
    engine::Node* layer = board->getGameLayer();
    engine::Node* back = layer->getChildByName("scene4_action_27_34_bg.png");
    engine::Node* front = layer->getChildByName("scene4_action_27_34_qian.png");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    const engine::Vec2 start = back->getPosition();
    // Both sprites cover this point, so the touch has to choose one of them.
    const engine::Vec2 overlap(300, 500);
    auto finger = touchAt(overlap);
    ASSERT_TRUE(board->onTouchBegan(finger.get()));
    // The drag is 30 points to the right in the layer, converted anew because the finger only
    // takes view coordinates.
    const engine::Vec2 inView = director->convertToUI(layer->convertToWorldSpace(overlap + engine::Vec2(30, 0)));
    finger->setTouchInfo(0, inView.x, inView.y);
    board->onTouchMoved(finger.get());
    board->onTouchEnded(finger.get());
    EXPECT_GT(back->getPosition().x, start.x) << "the sprite created first moved";
    EXPECT_EQ(front->getPosition(), engine::Vec2(299.58f, 361.23f));
    // A touch on no sprite is not claimed, and a move without a touched sprite moves nothing.
    auto stray = touchAt(engine::Vec2(-400, -400));
    EXPECT_FALSE(board->onTouchBegan(stray.get()));
    // This position is the baseline after the first drag. onTouchEnded must have let go of the
    // sprite, or the stray move would carry it further.
    const engine::Vec2 moved = back->getPosition();
    board->onTouchMoved(stray.get());
    board->onTouchEnded(stray.get());
    EXPECT_EQ(back->getPosition(), moved);
}

}  // namespace
