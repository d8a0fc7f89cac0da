// Level lists and level files: the records a list item gives, online levels and their folders, the refusal of a
// list that names a level unsafely, the order of the built-in and the stored online list, the channel reorder,
// the scene-animation file with its grid, the tile and end-order maps, and the keys of a level's saved state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/JigsawStage.h"

namespace {

using tembril::test::dataDir;

// Puts a file in the data folder, where the tests then find it by its bare name. The assertion
// leaves only this helper when it fails; the calling test runs on.
void write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, dataDir() + name));
}

class JigsawLevelCfgTest : public tembril::test::JigsawStage {};

TEST_F(JigsawLevelCfgTest, ListItemsGiveBuiltInLevels) {
    // An item holds the name, the music, the frame picture and, if it has exactly four strings,
    // the mask. The list also carries an item of five strings and one that is a plain number.
    write("l.json", R"({"version":"3","list":[["N","M.mp3","F.png"],["K","M2.mp3","F2.png","mask.png"],
                       ["V","a","b","c","d"],7]})");
    const std::vector<jigsawLevelCfg> levels = createLvlsFromCfgFile("l.json", false);
    ASSERT_EQ(levels.size(), 4u);
    const jigsawLevelCfg& n = levels[0];
    // The file names of a level are built from the item's first string: "N" gives the resource
    // name "N_pieces48", and the sheet and picture names extend that.
    EXPECT_EQ(n.resName, "N_pieces48");
    EXPECT_EQ(n.pieceFramePrefix, "N_pieces48_");
    EXPECT_EQ(n.picLogo.lockImage, "N_lock.webp");
    EXPECT_EQ(n.picLogo.unlockImage, "N_unlock.webp");
    EXPECT_EQ(n.picLogo.maskImage, "zhezhao.png");
    EXPECT_EQ(n.picLogo.frameImage, "F.png");
    EXPECT_EQ(n.music, "M.mp3");
    EXPECT_EQ(n.pieceSheets, std::vector<std::string>{"N_pieces48.plist"});
    EXPECT_EQ(n.pictureImage, "N_pieces48_bk.webp");
    // Without a download prefix in the list there is nothing to fetch, so the level counts as
    // downloaded.
    EXPECT_TRUE(n.zipUrl.empty());
    EXPECT_TRUE(n.downloaded);
    EXPECT_EQ(n.logoStyle, kLogoPicture);
    EXPECT_EQ(levels[1].picLogo.maskImage, "mask.png");
    // Five strings do not give a mask: the item falls back to the default one, as an item of three
    // does.
    EXPECT_EQ(levels[2].picLogo.maskImage, "zhezhao.png");
    EXPECT_EQ(levels[3].resName, "_pieces48");  // not an array: an empty level, in its place
    EXPECT_TRUE(createLvlsFromCfgFile("missing.json", false).empty());
}

TEST_F(JigsawLevelCfgTest, AnOnlineLevelIsDownloadedOnceItsFolderExists) {
    write("o.json", R"({"downloadUrlPrefix":"http://x/","list":[["A","m","f"],["B","m","f"]]})");
    // The folder has to exist before the list is read, because reading the list is what decides
    // whether a level is downloaded.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dataDir() + "B_pieces48"));
    const std::vector<jigsawLevelCfg> levels = createLvlsFromCfgFile("o.json", false);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].zipUrl, "http://x/A_pieces48.zip");
    EXPECT_FALSE(levels[0].downloaded);
    EXPECT_TRUE(levels[1].downloaded);
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Only a level whose folder exists adds it to the search paths, so its files can be opened by
    // bare name.
    EXPECT_NE(std::find(paths.begin(), paths.end(), dataDir() + "B_pieces48/"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), dataDir() + "A_pieces48/"), paths.end());
}

class JigsawHostileNameTest : public tembril::test::JigsawStage, public ::testing::WithParamInterface<const char*> {};

TEST_P(JigsawHostileNameTest, RefusesTheWholeList) {
    // Skipping the one item would renumber every level after it, so nothing of the list is taken.
    write("h.json", std::string(R"({"downloadUrlPrefix":"http://x/","list":[["good","m","f"],[")") + GetParam() +
                        R"(","m","f"]]})");
    // The first item, "good", is valid by itself and is still dropped with the rest.
    EXPECT_TRUE(createLvlsFromCfgFile("h.json", false).empty());
    // The check on the raw text has to agree with the loader about the same list.
    EXPECT_FALSE(isValidJigsawLevelList(engine::FileUtils::getInstance()->getStringFromFile("h.json")));
}

INSTANTIATE_TEST_SUITE_P(Names, JigsawHostileNameTest,
                         ::testing::Values("../../saves", "a/b", R"(a\\b)", "..", "x\\u0000y", "tab\\there",
                                           "\\u007f"));

