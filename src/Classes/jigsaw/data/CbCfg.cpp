/// The tuning records' values and the jigsaw set-up that creates them and completes them from the level list.
#include "jigsaw/data/CbCfg.h"

#include <cmath>

#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawLogo.h"
#include "jigsaw/data/JigsawStart.h"
#include "jigsaw/scenes/CSkelPoolSync2.h"

// Builds the tuning records and brings the jigsaw mode up in a fixed order. The pointers here stay
// null until `initStyle` sets them to objects with static lifetime, so users share them and must
// not delete them. Set-up then fills the board layouts, builds the level list, fits the quotas to
// its length and lets the profile spend its carried pieces. Code that may run before set-up has to
// check the pointers or go through `instance()`.
CbCfg* g_bCfg = nullptr;
CStyle* g_style = nullptr;
CGuide* g_guide = nullptr;
CEffectPool* g_efxPool = nullptr;
CSkelPoolSync2* g_skelPool = nullptr;
GameCfg g_gameCfg = {"tembril", {640, 1136}, "tembril", ""};
int g_gameType = 0;

namespace {

constexpr int kQuotaAfterDefaults = 15;
constexpr int kOnlineListMargin = 2;

engine::Color4B rgb(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b, 255};
}

MapCfg squareLayout(int tiles) {
    MapCfg cfg;
    cfg.mapWidth = cfg.mapHeight = tiles;
    cfg.tileWidth = cfg.tileHeight = 74;
    cfg.backgroundImage = "orthbk";
    cfg.hintImage = "orthHint";
    cfg.tileImage = "orth";
    cfg.shadowImage = "orthShadow";
    cfg.defaultValue = -1;
    cfg.secondValue = -3;
    cfg.intA = 3;
    cfg.intB = 8;
    cfg.size = {5, 5};
    return cfg;
}

MapCfg hexLayout() {
    MapCfg cfg;
    cfg.mapWidth = cfg.mapHeight = 9;
    cfg.tileWidth = 70;
    // A regular hexagon 70 wide between its flat sides is 140/√3, about 80.8, from corner to
    // corner.
    cfg.tileHeight = 140 / std::sqrt(3.0f);
    cfg.backgroundImage = "hexbk";
    cfg.hintImage = "hexHint";
    cfg.tileImage = "hex";
    cfg.shadowImage = "hexShadow";
    cfg.defaultValue = -1;
    cfg.secondValue = -3;
    cfg.orientation = 3;
    cfg.intA = 3;
    cfg.intB = 21;
    cfg.size = {4, 4};
    // Twenty cells of the 9 by 9 grid are left out. By the second number, the rows keep 5, 6, 7,
    // 8, 9, 8, 7, 6 and 5 cells, which makes a hexagon of 61 cells.
    const int blanks[][2] = {{0, 0}, {1, 0}, {7, 0}, {8, 0}, {0, 1}, {7, 1}, {8, 1}, {0, 2}, {8, 2}, {8, 3},
                             {8, 5}, {0, 6}, {8, 6}, {0, 7}, {7, 7}, {8, 7}, {0, 8}, {1, 8}, {7, 8}, {8, 8}};
    for (const auto& cell : blanks)
        cfg.blankCells.emplace_back(cell[0], cell[1]);
    return cfg;
}

}  // namespace

CbCfg::CbCfg() {
    leaderboardIds["tembril_2"] = std::vector<std::vector<std::string>>(5, std::vector<std::string>(4));
}

CbCfg* CbCfg::instance() {
    static CbCfg cfg;
    return &cfg;
}

// With the default 5, 10, 15, 15, 15 and 8 levels the list becomes 0, 5, 10, 15, 15, 15, 15, 15.
// The 0 makes the first picture free and moves each default to the next one. Repeating the call
// with the same count changes nothing.
void CbCfg::completeOpenPieces(int levelCount) {
    if (static_cast<int>(lvlOpenPieces.size()) >= levelCount) return;
    lvlOpenPieces.insert(lvlOpenPieces.begin(), 0);
    while (static_cast<int>(lvlOpenPieces.size()) < levelCount)
        lvlOpenPieces.push_back(kQuotaAfterDefaults);
}

