// The rating workers' board simulation: lifting, settling, and one rating worked out by hand.
#include "RulesStage.h"
#include "gemGame/rules/LineData.h"
#include "gemGame/rules/TB_NextLine.h"

namespace tembril::test {

using Sim = LineSimulation;

TEST(LineSimulation, InsertingDropsRowNineAndSettlingCountsClearedRows) {
    Sim::Compact board;
    Sim::clear(board);
    Sim::fillLine(board, 9, "44");
    Sim::fillLine(board, 8, "40111");
    Sim::insertLine(board, "22220");  // "2222" fills the row; the trailing zero is past column 7
    EXPECT_EQ(Sim::lineText(board, 9), "40111");
    EXPECT_EQ(Sim::lineText(board, 0), "2222");
    EXPECT_EQ(Sim::height(board), 9);

    // A 1 falls into the hole of a row, which clears; then everything above falls.
    Sim::clear(board);
    Sim::fillLine(board, 0, "42010");
    Sim::fillLine(board, 1, "0000001");
    Sim::fillLine(board, 2, "1");
    EXPECT_EQ(Sim::settle(board), 1);
    EXPECT_EQ(Sim::lineText(board, 0), "10000000");
    EXPECT_EQ(Sim::height(board), 0);

    // A full row left by a pass in which nothing fell stays.
    Sim::clear(board);
    Sim::fillLine(board, 0, "44");
    EXPECT_EQ(Sim::settle(board), 0);
    EXPECT_EQ(Sim::lineText(board, 0), "44");
}

TEST_F(RulesStage, OneRatingWorkedOutByHand) {
    // Row 0 holds "4200"; its two slides make "4020" and "0420", neither clears, and the candidate lifts the
    // stack by one row: both scores are -0.04, the upper half above position k = 1 is empty, so the rating is
    // the width term alone, 12 x -0.3 / 10.
    S1_LineData table;
    ASSERT_TRUE(table.loadFromText("4200|4200|00|0102|\n4020|4200|00|0002|\n0420|4200|00|0001|\n"));
    GameEngine* rules = makeEngine();
    rules->setSysLineData(&table);
    const auto place = [&](int x, int width) {
        CellRef* ref = rules->creatCellRef();
        ref->x = static_cast<float>(x), ref->y = 0, ref->width = width;
        rules->fillCellRefs(ref, x, 0, width);
    };
    place(0, 4);
    place(4, 2);
    engine::RefPtr<TB_NextLine> worker = engine::makeRef<TB_NextLine>();
    worker->calculateHere(0, rules);
    ASSERT_TRUE(worker->IsCalcuEnd());
    ASSERT_EQ(worker->results().size(), 1u);
    EXPECT_EQ(worker->results()[0].first, "4200");
    EXPECT_FLOAT_EQ(worker->results()[0].second, 12 * -0.3f / 10);

    // A candidate that would clear at once under row 0 is skipped.
    ASSERT_TRUE(table.loadFromText("4002|4200|00|00|\n"));
    worker->calculateHere(0, rules);
    EXPECT_TRUE(worker->results().empty());
}

}  // namespace tembril::test
