// The board model, scores, level and stage, hints, restore and restart, driven without drawing.
#include <random>

#include "RulesStage.h"
#include "engine/core/Clock.h"

namespace tembril::test {

namespace {
// With no saved blocks, startNewGame deals a fresh board instead of restoring one. Tests that want
// a restore fill savedBlocks after this call.
void leaveTutorial(GameData* data) {
    data->setInTutorial(false);
    data->savedBlocks.clear();
}
}  // namespace

TEST_F(RulesStage, BoardQueriesAndRecordCache) {
    GameEngine* rules = makeEngine();
    // The grid is 8 columns by 10 rows; each of these three cells lies one step outside it and
    // must give null.
    EXPECT_EQ(rules->getCellRef(8, 0), nullptr);
    EXPECT_EQ(rules->getCellRef(-1, 3), nullptr);
    EXPECT_EQ(rules->getCellRef(0, 10), nullptr);
    EXPECT_EQ(rules->countHeight(), 0);

    CellRef* a = rules->creatCellRef();
    CellRef* b = rules->creatCellRef();
    rules->pushCacheRef(a);
    rules->pushCacheRef(b);
    // The cache hands records back in the order they were pushed, and a new record is made only
    // once it is empty.
    EXPECT_EQ(rules->creatCellRef(), a);
    EXPECT_EQ(rules->creatCellRef(), b);
    CellRef* fresh = rules->creatCellRef();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);

    // The record's own fields and the grid cells are set separately, so both must be given the
    // same position and width.
    a->width = 2, a->x = 0, a->y = 0;
    rules->fillCellRefs(a, 0, 0, 2);
    b->width = 1, b->x = 3, b->y = 7;
    rules->fillCellRefs(b, 3, 7, 1);
    fresh->width = 4, fresh->x = 4, fresh->y = 8;
    rules->fillCellRefs(fresh, 4, 8, 4);
    EXPECT_EQ(rules->checkGameStat(), 1) << "row 8 wins over row 7";
    // The height is the highest occupied row plus one, whatever gaps lie below: a block in row 8
    // gives 9.
    EXPECT_EQ(rules->countHeight(), 9);
    std::vector<std::vector<CellRef*>> rows;
    rules->getGameOverRefs(rows);
    // The rows come from the top down, so index 1 is row 8 and index 9 is row 0. A wide block is
    // listed once, not once for each cell.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[1], std::vector<CellRef*>{fresh});
    EXPECT_EQ(rows[9], std::vector<CellRef*>{a});
    std::vector<CellRef*> all;
    rules->getAllRefs(all, false, 0);
    EXPECT_EQ(all, (std::vector<CellRef*>{a, fresh})) << "singles left out";
    // The engine frees every record it made, on the board or not, when it goes.
}

// The score is the first argument times a factor chosen by the second: 0 gives 0, 1 gives 1 and 14
// gives 55, so 3 blocks earn 165 there. At 15 the factor drops back to 1 and the same 3 earn only
// 3.
TEST_F(RulesStage, ScoreFormulasKeepTheirOddities) {
    GameEngine* rules = makeEngine();
    EXPECT_EQ(rules->willGotScore1(2, 0), 0);
    EXPECT_EQ(rules->willGotScore1(2, 1), 2);
    EXPECT_EQ(rules->willGotScore1(3, 14), 3 * 55);
    EXPECT_EQ(rules->willGotScore1(3, 15), 3) << "past the table the factor is 1";
}

TEST_F(RulesStage, LevelAndStageFollowARestoredGame) {
    // Restored scores and moves come back at the level and stage they earn, with the limits brought up to date.
    struct Case {
        int score2, moves, level, stage;
    };
    // The pairs sit on both sides of each limit: score 40 stays at level 1 and 41 reaches 2, 160
    // stays at 2 and 161 reaches 3; 60 moves stay in stage 1 and 61 enter stage 2. Score and moves
    // act independently, as 41 with 60 moves shows.
    const Case cases[] = {{40, 1, 1, 1},  {41, 1, 2, 1}, {160, 1, 2, 1}, {161, 1, 3, 1},
                          {41, 60, 2, 1}, {0, 61, 1, 2}, {0, 351, 1, 9}};
    for (const Case& c : cases) {
        // Puts both inputs into one number, so score 41 with 60 moves shows as 41060.
        SCOPED_TRACE(c.score2 * 1000 + c.moves);
        leaveTutorial(data);
        data->score2 = c.score2;
        data->currentMoves = c.moves;
        GameEngine* rules = makeEngine();
        rules->startNewGame(board.get());
        EXPECT_EQ(rules->level(), c.level);
        EXPECT_EQ(rules->stage(), c.stage);
    }
}

