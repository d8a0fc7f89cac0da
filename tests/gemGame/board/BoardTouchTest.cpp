// The board's touches through the engine's dispatcher: a drag moves one block within its span and commits it;
// the highlight and ghost never outlive the finger; a second finger cannot take the block; sprites rest on
// their cells after drags made during turns.
#include <random>

#include "BoardStage.h"
#include "engine/widgets/Scale9Sprite.h"
#include "gemGame/board/WXSprite.h"

namespace tembril::test {
namespace {

class BoardTouchTest : public BoardStage {};

// Row 0: a width-2 block in columns 0..1, a width-1 block in column 6; row 1: a width-1 block over column 0.
const std::vector<Block> kLayout = {{1, 0, 0, 2}, {3, 6, 0, 1}, {4, 0, 1, 1}};

TEST_F(BoardTouchTest, ADragCommitsTheBlockToTheColumnUnderTheFinger) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    CellRef* block = gameEngine->getCellRef(6, 0);
    ASSERT_NE(block, nullptr);
    down(0, cellPoint(6, 0));
    frames(1);
    EXPECT_EQ(board->getTouchedSprite(), block->sprite);
    EXPECT_TRUE(board->spMask->isVisible());
    EXPECT_TRUE(board->shadow->isVisible());
    EXPECT_FLOAT_EQ(board->spMask->getPreferredSize().width, 68);
    for (float col : {5.6f, 5.0f, 4.4f, 3.9f}) {
        move(0, cellPoint(col, 0));
        frames(1);
    }
    // The highlight marks the column the block would snap to; the ghost stays where the drag began.
    EXPECT_FLOAT_EQ(board->spMask->getPositionX(), board->boardOrigin.x + 68 * 4.5f);
    EXPECT_FLOAT_EQ(board->shadow->getPositionX(), board->boardOrigin.x + 68 * 6.5f);
    up(0, cellPoint(4, 0));
    frames(1);
    EXPECT_FALSE(dragShown());
    EXPECT_EQ(board->getTouchedSprite(), nullptr);
    EXPECT_EQ(gameEngine->getCellRef(4, 0), block);
    EXPECT_EQ(gameEngine->getCellRef(6, 0), nullptr);
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

TEST_F(BoardTouchTest, ADragStopsAtTheNextBlock) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    CellRef* block = gameEngine->getCellRef(6, 0);
    drag(0, 6, 0, 0);
    EXPECT_EQ(gameEngine->getCellRef(2, 0), block);
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

TEST_F(BoardTouchTest, TouchesOutsideABlockAreClaimedButMoveNothing) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    drag(0, 4, 0, 2);
    EXPECT_FALSE(dragShown());
    EXPECT_TRUE(gameEngine->isIdle());
    // Less than a cell left of the board truncates to column 0: the width-2 block there is picked.
    down(0, cellPoint(-0.4f, 0));
    frames(1);
    EXPECT_EQ(board->getTouchedSprite(), gameEngine->getCellRef(0, 0)->sprite);
    up(0, cellPoint(-0.4f, 0));
}

TEST_F(BoardTouchTest, LiftingAFingerWhenTouchesAreNoLongerAllowedClearsTheDrag) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    CellRef* block = gameEngine->getCellRef(6, 0);
    const float home = block->sprite->getPositionX();
    down(0, cellPoint(6, 0));
    frames(1);
    move(0, cellPoint(5.4f, 0));
    frames(1);
    // The game ends under the finger: touches are no longer allowed.
    gameEngine->willShowGameOver();
    ASSERT_FALSE(gameEngine->canTouch());
    up(0, cellPoint(5.4f, 0));
    frames(1);
    EXPECT_FALSE(dragShown());
    EXPECT_EQ(board->getTouchedSprite(), nullptr);
    EXPECT_FLOAT_EQ(block->sprite->getPositionX(), home);
    // Not claimed while touches are not allowed.
    down(1, cellPoint(0, 0));
    frames(1);
    EXPECT_EQ(board->getTouchedSprite(), nullptr);
}

TEST_F(BoardTouchTest, ASecondFingerCannotTakeTheBlockOfARunningDrag) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    CellRef* first = gameEngine->getCellRef(6, 0);
    down(0, cellPoint(6, 0));
    frames(1);
    move(0, cellPoint(5.5f, 0));
    frames(1);
    down(1, cellPoint(0, 1));
    frames(1);
    move(1, cellPoint(3, 1));
    frames(1);
    EXPECT_EQ(gameEngine->touchedRef(), first);
    EXPECT_EQ(board->getTouchedSprite(), first->sprite);
    up(1, cellPoint(3, 1));
    frames(1);
    EXPECT_TRUE(dragShown()) << "the other finger's lift ended the drag";
    move(0, cellPoint(4, 0));
    frames(1);
    up(0, cellPoint(4, 0));
    frames(1);
    EXPECT_EQ(gameEngine->getCellRef(4, 0), first);
    EXPECT_EQ(gameEngine->getCellRef(0, 1)->x, 0);
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