CStyle::CStyle() {
    colors = {{"1", rgb(220, 101, 85)},  {"2", rgb(231, 106, 130)}, {"3", rgb(237, 149, 74)},  {"4", rgb(255, 198, 62)},
              {"5", rgb(92, 190, 228)},  {"6", rgb(89, 203, 134)},  {"7", rgb(152, 220, 85)},  {"8", rgb(77, 213, 176)},
              {"9", rgb(126, 142, 213)}, {"10", rgb(238, 196, 43)}, {"11", rgb(35, 160, 137)}, {"12", rgb(211, 70, 71)},
              {"s", rgb(0, 200, 0)}};
    // The theme lists for colours, buttons and backgrounds run in parallel with two entries
    // apiece, so a new theme needs an entry in all three.
    themeColors = {{{"g", rgb(196, 196, 196)}, {"back", rgb(68, 68, 68)}},
                   {{"g", rgb(128, 128, 128)}, {"back", rgb(230, 230, 230)}}};
    unusedTexts = {"", ""};
    themeButtons = {"btnSun.png", "btnMoon.png"};
    unusedColors = {rgb(255, 255, 255), rgb(255, 255, 255)};
    themeBackgrounds = {"bg1.png", "bg2.png"};
}

CStyle* CStyle::instance() {
    static CStyle style;
    return &style;
}

CGuide::CGuide() {
    stepPoints = {{"stepPt01", {2, 2}}, {"stepPt02", {2, 2}}, {"stepPt11", {2, 2}}, {"stepPt12", {2, 2}},
                  {"stepPt21", {1, 2}}, {"stepPt22", {2, 3}}, {"stepPt31", {1, 2}}, {"stepPt32", {0, 1}}};
}

CGuide* CGuide::instance() {
    static CGuide guide;
    return &guide;
}

void initStyle() {
    g_style = CStyle::instance();
    CbCfg* cfg = CbCfg::instance();
    cfg->setUpFlag = false;
    g_bCfg = cfg;
    g_guide = CGuide::instance();
    g_data = CDataCenter::instance();
    // Static, because the global pointer outlives this call.
    static CEffectPool effects;
    g_efxPool = &effects;
    g_skelPool = CSkelPoolSync2::instance();

    // The indexes are the keys of the profile's `boardTypeNames`; 3, "othl8", is the 8 by 8
    // square. Entry 1 is a copy, so later changes to entry 0 do not reach it.
    g_mapCfg[0] = squareLayout(10);
    g_mapCfg[1] = g_mapCfg[0];
    g_mapCfg[2] = hexLayout();
    g_mapCfg[3] = squareLayout(8);

    // Six columns by eight rows give the 48-piece grid, 756 by 1008 in tile units.
    g_jigsawCfg.tileWidth = g_jigsawCfg.tileHeight = 126;
    g_jigsawCfg.mapWidth = 6;
    g_jigsawCfg.mapHeight = 8;
    g_jigsawCfg.defaultValue = -1;
    g_jigsawCfg.secondValue = -3;
    g_jigsawCfg.offsetX = 0;
    g_jigsawCfg.flag = false;

    if (g_release) {
        cfg->editorMode = false;
    } else {
        for (int lines = 1; lines <= 10; ++lines)
            (void)getPerLineAddScoreByCnt(lines);
    }
    if (cfg->skipFirstLvls != 0) cfg->playFirstLvls = 0;

    // The order matters: the level count comes from the finished list, the quotas are filled up to
    // that count, and the automatic opening below reads both. Until then the count is its default
    // of 8.
    dealLevelsCfgByGroup();
    cfg->lvlsCnt = static_cast<int>(g_levelsCfgArr.size());
    cfg->completeOpenPieces(cfg->lvlsCnt);

    std::vector<int> opened;
    g_data->dealPieceLeftAutoMultiOpenJigsaws(opened);
    // Setting the opened count makes the same check, but that happens just when a picture opens.
    // This one covers a start at which the carried pieces open nothing.
    if (cfg->useOnlineList && g_data->_openedJigsawCnt >= g_data->getLocalJigsawCnt() - kOnlineListMargin) {
        updateJigsawOnlineCfg();
    }
}

bool beAdCanShould() {
    return false;
}

bool beKBWall() {
    return g_gameType <= 15;
}

bool beKBWallFloorBlank() {
    // Type 14 also satisfies `beKBWall`, so a blank floor implies a wall.
    return g_gameType == 14;
}

bool shouldBuildWall() {
    return g_bCfg && g_bCfg->buildWall;
}
