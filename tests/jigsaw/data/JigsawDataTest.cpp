// The jigsaw statistics record: tray categories by board grid, the per-level progress file (also for a name that
// must not become a file), level states and the size-choice counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "jigsaw/data/JigsawStage.h"
#include "jigsaw/data/jigsawData.h"
#include "util/GB_UserDefault.h"
#include "util/Json.h"

namespace {

using tembril::test::dataDir;

// Returns the raw text of a level's progress file, so the tests below compare exact JSON and would
// notice a changed slot order as well as a changed value.
std::string levelFile(const std::string& name) {
    return engine::FileUtils::getInstance()->getStringFromFile(dataDir() + "jjigsaw_diff_data_" + name);
}

class JigsawDataTest : public tembril::test::JigsawStage {};

TEST_F(JigsawDataTest, TrayCategoriesFollowTheBoardGrid) {
    jigsawData* data = jigsawData::getInstance();
    // Ids run row by row from 1 on the starting grid of 6 columns and 8 rows. Id 27 has index 26,
    // so row 4, column 2: the left half of the second four rows, category 2. Id 28 is one column
    // further, in the right half, category 3. Category 1 is the border and 0 fits each piece here.
    const struct {
        int id;
        std::vector<int> categories;
    } pieces[] = {{1, {0, 1, 4}}, {6, {0, 1, 5}}, {27, {0, 2}}, {28, {0, 3}}, {20, {0, 4}}, {48, {0, 1, 3}}};
    for (const auto& piece : pieces)
        EXPECT_EQ(data->pieceInWhichDir(piece.id), piece.categories) << piece.id;
    // The border of a 6 by 8 grid is 2 * 6 + 2 * 8 - 4 = 24, with each corner counted once.
    EXPECT_EQ(data->pieceCountInDir(1), 24);
    for (int category : {2, 3, 4, 5})
        EXPECT_EQ(data->pieceCountInDir(category), 12);
    // A category with no rule of its own, such as 9 or 7, takes in the whole board.
    EXPECT_EQ(data->pieceCountInDir(9), 48);
    EXPECT_TRUE(data->isPieceInRightDir(33, 7));

    // With 9 columns the halves differ: the middle column goes to the right, so a right quarter
    // has 6 * 5 = 30 pieces and a left one 6 * 4 = 24.
    data->setBoardSize(12, 9);
    EXPECT_EQ(data->pieceCountInDir(3), 30);
    EXPECT_EQ(data->pieceCountInDir(5), 30);
    EXPECT_EQ(data->pieceCountInDir(2), 24);
    EXPECT_EQ(data->pieceCountInDir(4), 24);
    // Sizes below 1 would divide by zero; they are ignored.
    data->setBoardSize(0, 6);
    data->setBoardSize(8, 0);
    data->setBoardSize(-2, -2);
    EXPECT_EQ(data->getRows(), 12);
    EXPECT_EQ(data->getCols(), 9);
}

TEST_F(JigsawDataTest, ALevelFileCountsStartsAndKeepsProgressPerSize) {
    jigsawData* data = jigsawData::getInstance();
    std::vector<int> values;
    EXPECT_EQ(data->readLevelDiffData("lv", values), -1);
    // The list is filled with four zeros even when there is no file, so only the -1 tells an
    // unplayed level from one at zero.
    EXPECT_EQ(values, (std::vector<int>{0, 0, 0, 0}));

    // A progress of -1 marks a start: it raises the count in the last slot and leaves the progress
    // alone. Slot 0 is the size last saved, slots 1 to 3 the progress of sizes 0 to 2.
    data->saveLevelDiffData("lv", 1, -1);
    EXPECT_EQ(levelFile("lv"), R"({"key_level_diff":[1,0,0,0,1]})");
    data->saveLevelDiffData("lv", 1, 40);
    EXPECT_EQ(levelFile("lv"), R"({"key_level_diff":[1,0,40,0,1]})");
    // The form without a name writes to the level of the call before it, here "lv".
    data->saveLevelDiffData(0, 100);
    EXPECT_EQ(levelFile("lv"), R"({"key_level_diff":[0,100,40,0,1]})");
    data->saveLevelDiffData("lv", 3, 50);  // no such size: nothing changes
    EXPECT_EQ(levelFile("lv"), R"({"key_level_diff":[0,100,40,0,1]})");

    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(R"({"key_level_diff":[2,7,8,9]})",
                                                                    dataDir() + "jjigsaw_diff_data_four"));
    // The size is the return value and the list starts after it, so a file of four numbers leaves
    // the start count at 0.
    EXPECT_EQ(data->readLevelDiffData("four", values), 2);
    EXPECT_EQ(values, (std::vector<int>{7, 8, 9, 0}));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("not json", dataDir() + "jjigsaw_diff_data_bad"));
    EXPECT_EQ(data->readLevelDiffData("bad", values), -1);

    // A damaged count at its largest stays there.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(R"({"key_level_diff":[0,5,0,0,2147483647]})",
                                                                    dataDir() + "jjigsaw_diff_data_full"));
    // One more start would overflow a 32-bit int, whose largest value is 2147483647.
    data->saveLevelDiffData("full", 0, -1);
    EXPECT_EQ(levelFile("full"), R"({"key_level_diff":[0,5,0,0,2147483647]})");
}

