// The hint engine's copy of the board when it places and lifts lines, the rank-star marks of new lines, and the
// engine's test of two candidate lines against each other.
#include "RulesStage.h"
#include "app/Tembril_GameWorld.h"
#include "gemGame/rules/GETips.h"
#include "gemGame/rules/LineData.h"

namespace tembril::test {

namespace {
// Only the blocks are cleared. Scores and star counts set afterwards still reach the new game,
// which the rank star tests depend on.
void leaveTutorial(GameData* data) {
    data->setInTutorial(false);
    data->savedBlocks.clear();
}

// Only hands the line over column by column; fillBottomLine or spawnNewBottomLines must follow to
// put it on the copied board.
void placeLine(GETips& tips, const GameEngine::Line& line) {
    for (int i = 0; i < GameEngine::kColumns; ++i)
        tips.setNextLineSplit(i, line[i]);
}

/// The copy's row as block ids, 0 for an empty cell.
std::vector<int> rowIds(const GETips& tips, int row) {
    std::vector<int> ids;
    for (int x = 0; x < GameEngine::kColumns; ++x)
        ids.push_back(tips.at(x, row) ? tips.at(x, row)->blockId : 0);
    return ids;
}
}  // namespace

TEST_F(RulesStage, TheHintCopyPlacesALineAsRunsOfEqualIds) {
    GETips tips(makeEngine());
    EXPECT_EQ(tips.countHeight(), 0);
    placeLine(tips, {1, 1, 0, 2, 3, 3, 3, 3});
    tips.fillBottomLine();
    EXPECT_EQ(tips.countHeight(), 1);
    struct Block {
        int column, width, id;
    };
    // The line splits wherever the id changes or a cell is 0: columns 0-1 become one block, column
    // 3 a single, and columns 4-7 one block of four.
    for (const Block& b : {Block{0, 2, 1}, Block{3, 1, 2}, Block{4, 4, 3}}) {
        SCOPED_TRACE(b.column);
        CellRef* ref = tips.at(b.column, 0);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->width, b.width);
        EXPECT_EQ(static_cast<int>(ref->x), b.column);
        EXPECT_EQ(static_cast<int>(ref->y), 0);
        EXPECT_EQ(ref->blockId, b.id);
        // All the cells under a block point to the same record, not to equal copies.
        for (int x = b.column; x < b.column + b.width; ++x)
            EXPECT_EQ(tips.at(x, 0), ref);
    }
    EXPECT_EQ(tips.at(2, 0), nullptr);

    // A spare record comes back with no block id, as the engine's do.
    auto* spare = new CellRef();
    // Given an id first, so that the 0 read later shows a reset and not just an untouched record.
    spare->blockId = 9;
    tips.pushCacheRef(spare);
    EXPECT_EQ(tips.creatCellRef(), spare);
    EXPECT_EQ(spare->blockId, 0);
    EXPECT_EQ(spare->blastOrigin, nullptr);
    tips.pushCacheRef(spare);
}