TEST_F(RulesStage, HintSlidesTheBlockWhoseMoveLetsAnotherFallIntoAFullRow) {
    leaveTutorial(data);
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_TRUE(settle());
    rules->initGame();  // an empty board to build on; no step is pending
    const auto place = [&](int x, int y, int width) {
        CellRef* ref = rules->creatCellRef();
        ref->x = static_cast<float>(x), ref->y = static_cast<float>(y), ref->width = width;
        rules->fillCellRefs(ref, x, y, width);
        return ref;
    };
    // Row 0 is filled from 0 to 6 and a single rests on the pair at column 5. Moving the pair to
    // column 6 opens column 5, the single drops in, and 3 + 2 + 1 + 2 makes a full row of 8.
    place(0, 0, 3);
    place(3, 0, 2);
    CellRef* pair = place(5, 0, 2);
    place(5, 1, 1);
    rules->findOneTips();
    EXPECT_EQ(board->hint, pair);
    EXPECT_EQ(board->hintColumn, 6);
    EXPECT_EQ(rules->getCellRef(5, 0), pair) << "the search leaves the board alone";

    // Cleared by hand, since a hint left from the first search would hide that the second one
    // finds nothing. Three filled cells cannot complete a row by any slide.
    board->hint = nullptr;
    rules->initGame();
    place(0, 0, 2);
    place(4, 0, 1);
    rules->findOneTips();
    EXPECT_EQ(board->hint, nullptr);
}

TEST_F(RulesStage, RestartCancelsTheOldTurnAndEndsTheDrag) {
    leaveTutorial(data);
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    frames(3);  // mid-turn: steps pending, records held
    ASSERT_GT(rules->pendingStepCount(), 0u);
    rules->restartGame(board.get(), true);
    EXPECT_EQ(rules->heldRecordCount(), 0u);
    EXPECT_EQ(rules->touchedRef(), nullptr);
    // Saved at once, before the new game's first turn can score.
    EXPECT_EQ(data->getIntegerForKey("c3", -1), 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(data->getIntegerForKey("b1", -1), 0);
    ASSERT_TRUE(settle());
    expectSoundBoard();
    // One chain only: the board settles to the spawn rule's height, not above it.
    EXPECT_LE(rules->countHeight(), 3);
}

TEST_F(RulesStage, DamagedSaveSkipsBadBlocksAndStartsFreshWhenNoneIsLeft) {
    leaveTutorial(data);
    // Each entry is colour, column, row and width. The first lies below the board, the second
    // would reach column 9, the fourth overlaps the third at column 1, and the last is too short.
    // Only {2, 0, 0, 2} is placed.
    data->savedBlocks = {{1, 0, -1, 2}, {1, 6, 0, 4}, {2, 0, 0, 2}, {3, 1, 0, 2}, {1, 2}};
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    expectSoundBoard();
    ASSERT_NE(rules->getCellRef(0, 0), nullptr);
    EXPECT_EQ(rules->getCellRef(0, 0)->colour, 2);
    EXPECT_EQ(rules->getCellRef(2, 0), nullptr) << "overlapping block skipped";
    EXPECT_TRUE(rules->isIdle());

    data->savedBlocks = {{1, 9, 0, 2}};
    GameEngine* second = makeEngine();
    second->startNewGame(board.get());
    ASSERT_TRUE(settle());
    EXPECT_GT(second->countHeight(), 0) << "a game begins instead of an empty, idle board";
}

/// A seeded bot: drags during turns, lets go anywhere, restarts at random moments.
struct BotTally {
    // Counts boards that filled up; a random restart adds its moves to the tally but no game over.
    int gamesOver = 0;
    int moves = 0;
};

// One roll from 0 to 999 decides each frame. 999 restarts; with nothing held, a roll below 300
// tries to grab a block; with one held, below 600 drags it and 600 to 749 lets it go. Other rolls
// let the frame pass without a touch.
BotTally playBot(GameEngine* rules, RecordingBoard* board, unsigned seed, int frameBudget,
                 const std::function<void()>& frame, const std::function<void()>& check) {
    BotTally tally;
    std::mt19937 bot(seed);
    CellRef* held = nullptr;
    for (int i = 0; i < frameBudget; ++i) {
        const int roll = static_cast<int>(bot() % 1000);
        if (rules->isGameOver() || roll == 999) {
            tally.gamesOver += rules->isGameOver() ? 1 : 0;
            // Read before the restart, which begins the next game. The moves of the game still
            // running when the budget ends are not counted.
            tally.moves += rules->moveCount();
            held = nullptr;
            rules->restartGame(board, !rules->isGameOver());
        } else if (!held && roll < 300 && rules->canTouch()) {
            held = rules->onTouchBegin(static_cast<int>(bot() % 8), static_cast<int>(bot() % 4));
        } else if (held && roll < 600) {
            rules->onTouchMoved(static_cast<float>(static_cast<int>(bot() % 201) - 100));
        } else if (held && roll < 750) {
            rules->onTouchEnd();
            held = nullptr;
        }
        // The pointer is only compared, never read through, because a removed block's record can
        // be reused for another block.
        if (held && rules->touchedRef() != held) held = nullptr;  // its drag ended without the finger
        frame();
        check();
    }
    return tally;
}

TEST_F(RulesStage, SeededBotKeepsTheBoardSound) {
    leaveTutorial(data);
    // The engine and the bot have separate fixed seeds, so the whole run of 36000 frames can be
    // repeated.
    engine::Seeds::instance().setSeed(7);
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    const BotTally tally = playBot(
        rules, board.get(), 11, 60 * 600, [this] { frames(1); }, [this] { expectSoundBoard(); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(tally.gamesOver, 2);
    EXPECT_GT(tally.moves, 50);
}

}  // namespace tembril::test
