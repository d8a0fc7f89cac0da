// The saved record: a first start, the older version's save taken over, and a damaged old file left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/io/UserDefault.h"
#include "gemGame/rules/GameData.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

namespace {
// Writes the low byte first: 900 becomes 0x84, 0x03, 0, 0. Going through uint32_t makes -1 come
// out as four 0xFF bytes.
void putInt(std::vector<unsigned char>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
}

// Builds the old file's layout: 32 bytes of header, 100 block slots of 16 bytes each, and the best
// score in the last 4 bytes, at 32 + 1600 = 1632.
std::vector<unsigned char> oldSave() {
    std::vector<unsigned char> bytes(1636, 0);
    putInt(bytes, 4, 7);    // diamonds
    putInt(bytes, 8, 120);  // score1
    bytes[12] = 0;          // newbie
    putInt(bytes, 16, 3), putInt(bytes, 20, 4), putInt(bytes, 24, 5);
    // A first value of -1 marks a slot as empty; left at zero, the unused slots could not be told
    // from stored blocks by that mark.
    for (int i = 0; i < 100; ++i)
        putInt(bytes, 32 + 16 * i, -1);
    const int blocks[2][4] = {{2, 0, 0, 3}, {5, 4, 1, 2}};
    // The two blocks go into slots 0 and 3, at offsets 32 and 80, so a reader that stopped at the
    // first empty slot would lose the second.
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 4; ++k)
            putInt(bytes, 32 + 16 * (i * 3) + 4 * k, blocks[i][k]);
    }
    putInt(bytes, 1632, 900);  // best score
    return bytes;
}

void writeFile(const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen((dataDir() + "gamedata.round").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
}  // namespace

TEST(GameData, AFreshInstallTakesEveryDefault) {
    GameData* data = GameData::SharedData();
    EXPECT_TRUE(data->getInTutorial());
    EXPECT_EQ(data->nextLine, (std::array<int, 8>{}));
    EXPECT_EQ(data->finishedGames, 1);
    EXPECT_EQ(data->targetOffset, 32);
    EXPECT_EQ(data->scoreDivisor, 400);
    EXPECT_TRUE(data->savedBlocks.empty());
}

TEST(GameData, TheOlderVersionsSaveMigratesAndIsDeletedOnceSaved) {
    // The file and the settings must be in place before SharedData is called, since the test
    // expects that call to have taken them over.
    writeFile(oldSave());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("nextline", "11100224");
    settings->setBoolForKey("canriver", false);
    settings->setIntegerForKey("usermove", 17);
    settings->setIntegerForKey("bestMove", 44);
    settings->flush();

    GameData* data = GameData::SharedData();
    EXPECT_FALSE(data->getInTutorial());
    EXPECT_EQ(data->diamonds, 7);
    EXPECT_EQ(data->score1, 120);
    EXPECT_EQ(data->items, (std::array<int, 3>{3, 4, 5}));
    EXPECT_EQ(data->bestScore, 900);
    // Each digit of the stored text fills one column, from left to right.
    EXPECT_EQ(data->nextLine, (std::array<int, 8>{1, 1, 1, 0, 0, 2, 2, 4}));
    EXPECT_FALSE(data->reviveLeft);
    EXPECT_EQ(data->currentMoves, 17);
    EXPECT_EQ(data->bestMoves, 44);
    EXPECT_EQ(data->savedBlocks, (std::vector<std::vector<int>>{{2, 0, 0, 3}, {5, 4, 1, 2}}));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "gamedata.round"));
    EXPECT_EQ(settings->getStringForKey("nextline", "gone"), "gone");
    // The record was written before the old save went.
    const std::string stored = settings->getStringForKey("tbril_v1");
    // Looks in the stored text itself, because the right value in memory would not show that it
    // was saved.
    EXPECT_NE(stored.find("\"a8\":900"), std::string::npos) << stored;
}

TEST(GameData, AShortOldFileIsNeitherMigratedNorDeleted) {
    std::vector<unsigned char> bytes = oldSave();
    // The cut falls inside the block slots, so the header is whole but the best score is gone.
    bytes.resize(1000);
    writeFile(bytes);
    GameData* data = GameData::SharedData();
    // The header says the tutorial is over, so a record still in the tutorial shows that not even
    // the readable part was taken.
    EXPECT_TRUE(data->getInTutorial());
    EXPECT_EQ(data->bestScore, 0);
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "gamedata.round"));
}

}  // namespace tembril::test
