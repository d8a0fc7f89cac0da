// The next-line family's facilities that no screen turns on: the game record's text form, the preset queue,
// the width-code line and the older eight-thread rater.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "RulesStage.h"
#include "app/Tembril_GameWorld.h"
#include "gemGame/rules/GE_nextline.h"
#include "gemGame/rules/LineData.h"
#include "gemGame/rules/RecordData.h"

namespace tembril::test {
namespace {

TEST(RecordData, ALineAndAMoveComeBackFromTheirText) {
    CellRef block;
    block.colour = 3;
    block.width = 2;
    block.x = 5;
    block.y = 7;
    RecordData record;
    record.first = 4;
    RDLines line = RDLines::create({0, 0, 0, 0, 0, 0, 0, 0}, 9);
    line.fillByCell(block, 6, 3);  // the cell past column 7 is dropped
    record.pushLine(line);
    record.pushMove(block, 12);
    const std::string text = record.serializationData();
    EXPECT_EQ(text, "4,000000AA9,075C");

    const RecordData back = RecordData::create(text);
    EXPECT_EQ(back.first, 4);
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.lines[0].cells, (std::array<int, 8>{0, 0, 0, 0, 0, 0, 10, 10}));
    EXPECT_EQ(back.lines[0].value, 9);
    ASSERT_EQ(back.operations.size(), 1u);
    EXPECT_EQ(back.operations[0].kind, 0);
    EXPECT_EQ(back.operations[0].row, 7);
    EXPECT_EQ(back.operations[0].column, 5);
    EXPECT_EQ(back.operations[0].value, 12);
}

TEST(RecordData, TextsOfAnotherShapeGiveAnEmptyRecord) {
    for (const std::string text : {"", "4", "4,000000AA9", "4,,,", "4,000000AA9,075C,1"}) {
        const RecordData record = RecordData::create(text);
        EXPECT_TRUE(record.lines.empty() && record.operations.empty()) << text;
        EXPECT_EQ(record.first, 0) << text;
    }
    // Short chunks at the end are not read.
    const RecordData partial = RecordData::create("1,000000AA9000,075C07");
    EXPECT_EQ(partial.lines.size(), 1u);
    EXPECT_EQ(partial.operations.size(), 1u);
}

/// Ten rows of nine ints: row r holds block id r + 9 in every cell, group r / 3.
std::string presetText() {
    std::string data;
    for (int row = 0; row < 10; ++row) {
        for (int c = 0; c < 8; ++c)
            data += std::to_string(row + 9) + ",";
        data += std::to_string(row / 3) + (row == 9 ? "" : ",");
    }
    return "{\"layers\": [{\"data\": [" + data + "]}]}";
}

TEST_F(RulesStage, PresetLinesComeInOrderWithTheirColoursAndEndTheModeWhenUsedUp) {
    GameEngine* rules = makeEngine();
    rules->setGameLayer(board.get());
    rules->decodeVideoData(presetText());
    EXPECT_EQ(rules->presetLineCount(), 10u);
    EXPECT_FALSE(rules->presetMode());
    rules->setPresetMode(true);
    for (int row = 0; row < 10; ++row) {
        rules->generateNextLine();
        EXPECT_EQ(rules->nextLine()[0], row + 9);
        EXPECT_EQ(board->forecast[7], row + 9);
    }
    // Id 9 is colour 2 while the mode is on: id / 8 + 1.
    EXPECT_EQ(rules->getFillBottomColor(9), 2);
    EXPECT_EQ(rules->getFillBottomColor(17), 3);
    rules->generateNextLine();
    EXPECT_FALSE(rules->presetMode());
    EXPECT_EQ(rules->nextLine()[0], 18);

    // A text that is not JSON leaves an empty queue.
    rules->decodeVideoData("{layers");
    EXPECT_EQ(rules->presetLineCount(), 0u);
}

TEST_F(RulesStage, TheWidthCodeLineBuildsBlocksAndAlwaysHasAHole) {
    GameEngine* rules = makeEngine();
    rules->setGameLayer(board.get());
    rules->setWidthCodes({1});
    rules->generateMyNextLine();
    EXPECT_EQ(std::count(rules->nextLine().begin(), rules->nextLine().end(), 0), 1);

    rules->setWidthCodes({8, 9, -1});
    rules->generateMyNextLine();
    // Two 4-wide blast blocks, one cell emptied.
    int blast = 0;
    for (const int id : rules->nextLine())
        blast += id > 100;
    EXPECT_EQ(blast, 7);

    rules->setWidthCodes({0});
    rules->generateMyNextLine();
    EXPECT_EQ(rules->nextLine(), (GameEngine::Line{}));

    // No usable code: the level-based line.
    rules->setWidthCodes({42});
    rules->generateMyNextLine();
    EXPECT_GT(std::count_if(rules->nextLine().begin(), rules->nextLine().end(), [](int id) { return id > 0; }), 0);
}

TEST_F(RulesStage, TheOlderRaterPicksFromItsEightThreads) {
    S1_LineData table;
    ASSERT_TRUE(table.loadFromText("4200|4200|00|0102|\n4020|4200|00|0002|\n0420|4200|00|0001|\n"));
    GameEngine* rules = makeEngine();
    rules->setSysLineData(&table);
    for (const auto& [x, width] : {std::pair<int, int>{0, 4}, {4, 2}}) {
        CellRef* ref = rules->creatCellRef();
        ref->x = static_cast<float>(x), ref->y = 0, ref->width = width;
        rules->fillCellRefs(ref, x, 0, width);
    }
    GE_nextline rater(rules, data);
    rater.simu_init(&table);
    EXPECT_EQ(rater.tableCount(), table.bucketedCount());
    EXPECT_FALSE(rater.simu_NextLine());
    rater.simu_startcal();
    for (int i = 0; i < 500 && !rater.isAllDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(rater.isAllDone());
    ASSERT_TRUE(rater.simu_NextLine());
    EXPECT_EQ(rater.pickedLine(), table.record(table.findLine("4200"))->ids);
    // The results were taken: a second pick needs a new start.
    EXPECT_FALSE(rater.simu_NextLine());
}

TEST_F(RulesStage, TheOlderRaterMayBeDestroyedWhileItsThreadsRun) {
    GameEngine* rules = makeEngine();
    // The table lives for the run, as the threads need.
    const S1_LineData* table = Tembril_GameWorld::getInstance()->getSysLineData();
    {
        GE_nextline rater(rules, data);
        rater.simu_init(table);
        rater.simu_startcal();
    }
    // The threads finish on their own copy; nothing waits for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace tembril::test
