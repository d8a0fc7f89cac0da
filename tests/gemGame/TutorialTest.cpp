// The tutorial of a fresh install: the blocks it asks for, the columns, the snap-back and the scores.
#include "RulesStage.h"

namespace tembril::test {

TEST_F(RulesStage, TutorialAsksForFourColumnsAndScoresAsDesigned) {
    ASSERT_TRUE(data->getInTutorial());
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_TRUE(settle());

    const int columns[] = {5, 2, 3, 5};
    // Running totals of score1 and score2 after each step, not gains: the third step adds 56 and
    // 48, the others 8 and 8.
    const std::pair<int, int> scores[] = {{8, 8}, {16, 16}, {72, 64}, {80, 72}};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        CellRef* expected = rules->tutorialRef();
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(rules->getCurStepTutorialClip().column, columns[step]);
        const int before = static_cast<int>(expected->x);
        // A drop on a wrong column snaps back and commits nothing.
        const int wrong = columns[step] == before + 1 ? before - 1 : before + 1;
        if (wrong >= 0 && wrong + expected->width <= GameEngine::kColumns) {
            EXPECT_FALSE(drag(expected, wrong));
            EXPECT_EQ(static_cast<int>(expected->x), before);
            // The drag moved the sprite away from its column, so the drawn position is checked as
            // well as the record's x.
            EXPECT_FLOAT_EQ(expected->getXPosition(), rules->restoreXPosForRef(expected));
            EXPECT_TRUE(rules->isIdle());
        }
        EXPECT_TRUE(drag(expected, columns[step]));
        ASSERT_TRUE(settle());
        EXPECT_EQ(std::make_pair(rules->score1(), rules->score2()), scores[step]);
        expectSoundBoard();
    }
    // Neither the four guided drags nor the rejected drops count as moves.
    EXPECT_EQ(rules->moveCount(), 0);
}

TEST_F(RulesStage, TutorialEndsAndFreeMovesClearTheFlag) {
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_TRUE(settle());
    const int columns[] = {5, 2, 3, 5};
    for (int column : columns) {
        ASSERT_NE(rules->tutorialRef(), nullptr);
        ASSERT_TRUE(drag(rules->tutorialRef(), column));
        ASSERT_TRUE(settle());
    }
    // Four free moves: any block that can slide.
    for (int move = 0; move < 4 && data->getInTutorial(); ++move) {
        bool moved = false;
        for (int y = 0; y < GameEngine::kRows && !moved; ++y) {
            for (int x = 0; x < GameEngine::kColumns && !moved; ++x) {
                CellRef* ref = rules->getCellRef(x, y);
                if (!ref || ref->blockId > 10) continue;
                for (int to : {static_cast<int>(ref->x) - 1, static_cast<int>(ref->x) + 1}) {
                    if (moved || to < 0 || to + ref->width > GameEngine::kColumns) continue;
                    // Only the one cell the block newly enters must be empty, as the rest are its
                    // own. With width 2 at column 3, a step left enters column 2 and a step right
                    // enters column 5.
                    if (rules->getCellRef(to < ref->x ? to : to + ref->width - 1, y)) continue;
                    drag(ref, to);
                    moved = true;
                }
            }
        }
        ASSERT_TRUE(moved);
        ASSERT_TRUE(settle());
    }
    EXPECT_FALSE(data->getInTutorial());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(data->getIntegerForKey("a7", -1), 0);
}

}  // namespace tembril::test