TEST_F(RulesStage, TheHintCopyLiftsTheStackAndTellsWhetherAFallThenFillsARow) {
    struct Case {
        const char* what;
        GameEngine::Line first, second;
        bool rowFull;
        int height;
        std::vector<int> bottom;
    };
    // In the first case the lifted blocks drop back round the 5 in column 2 and fill row 0. In the
    // second the 5 covers columns 2-3, so the single from column 3 stays in row 1 while the rest
    // fall. A full row is reported but not removed, which is why the height is still 1 or 2.
    const Case cases[] = {
        {"the lifted blocks fall round the new single and fill row 0",
         {1, 1, 0, 2, 3, 3, 3, 3},
         {0, 0, 5, 0, 0, 0, 0, 0},
         true,
         1,
         {1, 1, 5, 2, 3, 3, 3, 3}},
        {"the single over the new block stays up",
         {1, 1, 0, 2, 3, 3, 3, 3},
         {0, 0, 5, 5, 0, 0, 0, 0},
         true,
         2,
         {1, 1, 5, 5, 3, 3, 3, 3}},
        {"the same hole twice: nothing falls",
         {1, 1, 1, 1, 2, 2, 2, 0},
         {1, 1, 1, 1, 2, 2, 2, 0},
         false,
         2,
         {1, 1, 1, 1, 2, 2, 2, 0}},
        {"a fall that leaves a hole fills no row",
         {0, 0, 0, 0, 0, 0, 1, 1},
         {1, 1, 1, 0, 0, 0, 0, 0},
         false,
         1,
         {1, 1, 1, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so no blocks from the case before lie under the first line.
        GETips tips(makeEngine());
        placeLine(tips, c.first);
        tips.fillBottomLine();
        placeLine(tips, c.second);
        EXPECT_EQ(tips.spawnNewBottomLines(), c.rowFull);
        EXPECT_EQ(tips.countHeight(), c.height);
        EXPECT_EQ(rowIds(tips, 0), c.bottom);
        EXPECT_FALSE(tips.testGameOver());
    }
}

TEST_F(RulesStage, TheHintCopyIsOverOnceTheLiftsReachTheTopRow) {
    GETips tips(makeEngine());
    placeLine(tips, {1, 1, 1, 1, 2, 2, 2, 0});
    tips.fillBottomLine();
    // The stack starts one row high, so lift n makes it n + 1. After the ninth it is 10 rows high,
    // row 9 is occupied, and only then does the copy call the game over.
    for (int lift = 1; lift <= 9; ++lift) {
        // Column 7 is empty in both the stack and the new line, so nothing falls and no row can
        // fill.
        EXPECT_FALSE(tips.spawnNewBottomLines());
        EXPECT_EQ(tips.countHeight(), lift + 1);
        EXPECT_EQ(tips.testGameOver(), lift == 9) << lift;
    }
    // Every row holds the same line, each block in its own row.
    for (int row = 0; row < GameEngine::kRows; ++row) {
        ASSERT_NE(tips.at(0, row), nullptr);
        EXPECT_EQ(static_cast<int>(tips.at(0, row)->y), row);
        EXPECT_NE(tips.at(0, row), tips.at(4, row));
        EXPECT_EQ(tips.at(7, row), nullptr);
    }
}

TEST_F(RulesStage, RankStarsComeOneAtATimeAsTheScorePassesEachThreshold) {
    // Thresholds with s stars given so far: s (5s + 80) + 70, that is 70, 155, 250, ...; the score must exceed it.
    struct Case {
        int score, starsBefore, starsGiven;
    };
    // A score equal to a threshold earns nothing: 70 gives no star and 71 gives one. From no
    // stars, 250 passes 70 and 155 but not 250, so two are given; 251 passes the third as well.
    const Case cases[] = {{70, 0, 0}, {71, 0, 1}, {155, 1, 0}, {156, 1, 1}, {250, 0, 2}, {251, 0, 3}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score * 10 + c.starsBefore);
        leaveTutorial(data);
        // The score and star count are set before startNewGame, which takes them into the game;
        // the assertion on score1 confirms it before any draw.
        data->score1 = c.score;
        data->starCount = c.starsBefore;
        GameEngine* rules = makeEngine();
        rules->startNewGame(board.get());
        ASSERT_EQ(rules->score1(), c.score);
        int given = 0;
        // A star is given by chance, so one call proves little. Four hundred draws leave room for
        // every star that is due and would also show one too many.
        for (int draw = 0; draw < 400; ++draw) {
            const int mark = rules->getRankStar(0);
            ASSERT_TRUE(mark == 0 || mark == 11) << mark;
            given += mark == 11;
        }
        EXPECT_EQ(given, c.starsGiven);
        // A block that already has a mark keeps it.
        EXPECT_EQ(rules->getRankStar(3), 3);
        EXPECT_EQ(rules->getRankStar(11), 11);
    }
}

TEST_F(RulesStage, NewLinesCarryRankStarsOnlyWhenStarsAreForTheRound) {
    // Each block has a 30 % chance once the score is high; forty fresh games make a miss out of the question.
    for (bool forHighScore : {false, true}) {
        SCOPED_TRACE(forHighScore);
        g_TBTest.rank = true;
        g_TBTest.rankHighScore = forHighScore;
        int starred = 0;
        // Stops at the first game with a star. When none is expected, all forty games run and each
        // must stay without one.
        for (int game = 0; game < 40 && !starred; ++game) {
            leaveTutorial(data);
            data->score1 = 100000;
            data->starCount = 0;
            GameEngine* rules = makeEngine();
            rules->startNewGame(board.get());
            frames(2);  // the new line is placed 0.01 s after the lift
            int blocks = 0;
            for (int x = 0; x < GameEngine::kColumns; ++x) {
                CellRef* ref = rules->getCellRef(x, 0);
                // A wide block fills several cells, so it is looked at only in its leftmost
                // column.
                if (!ref || static_cast<int>(ref->x) != x) continue;
                ++blocks;
                EXPECT_TRUE(ref->mark == 0 || ref->mark == 11) << ref->mark;
                starred += ref->mark == 11;
            }
            // Without this, a row that was still empty would pass as a row without stars.
            ASSERT_GT(blocks, 0);
        }
        EXPECT_EQ(starred > 0, !forHighScore);
    }
}

TEST_F(RulesStage, CanCrushAsksWhetherTheSecondRecordClearsUnderTheFirst) {
    GameEngine* rules = makeEngine();
    // The built table: every entry of a record's second list clears under it.
    const S1_LineData* built = rules->sysLineData();
    ASSERT_NE(built, nullptr);
    ASSERT_GT(built->size(), 0u);
    int pairs = 0;
    for (size_t i = 0; i < built->size(); ++i) {
        const LineData* record = built->record(static_cast<int>(i));
        // Covers each pair in the built table, and the assertion stops at the first bad one
        // instead of reporting thousands.
        for (int entry : record->secondList) {
            ASSERT_TRUE(rules->canCrush(record->number, entry)) << record->text << " / " << entry;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0);

    S1_LineData table;
    ASSERT_TRUE(table.loadFromText("0000002|2000000|00|00|\n4200|4200|00|00|\n000003|300000|00|00|\n"));
    rules->setSysLineData(&table);
    struct Case {
        int row, candidate;
        bool clears;
    };
    // The table has three records, so valid numbers run from 0 to 2, and 3 or -1 must answer
    // false. Records 0 and 1 clear under each other, but record 1 does not clear under itself.
    const Case cases[] = {{0, 1, true},  {2, 1, false},  {1, 1, false}, {1, 0, true},
                          {0, 3, false}, {-1, 1, false}, {0, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(rules->canCrush(c.row, c.candidate), c.clears) << c.row << " under " << c.candidate;
    // The engine was given the address of a local table, so the world's own table goes back before
    // the local one is destroyed at the end of the test.
    rules->setSysLineData(Tembril_GameWorld::getInstance()->getSysLineData());
}

}  // namespace tembril::test
