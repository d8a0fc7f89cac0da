// Through the real host: an older version's save file becomes the game that opens, and the rating view comes
// before the game-over screen when the games played reach a multiple of eight.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/HostSession.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

constexpr size_t kOldSaveSize = 1636;
constexpr int kOldRecords = 100;

void putInt(std::vector<char>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// The older version's save: score 57, best 1200, two blocks in row 0 and one in row 1, the rest empty.
void writeOldSave(const std::string& folder) {
    std::vector<char> bytes(kOldSaveSize, 0);
    putInt(bytes, 4, 3);  // diamonds
    putInt(bytes, 8, 57);
    bytes[12] = 0;  // no longer a newcomer
    putInt(bytes, 16, 5);
    putInt(bytes, 20, 6);
    putInt(bytes, 24, 7);
    const int blocks[][4] = {{2, 0, 0, 3}, {4, 5, 0, 2}, {1, 1, 1, 4}};
    for (int record = 0; record < kOldRecords; ++record) {
        const size_t at = 32 + static_cast<size_t>(record) * 16;
        for (int field = 0; field < 4; ++field)
            putInt(bytes, at + field * 4, record < 3 ? blocks[record][field] : -1);
    }
    putInt(bytes, 1632, 1200);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/gamedata.round", std::ios::binary).write(bytes.data(), bytes.size());
}

TEST(WholeGame, AnOlderSaveFileOpensAsTheGameInProgressAndIsGone) {
    const std::string device = dataDir() + "device";
    writeOldSave(device);
    {
        HostSession host(device);
        ASSERT_EQ(host.ask("until btnStart"), "ok");
        ASSERT_EQ(host.ask("tap btnStart"), "ok");
        ASSERT_EQ(host.ask("until nd_forecast"), "ok");
        host.ask("wait 1");
        const pz::Json saved = host.savedGame();
        EXPECT_EQ(saved["c4"].int_value(), 57);
        EXPECT_EQ(saved["a8"].int_value(), 1200);
        EXPECT_EQ(saved["a1"].int_value(), 3);
        EXPECT_EQ(saved["a4"].int_value(), 5);
        EXPECT_EQ(saved["a7"].int_value(), 0);
        EXPECT_EQ(saved["b3"].dump(), "[[2,0,0,3],[4,5,0,2],[1,1,1,4]]");
        const pz::Json tree = host.askJson("tree");
        int blocks = 0;
        for (const pz::Json& node : tree.array_items()) {
            const std::string frame = node["frame"].string_value();
            blocks += node["type"].string_value() == "WXSprite" && frame.rfind("cell", 0) == 0 &&
                      frame.find("yingzi") == std::string::npos;
        }
        EXPECT_EQ(blocks, 3);
        EXPECT_FALSE(std::filesystem::exists(device + "/gamedata.round"));
        EXPECT_EQ(host.finish(), 0);
    }
    // The next start reads the new record alone.
    HostSession again(device);
    ASSERT_EQ(again.ask("until btnStart"), "ok");
    EXPECT_EQ(again.savedGame()["a8"].int_value(), 1200);
}

TEST(WholeGame, AShortOldSaveIsLeftAloneAndTheGameStartsFresh) {
    const std::string device = dataDir() + "device";
    std::filesystem::create_directories(device);
    std::ofstream(device + "/gamedata.round", std::ios::binary) << std::string(100, '\x01');
    HostSession host(device);
    ASSERT_EQ(host.ask("until btnStart"), "ok");
    EXPECT_EQ(host.savedGame()["a7"].int_value(), 1);
    EXPECT_TRUE(std::filesystem::exists(device + "/gamedata.round"));
}

}  // namespace
}  // namespace tembril::test