TEST_F(JigsawLevelCfgTest, TheOnlineListFollowsTheBuiltInOne) {
    write("list.json", R"({"list":[["A","m","f"],["B","m","f"]]})");
    write("list-online.json", R"({"version":"2","downloadUrlPrefix":"http://x/","list":[["C","m","f"]]})");
    // dealLevelsCfgByGroup takes no arguments and leaves its result in g_levelsCfgArr, so the
    // globals are set up before the call.
    g_bCfg = CbCfg::instance();
    g_data = CDataCenter::instance();
    dealLevelsCfgByGroup();
    ASSERT_EQ(g_levelsCfgArr.size(), 3u);
    EXPECT_EQ(g_levelsCfgArr[2].resName, "C_pieces48");
    EXPECT_TRUE(g_levelsCfgArr[2].isOnline());
    // Counts the built-in levels only, which makes it the index of the first online level, 2 here.
    EXPECT_EQ(g_data->getLocalJigsawCnt(), 2);

    // The second call rebuilds the list instead of adding to it: the size drops from 3 to 2.
    g_bCfg->useOnlineList = 0;
    dealLevelsCfgByGroup();
    EXPECT_EQ(g_levelsCfgArr.size(), 2u);
}

TEST_F(JigsawLevelCfgTest, AChannelMovesItsLevelToTheFront) {
    // Writes the list as the first letters of its levels, so an order can be compared as "CAB".
    const auto names = [] {
        std::string text;
        for (const jigsawLevelCfg& level : g_levelsCfgArr)
            text += level.resName.substr(0, 1);
        return text;
    };
    // The third dash-separated field has to contain "jigsaw", with a prefix such as 7070 allowed,
    // and the fourth names the level. "C" moves to the front while A and B keep their order. A
    // missing fourth field, another third field or an unknown level changes nothing.
    const struct {
        const char* channel;
        const char* order;
    } cases[] = {{"a-b-jigsaw-C", "CAB"}, {"a-b-jigsaw", "ABC"}, {"a-b-other-C", "ABC"},
                 {"a-b-jigsaw-Z", "ABC"}, {"", "ABC"},           {"a-b-7070jigsaw-B", "BAC"}};
    for (const auto& c : cases) {
        // The function reorders the global list in place, so each case starts from a fresh A, B,
        // C.
        g_levelsCfgArr.assign(3, jigsawLevelCfg());
        g_levelsCfgArr[0].resName = "A_pieces48";
        g_levelsCfgArr[1].resName = "B_pieces48";
        g_levelsCfgArr[2].resName = "C_pieces48";
        dealJigsawOrderFromChannel(c.channel, false);
        EXPECT_EQ(names(), c.order) << c.channel;
    }
}

TEST_F(JigsawLevelCfgTest, TheSceneAnimationFileChoosesTheGridAndMayAnimateTheLogo) {
    // Three animations: one waits for two pieces, one for every piece of a 48-piece board, and one
    // has only blanks between its brackets, which is an empty list.
    write(
        "S_pieces48.json", R"({"动画列表":["a","b"],"用那个尺寸":3,"出块方式列表":[[1,2],[3]],
        "动画配置":[{"名字":"one","条件块序列":[1,2],"动画方式":4,"层级o":2,"隐藏块序列o":[5],"单块不动o":1},
                    {"名字":"whole","条件块序列":[)" +
                               [] {
                                   // Joins the ids 1 to 48 with commas, with none before the
                                   // first.
                                   std::string ids;
                                   for (int i = 1; i <= 48; ++i)
                                       ids += (i > 1 ? "," : "") + std::to_string(i);
                                   return ids;
                               }() +
                               R"(],"动画方式":2},{"名字":"again","条件块序列":[)" + std::string(95, ' ') + R"(]}]})");
    // These fields are set before the call because it uses them: resName gives the file name,
    // pieceFramePrefix goes before each animation name, and the mask in picLogo is handed on to
    // the animated logo.
    jigsawLevelCfg level;
    level.resName = "S_pieces48";
    level.pieceFramePrefix = "S_pieces48_";
    level.picLogo = {"lock.webp", "unlock.webp", "m.png", "f.png"};
    level.dealSkelJsonFile();
    EXPECT_EQ(level.skelCfgFile, "S_pieces48.json");
    EXPECT_EQ(level.sizeType, 3);
    // sizeType is an index into jigsawCfgArr, so 3 has to lead to the entry with the 108 map.
    EXPECT_EQ(jigsawCfgArr[size_t(level.sizeType)].tileMapSuffix, "_map108.json");
    EXPECT_EQ(level.skelAniNames, (std::vector<std::string>{"S_pieces48_a", "S_pieces48_b"}));
    EXPECT_EQ(level.appearModes, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    ASSERT_EQ(level.sceneSkels.size(), 3u);
    // The sids count from 1 in file order, and the entry with the empty list still takes a place.
    EXPECT_EQ(level.sceneSkels[0].sid, 1);
    EXPECT_EQ(level.sceneSkels[1].sid, 2);
    EXPECT_EQ(level.sceneSkels[0].name, "S_pieces48_one");
    EXPECT_EQ(level.sceneSkels[0].layer, 2);
    EXPECT_EQ(level.sceneSkels[0].hidePieces, std::vector<int>{5});
    EXPECT_TRUE(level.sceneSkels[0].singleStill);
    EXPECT_FALSE(level.sceneSkels[1].singleStill);
    // The logo comes from the entry that lists all 48 pieces, with that entry's mode 2. The empty
    // list after it does not replace it.
    EXPECT_EQ(level.logoStyle, kLogoAnimated);
    EXPECT_EQ(level.animLogo.skelNames, std::vector<std::string>{"S_pieces48_whole"});
    EXPECT_EQ(level.animLogo.aniMode, 2);
    EXPECT_EQ(level.animLogo.maskImage, "m.png");
    EXPECT_TRUE(level.animLogo.skelLayout2);
}

TEST_F(JigsawLevelCfgTest, AGridOutsideTheTableKeepsGridZero) {
    // Too large, negative and quoted values all fall back to 0. The plain 2 is the counter-check
    // that a valid index gets through.
    for (const char* value : {"7", "-1", "5", "\"3\"", "2"}) {
        write("g.json", std::string(R"({"用那个尺寸":)") + value + "}");
        std::string error;
        EXPECT_EQ(getSkelCfgFromFile("g.json", error, "").sizeType, std::string(value) == "2" ? 2 : 0) << value;
    }
    std::string error;
    EXPECT_EQ(getSkelCfgFromFile("none.json", error, "").sizeType, 0);
    // A missing file also gives grid 0, so the error text is what tells it from a file that chose
    // 0.
    EXPECT_FALSE(error.empty());
}

TEST_F(JigsawLevelCfgTest, TileAndEndOrderMapsReadTheirLayers) {
    std::string data;
    // 18 cells fill 9 columns and 2 rows. Only cell 10 is 0, and 10 = 1 * 9 + 1 puts it at column
    // 1, row 1.
    for (int i = 0; i < 18; ++i)
        data += std::string(i ? "," : "") + (i == 10 ? "0" : "4");
    write("t.json", R"({"layers":[{"name":"Other","data":[1]},{"name":"Tile Layer 1","data":[)" + data + "]}]}");
    const auto groups = getSplitAreaFromMapCfg("t.json", engine::Size(9, 2));
    // Cells of value 0 are collected under the key "99"; other cells go under their own number.
    // The layer is picked by its name, so "Other" adds nothing.
    ASSERT_EQ(groups.count("99"), 1u);
    EXPECT_EQ(groups.at("99"), std::vector<engine::Vec2>{engine::Vec2(1, 1)});
    EXPECT_EQ(groups.at("4").size(), 17u);
    // A width of 0 cannot split a cell index into row and column, so the result is empty.
    EXPECT_TRUE(getSplitAreaFromMapCfg("t.json", engine::Size(0, 2)).empty());

    std::string waves;
    for (int i = 0; i < 48; ++i)
        waves += std::string(i ? "," : "") + (i == 0 ? "12" : i == 47 ? "0" : "3");
    write("e.json", R"({"layers":[{"type":"objectgroup"},{"type":"tilelayer","data":[)" + waves +
                        R"(]},{"type":"tilelayer","data":[7]}]})");
    // The first tile layer is read; the object group before it and the second tile layer are
    // passed over.
    const auto order = getEndOrderMap("e.json", engine::Size(6, 8));
    EXPECT_EQ(order.size(), 48u);
    // The map lists the top row first, while ids start at the bottom row. Cell 0 is therefore id 7
    // * 6 + 1 = 43, and its 12 is limited to 8. Cell 47, at the bottom right, is id 6, and its 0
    // is raised to 1.
    EXPECT_EQ(order.at(43), 8);
    EXPECT_EQ(order.at(6), 1);
    EXPECT_EQ(order.at(1), 3);
    EXPECT_TRUE(getEndOrderMap("e.json", engine::Size(0, 8)).empty());
    EXPECT_TRUE(getEndOrderMap("none.json", engine::Size(6, 8)).empty());
}

TEST_F(JigsawLevelCfgTest, ALevelKeyNamesItsListBookAndTrayStyle) {
    g_levelsCfgArr.assign(5, jigsawLevelCfg());
    // Level numbers count from 1, so level 5 is at index 4. Its resource name "12" is what enters
    // the key, not the number 5.
    g_levelsCfgArr[4].resName = "12";
    g_levelsCfgArr[4].sizeType = 3;
    g_storyBookCfgArr.assign(3, std::vector<jigsawLevelCfg>(5));
    g_storyBookCfgArr[2][4].resName = "12";
    const std::string base = "block_gamesave_jigsaw_level_12_sizeType0_classic";
    EXPECT_EQ(_JigsawProfileKey(false, 5, -1), base);
    // The book suffix needs both the story book flag and a book index of 0 or more; with either
    // one missing the key is the plain one.
    EXPECT_EQ(_JigsawProfileKey(false, 5, 2), base);
    EXPECT_EQ(_JigsawProfileKey(true, 5, 2), base + "_sb2");
    EXPECT_EQ(_JigsawProfileKey(true, 5, -1), base);
    const jigsawLevelCfg cfg = _JigsawLevelConfig(false, 5, -1);
    // The list entry has grid 3, but the returned record has 0, in line with the sizeType0 in the
    // key.
    EXPECT_EQ(cfg.sizeType, 0);
    EXPECT_EQ(cfg.lvlNum, 5);
}

}  // namespace
