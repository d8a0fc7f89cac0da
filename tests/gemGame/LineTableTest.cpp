// The computed candidate-line table, its reader and the two line tests.
#include <gtest/gtest.h>

#include "app/Tembril_GameWorld.h"
#include "engine/io/FileUtils.h"
#include "gemGame/rules/LineData.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

// Reads the shipped table and pins its totals. 462 of its 759 records are dealt into buckets of 57
// or 58, which works out only with eight buckets: six of 58 and two of 57.
TEST(LineTable, TheBuiltTableHoldsEveryOrderingOfEveryType) {
    S1_LineData table;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(assetsDir() + "res/lll2.txt");
    ASSERT_TRUE(table.loadFromText(text));
    EXPECT_EQ(table.size(), 759u);
    EXPECT_EQ(table.bucketedCount(), 462);
    size_t dealt = 0;
    for (int b = 0; b < S1_LineData::kBuckets; ++b) {
        EXPECT_GE(table.bucket(b).size(), 57u);
        EXPECT_LE(table.bucket(b).size(), 58u);
        dealt += table.bucket(b).size();
    }
    EXPECT_EQ(dealt, 462u);
    // Type order, then text order; the first record of "430" is "034".
    ASSERT_NE(table.record(0), nullptr);
    EXPECT_EQ(table.record(0)->text, "034");
    // The ids are the text spread over eight columns: "0" is one empty cell, "3" is block 1 on
    // three cells, "4" is block 2 on four.
    EXPECT_EQ(table.record(0)->ids, (std::array<int, 8>{0, 1, 1, 1, 2, 2, 2, 2}));
    // List entries are record numbers, so findLine gives the expected one: sliding the 3 left over
    // the hole turns "034" into "304".
    EXPECT_EQ(table.record(0)->firstList, std::vector<int>{table.findLine("304")});
    // Written back, a record is its file line.
    EXPECT_EQ(table.record(0)->dump() + "\n", text.substr(0, text.find('\n') + 1));
    // Every first-list entry is the same type, one slide away; every second-list entry clears under the row.
    for (size_t n = 0; n < table.size(); ++n) {
        const LineData* record = table.record(static_cast<int>(n));
        ASSERT_NE(record, nullptr);
        for (int entry : record->firstList)
            ASSERT_EQ(table.record(entry)->type, record->type);
        for (int entry : record->secondList)
            ASSERT_TRUE(S1_LineData::canCrash(record->text, table.record(entry)->text));
    }
}

TEST(LineTable, CanCrashNeedsWholeBlocksOverTheHoles) {
    // "4200" leaves columns 6 and 7 open. Six zeros put the 2 exactly there, while five zeros
    // start the 3 at column 5, over a filled cell. A candidate without blocks has nothing to drop.
    EXPECT_TRUE(S1_LineData::canCrash("0000002", "4200"));
    EXPECT_FALSE(S1_LineData::canCrash("000003", "4200")) << "the 3 lies only partly over the holes";
    EXPECT_FALSE(S1_LineData::canCrash("00000000", "4200"));
    // Each run of equal ids gives its width and the empty cell gives no digit: 1,1 is "2", 0 is
    // skipped, 2 is "1", four 3s are "4".
    EXPECT_EQ(S1_LineData::getLineStr({1, 1, 0, 2, 3, 3, 3, 3}), "214");
}

TEST(LineTable, ListFieldsAreReadByPositionAndDamagedLinesEmptyTheTable) {
    struct Row {
        const char* line;
        std::vector<int> first, second;
        const char* dumped;
    };
    // List entries take two characters each, so "0102" reads as 1 and 2. The bar before the second
    // list is written back even when that list is empty.
    const Row rows[] = {
        {"034|430|00|02|", {2}, {}, "034|430|00|02|"},
        {"304|430|00|00|01", {0}, {1}, "304|430|00|00|01"},
        {"2014|4210|0A||0102", {}, {1, 2}, "2014|4210|0A||0102"},  // an empty first list
        {"2104|4210|0A|03|1", {3}, {}, "2104|4210|0A|03|"},        // a second list of one character is not read
    };
    S1_LineData table;
    std::string lines;
    for (const Row& row : rows)
        lines += std::string(row.line) + "\n";
    ASSERT_TRUE(table.loadFromText(lines));
    ASSERT_EQ(table.size(), std::size(rows));
    for (int n = 0; n < static_cast<int>(std::size(rows)); ++n) {
        SCOPED_TRACE(rows[n].line);
        EXPECT_EQ(table.record(n)->firstList, rows[n].first);
        EXPECT_EQ(table.record(n)->secondList, rows[n].second);
        EXPECT_EQ(table.record(n)->dump(), rows[n].dumped);
    }

    const char* damaged[] = {"034|430|00\n", "035|430|00|02|\n", "0x4|430|00|02|\n", "44444|4|00|02|\n"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A good line comes first, so the checks below show that a later bad line also discards
        // what was already read.
        EXPECT_FALSE(table.loadFromText(std::string("304|430|00|00|\n") + text));
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table.findLine("304"), -1);
        EXPECT_EQ(table.bucketedCount(), 0);
    }
}

TEST(LineTable, AnEmptyLineUsesUpItsRecordNumber) {
    S1_LineData table;
    ASSERT_TRUE(table.loadFromText("034|430|00|02|\n\n304|430|00|00|\n"));
    // Numbers count file lines, blank ones included, because the lists refer to records by number.
    // The blank line's number gives null, which callers must check for.
    EXPECT_EQ(table.findLine("304"), 2);
    EXPECT_EQ(table.record(1), nullptr);
}

}  // namespace tembril::test