TEST_F(BoardTouchTest, AFingerThatHitNothingDoesNotEndTheDragOfTheNext) {
    ASSERT_NE(openBoard(kLayout), nullptr);
    down(0, cellPoint(4, 5));  // claimed, no block
    frames(1);
    CellRef* block = gameEngine->getCellRef(6, 0);
    down(1, cellPoint(6, 0));
    frames(1);
    EXPECT_EQ(board->getTouchedSprite(), block->sprite);
    up(0, cellPoint(4, 5));
    frames(1);
    EXPECT_TRUE(dragShown());
    move(1, cellPoint(4.8f, 0));
    frames(1);
    up(1, cellPoint(4.8f, 0));
    frames(1);
    EXPECT_EQ(gameEngine->getCellRef(5, 0), block);
}

// A block grabbed while it still glides down after a clear, and dropped on another column before the glide
// ends: the glide ends on the new column.
TEST_F(BoardTouchTest, ABlockDroppedDuringItsFallEndsTheFallOnItsNewColumn) {
    ASSERT_NE(openBoard({{1, 0, 0, 4}, {2, 4, 0, 3}, {3, 0, 1, 2}, {4, 6, 1, 1}}), nullptr);
    CellRef* faller = gameEngine->getCellRef(0, 1);
    drag(0, 6, 1, 7);  // fills row 0, which clears; the width-2 block then falls
    auto* sprite = dynamic_cast<WXSprite*>(faller->sprite);
    ASSERT_NE(sprite, nullptr);
    int waited = 0;
    while (!(sprite->isMoving() && int(faller->y) == 0) && waited++ < 120)
        frames(1);
    ASSERT_TRUE(sprite->isMoving()) << "the block never fell";
    down(0, cellPoint(0.5f, 0));  // the model's row: the block has already landed there
    move(0, cellPoint(1.5f, 0));
    move(0, cellPoint(3.4f, 0));
    up(0, cellPoint(3.4f, 0));
    EXPECT_TRUE(sprite->isMoving()) << "the drop came too late to test a fall in progress";
    EXPECT_EQ(gameEngine->getCellRef(3, 0), faller);
    for (int i = 0; i < 30 && sprite->isMoving(); ++i)
        frames(1);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), board->blockPosition(faller).x);
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

// A held block that its row's clear takes: the drag ends on screen at once, and the lift commits nothing.
TEST_F(BoardTouchTest, AHeldBlockThatAClearTakesEndsItsDrag) {
    ASSERT_NE(openBoard({{1, 0, 0, 4}, {2, 4, 0, 3}, {4, 6, 1, 1}}), nullptr);
    drag(0, 6, 1, 7);  // fills row 0, which clears 0.3 s later
    CellRef* held = gameEngine->getCellRef(0, 0);
    down(1, cellPoint(1, 0));
    frames(1);
    ASSERT_EQ(board->getTouchedSprite(), held->sprite);
    play(0.5f);
    EXPECT_FALSE(dragShown());
    EXPECT_EQ(board->getTouchedSprite(), nullptr);
    EXPECT_EQ(gameEngine->touchedRef(), nullptr);
    move(1, cellPoint(3, 0));
    up(1, cellPoint(3, 0));
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

// Drags during turns, at random moments, to random columns: whatever fell or cleared meanwhile, every block
// ends on its own cells and its sprite and shadow come to rest there.
TEST_F(BoardTouchTest, SpritesComeToRestOnTheirCellsAfterDragsDuringTurns) {
    ASSERT_NE(openBoard({}), nullptr);
    std::mt19937 random(7);
    for (int move = 0; move < 40 && !gameEngine->isGameOver(); ++move) {
        std::vector<CellRef*> blocks;
        gameEngine->getAllRefs(blocks, true, 0);
        if (blocks.empty()) break;
        CellRef* block = blocks[random() % blocks.size()];
        const int col = int(block->x);
        const int row = int(block->y);
        const int to = int(random() % GameEngine::kColumns);
        down(0, cellPoint(col, row));
        const int frameCount = 1 + int(random() % 30);
        for (int i = 1; i <= frameCount; ++i) {
            frames(1);
            this->move(0, cellPoint(col + (to - col) * float(i) / frameCount, row));
        }
        up(0, cellPoint(to, row));
        frames(int(random() % 20));  // the next drag may start during this turn
        if (move % 5 == 4) {
            ASSERT_TRUE(settle());
            ASSERT_NO_FATAL_FAILURE(expectSpritesOnCells());
        }
    }
    ASSERT_TRUE(settle());
    expectSpritesOnCells();
}

}  // namespace
}  // namespace tembril::test
