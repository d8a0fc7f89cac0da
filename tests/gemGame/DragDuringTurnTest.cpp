// Blocks grabbed while a turn runs: a commit stays inside the present free span, and a removed block's drag ends.
#include "RulesStage.h"

namespace tembril::test {

namespace {
void saveBoard(GameData* data, std::vector<std::vector<int>> blocks) {
    data->setInTutorial(false);
    data->savedBlocks = std::move(blocks);
    data->nextLine = {1, 0, 0, 0, 0, 0, 0, 0};
}
}  // namespace

TEST_F(RulesStage, ACommitDuringATurnIsClampedToTheBlocksPresentSpan) {
    // Row 0: B at 0-1 and A at 6-7; a 2-wide block floats over columns 2-3.
    saveBoard(data, {{1, 0, 0, 2}, {2, 6, 0, 2}, {3, 2, 2, 2}});
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    CellRef* a = rules->getCellRef(6, 0);
    CellRef* b = rules->getCellRef(0, 0);
    drag(a, 4);  // starts the turn; its gravity comes next frame
    ASSERT_EQ(rules->onTouchBegin(0, 0), b);
    frames(2);  // the floating block lands in columns 2-3, inside B's range as it was at the touch
    ASSERT_NE(rules->getCellRef(2, 0), nullptr);
    ASSERT_NE(rules->getCellRef(2, 0), b);
    rules->onTouchMoved(2.0f * RecordingBoard::kCell);
    rules->onTouchEnd();
    EXPECT_EQ(static_cast<int>(b->x), 0);
    EXPECT_FLOAT_EQ(b->getXPosition(), rules->restoreXPosForRef(b));
    ASSERT_TRUE(settle());
    expectSoundBoard();
}

TEST_F(RulesStage, ABlockRemovedWhileHeldEndsItsDragWithoutACommit) {
    // Row 0: a 4 and a 2, columns 6-7 empty; row 1: a 2 over the 2. Sliding that one right fills row 0.
    saveBoard(data, {{1, 0, 0, 4}, {2, 4, 0, 2}, {3, 4, 1, 2}});
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    CellRef* four = rules->getCellRef(0, 0);
    drag(rules->getCellRef(4, 1), 6);
    ASSERT_EQ(rules->onTouchBegin(0, 0), four);
    for (int i = 0; i < 40 && rules->touchedRef(); ++i)
        frames(1);
    EXPECT_EQ(rules->touchedRef(), nullptr) << "the clear took the held block";
    rules->onTouchMoved(RecordingBoard::kCell);
    EXPECT_FALSE(rules->onTouchEnd());
    // Counted before later turns can recycle the record for a new block.
    EXPECT_EQ(std::count(board->removed.begin(), board->removed.end(), four), 1);
    ASSERT_TRUE(settle());
    expectSoundBoard();
    EXPECT_GT(rules->score1(), 0);
}

TEST_F(RulesStage, NoIdleHintIsShownDuringADrag) {
    // Row 0: blocks on 0..6 with a 2 on 5-6; a 1 over column 5: sliding the 2 right is a hint.
    saveBoard(data, {{1, 0, 0, 3}, {2, 3, 0, 2}, {3, 5, 0, 2}, {4, 5, 1, 1}});
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_NE(rules->onTouchBegin(0, 0), nullptr);
    frames(60 * 12);
    EXPECT_EQ(board->hint, nullptr);
    rules->onTouchEnd();
    frames(60 * 11);
    EXPECT_EQ(board->hint, rules->getCellRef(5, 0));
    EXPECT_EQ(board->hintColumn, 6);
}

}  // namespace tembril::test
