// The board's guidance: the idle hint's frame, nudge and arrow, no hint during a drag, the tutorial's mask, hand
// and frames, and the frame around the rows a revive clears.
#include <algorithm>

#include "SceneStage.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Scale9Sprite.h"
#include "gemGame/board/WXSprite.h"

namespace tembril::test {
namespace {

// Opens the real game screen and checks where the board places its guidance, measured in cells of
// 68 units. Each test starts with openGame, which also points board and gameEngine at the new
// scene, so neither can be used before it. The hint and revive tests call the board's own show
// methods, while the tutorial test sets the tutorial flag first and lets the game raise its
// overlays itself. Timed effects are checked by playing the scene forward and reading the same
// nodes again.
class OverlaysTest : public SceneStage {};

// A width-2 block in columns 5..6 of row 3, resting on a full-width stack.
const std::vector<Block> kHintLayout = {{1, 0, 0, 4}, {2, 4, 0, 4}, {1, 0, 1, 4}, {2, 4, 1, 4},
                                        {3, 0, 2, 4}, {4, 4, 2, 4}, {5, 5, 3, 2}};

TEST_F(OverlaysTest, AHintFramesTheTargetNudgesTheBlockAndPointsTheWay) {
    ASSERT_NE(openGame(kHintLayout), nullptr);
    CellRef* block = gameEngine->getCellRef(5, 3);
    ASSERT_NE(block, nullptr);
    board->showTips(block, 2);
    ASSERT_NE(board->hintFrame, nullptr);
    EXPECT_TRUE(board->hintFrame->isVisible());
    // The frame is centred on the place the block should go, not on the block: target column 2
    // plus half of width 2 gives 3 cells across, and row 3 plus half a cell gives 3.5 up.
    EXPECT_FLOAT_EQ(board->hintFrame->getPositionX(), board->boardOrigin.x + 68 * 3);
    EXPECT_FLOAT_EQ(board->hintFrame->getPositionY(), board->boardOrigin.y + 68 * 3.5f);
    EXPECT_FLOAT_EQ(board->hintFrame->getContentSize().width, 136);
    engine::Node* arrow = block->sprite->getChildByTag(WXGameBoard::kHintArrowTag);
    ASSERT_NE(arrow, nullptr);
    // Target column 2 lies left of the block's column 5, so the arrow is mirrored.
    EXPECT_FLOAT_EQ(arrow->getScaleX(), -1);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 34);
    ASSERT_NE(block->sprite->getChildByTag(WXGameBoard::kHintGlowTag), nullptr);
    // Taken before any frame is played: the nudge must carry the sprite left of this point, and
    // hideTips must bring it back exactly here.
    const float rest = block->sprite->getPositionX();
    play(0.1f);
    EXPECT_LT(block->sprite->getPositionX(), rest);

    board->hideTips();
    EXPECT_EQ(board->getHintRef(), nullptr);
    EXPECT_FALSE(board->hintFrame->isVisible());
    EXPECT_EQ(block->sprite->getChildByTag(WXGameBoard::kHintArrowTag), nullptr);
    EXPECT_FLOAT_EQ(block->sprite->getPositionX(), rest);
    board->showTips(nullptr, 1);
    EXPECT_FALSE(board->hintFrame->isVisible());
}

TEST_F(OverlaysTest, NoHintIsShownWhileABlockIsHeld) {
    ASSERT_NE(openGame(kHintLayout), nullptr);
    CellRef* block = gameEngine->getCellRef(5, 3);
    down(0, cellPoint(5, 3));
    frames(1);
    // The press must have taken hold by now, or the missing hint below would say nothing about a
    // held block.
    ASSERT_NE(gameEngine->touchedRef(), nullptr);
    board->showTips(block, 2);
    EXPECT_EQ(board->getHintRef(), nullptr);
    EXPECT_EQ(block->sprite->getChildByTag(WXGameBoard::kHintArrowTag), nullptr);
    up(0, cellPoint(5, 3));
    frames(1);
}

TEST_F(OverlaysTest, TheFirstTutorialStepMasksAllButTheLowRowsAndMarksTheTarget) {
    data->setInTutorial(true);
    ASSERT_NE(openGame({}), nullptr);
    play(1);
    CellRef* block = board->getTutorialRef();
    ASSERT_NE(block, nullptr);
    const GameEngine::TutorialStep step = gameEngine->getCurStepTutorialClip();
    // The cast gives null for a missing mask and for a node of another type, so the next assertion
    // covers both.
    auto* mask = dynamic_cast<engine::ClippingNode*>(board->tutorialMask);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isInverted());
    EXPECT_EQ(mask->getParent(), static_cast<engine::Node*>(gameView.get()));
    ASSERT_NE(board->tutorialHand, nullptr);
    ASSERT_NE(board->landingFrame, nullptr);
    const float width = static_cast<float>(block->width);
    EXPECT_FLOAT_EQ(board->landingFrame->getPositionX(), board->boardOrigin.x + 68 * (step.column + width / 2));
    // The landing row is one below the block's: for a block in row 1 the centre is at 0.5 cells,
    // the middle of row 0.
    EXPECT_FLOAT_EQ(board->landingFrame->getPositionY(), board->boardOrigin.y + 68 * (block->y - 0.5f));
    ASSERT_NE(board->tutorialFrame, nullptr);
    EXPECT_FLOAT_EQ(board->tutorialFrame->getContentSize().width, 68 * width + 139);
    // The hand travels along the block's row, in the scene's space, between the block and its target.
    EXPECT_FLOAT_EQ(board->tutorialHand->getPositionY(), board->getViewOrigin().y + 68 * (block->y + 0.5f));
    const float from = board->getViewOrigin().x + 68 * (block->x + width / 2);
    const float to = board->getViewOrigin().x + 68 * (step.column + width / 2);
    // The hand is somewhere along its way at this moment, so a range is checked; min and max allow
    // for a target on either side.
    EXPECT_GE(board->tutorialHand->getPositionX(), std::min(from, to));
    EXPECT_LE(board->tutorialHand->getPositionX(), std::max(from, to));

    // The right drop completes the step: mask and hand go, the frame follows the block.
    drag(0, static_cast<int>(block->x), static_cast<int>(block->y), step.column);
    EXPECT_EQ(board->tutorialMask, nullptr);
    EXPECT_EQ(board->tutorialHand, nullptr);
}

TEST_F(OverlaysTest, TheReviveFrameSurroundsItsRowsAndHidesAfterItsFlash) {
    ASSERT_NE(openGame(kHintLayout), nullptr);
    board->lineRemoveTips(4, 2);
    engine::Scale9Sprite* frame = board->reviveFrame;
    ASSERT_NE(frame, nullptr);
    // All 8 columns plus the same 139 as the tutorial frame: 8 * 68 + 139 = 683. Two rows give 2 *
    // 68 + 139 = 275.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 683);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 275);
    // Rows 4 and 5 reach from 4 to 6 cells up, so their centre is at 5.
    EXPECT_FLOAT_EQ(frame->getPositionY(), board->getViewOrigin().y + 68 * 5);
    EXPECT_TRUE(frame->isVisible());
    play(0.9f);
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
}  // namespace tembril::test