TEST_F(JigsawDataTest, ALevelNameThatLeavesItsFolderWritesNothing) {
    jigsawData* data = jigsawData::getInstance();
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dataDir() + "sub"));
    data->saveLevelDiffData("../sub/x", 0, 10);
    data->saveLevelDiffData("a/b", 0, 10);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dataDir() + "sub/x"));
    EXPECT_EQ(engine::FileUtils::getInstance()->listFiles(dataDir() + "sub").size(), 0u);
    std::vector<int> values;
    EXPECT_EQ(data->readLevelDiffData("../sub/x", values), -1);
}

TEST_F(JigsawDataTest, StatesAndChoiceCountersAreStored) {
    jigsawData* data = jigsawData::getInstance();
    EXPECT_EQ(data->getDiffLevelState(4, 1), 0);
    // The choice is counted only while the state of that level and size is 0, which is why the
    // same call after setDiffLevelState adds nothing. Size 1 counts under the key ending in 108.
    data->setSelectDiffLevelPecent(4, 1);
    EXPECT_EQ(data->store()->getIntegerForKey("times_jigsaw_108"), 1);
    data->setDiffLevelState(4, 1, 1);
    EXPECT_EQ(data->getDiffLevelState(4, 1), 1);
    EXPECT_EQ(data->getDiffLevelState(4, 2), 0);
    data->setSelectDiffLevelPecent(4, 1);  // already chosen
    EXPECT_EQ(data->store()->getIntegerForKey("times_jigsaw_108"), 1);
    data->setDiffLevelFinishPecent(1, true);
    // There is no size 7, so the finish counter stays at 1.
    data->setDiffLevelFinishPecent(7, true);
    EXPECT_EQ(data->store()->getIntegerForKey("times_jigsaw_finish_108"), 1);
    EXPECT_FALSE(data->isJigsawSelectDiffGuidFinish());
    data->saveJigsawSelectDiffGuidFinished();
    EXPECT_TRUE(data->isJigsawSelectDiffGuidFinish());

    // Written through to the settings entry at once.
    GB_UserDefault reread;
    // A second object on the same main key reads what was stored, not what the first one holds in
    // memory.
    reread.setMainDataKey("jigsaw_diff_total_data");
    EXPECT_EQ(reread.getIntegerForKey("times_jigsaw_finish_108"), 1);
    EXPECT_EQ(reread.getIntegerForKey("isJigsawSelectDiffGuidFinish"), 1);
}

TEST(JigsawCurve, CardanoSolvesTheBezierTiming) {
    const double a = 0.42, b = 0.58;
    for (double x : {0.1, 0.5, 0.9}) {
        const double t = cardano(a, b, x);
        const double u = 1 - t;
        // Puts t back into the curve's x polynomial, with ends 0 and 1 and control values a and b.
        // For x = 0.5, t is 0.5: 0.1575 + 0.2175 + 0.125 = 0.5.
        EXPECT_NEAR(3 * a * t * u * u + 3 * b * t * t * u + t * t * t, x, 1e-3) << x;
    }
    // The cube root has to keep the sign; std::pow with a negative base and a fractional exponent
    // gives NaN.
    EXPECT_DOUBLE_EQ(crt(-8), -2);
}

}  // namespace
