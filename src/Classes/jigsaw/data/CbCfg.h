/// The jigsaw mode's tuning records, fixed in code: sounds, save keys, switches, counts, level quotas and the
/// wall layout (`CbCfg`), colours (`CStyle`), tutorial points (`CGuide`) and the product record (`GameCfg`); the
/// delays and event names (`CGConst`) are the start-up's. `initStyle` creates them when the jigsaw mode starts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/CGConst.h"
#include "engine/core/Types.h"

class CbCfg {
public:
    static CbCfg* instance();

    std::string btnSound = "btn.mp3";
    std::string playSound = "play.mp3";
    std::string appearSound = "appear.mp3";
    std::string putSound = "put1.mp3";
    std::string woodSound = "wood.mp3";
    std::string scoreSound = "score.mp3";
    std::string overSound = "over.mp3";
    std::string newRecordSound = "newRecord.mp3";
    std::string selectSound = "select.mp3";
    std::string mergeSound = "123.mp3";
    std::string jigsawOverSound = "jigsawOver.mp3";
    std::string wallFinishSound = "zhaungxiu.mp3";
    std::string picOnWallSound = "picOnwall.mp3";
    std::string gameSaveKey = "block_gamesave";
    std::string highScoreKey = "block_gamehighscore";
    std::string privacyPageUrl;   ///< a setting
    std::string privacyPageUrl2;  ///< a setting
    std::string contactMail;      ///< a setting
    std::map<std::string, std::vector<std::vector<std::string>>> leaderboardIds;
    std::string cfgSaveKey = "block_gameCfg";
    bool unusedFlag0 = false;
    int unusedInt0 = 3;
    int firstLvlsCnt = 3;
    int unusedInts1[2] = {4, 1};
    float unusedFloats0[5] = {0.0f, 0.1f, 1.0f, 0.3f, 0.1f};
    float pieceBackSpeed = 2000.0f;
    float unusedFloats1[7] = {0.03f, 0.1f, 1.0f, 2.0f, 0.6f, 1.04f, 1.02f};
    double unusedNumbers0[2] = {0, 0};
    int skipFirstLvls = 0;
    int unusedInt2 = 1;
    int playFirstLvls = 1;
    int unusedInts3[9] = {1, 1, 0, 1, 1, 1, 1, 0, 0};
    int unusedInts4[6] = {1, 0, 0, 0, 0, 4};
    int unusedInts5[4] = {1, 1, 1, 1};
    bool setUpFlag = true;  ///< cleared by `initStyle`
    int unusedInts6[5] = {5, -1, 0, 0, 0};
    int useOnlineList = 1;
    int unusedInts7[3] = {1, 1, 1};
    double unusedNumber1 = 0;
    float unusedFloat2 = 1.5f;
    std::vector<int> unusedList0 = {1, 10};
    int unusedInt8 = 180, unusedInt9 = 96;
    float unusedFloat3 = 0.15f, unusedFloat4 = 0.5f;
    int unusedInt10 = 128, unusedInt11 = 10, unusedInt12 = 128;
    float unusedFloat5 = 1.5f;
    int unusedInt13 = 3;
    std::map<std::string, std::string> unusedMap0 = {{"none", ""}, {"select", "s"}, {"gray", "g"}, {"bomb", "b"}};
    std::vector<std::vector<int>> unusedList1 = {{8, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    int unusedInt14 = 3;
    int dicePieces = 7;
    int lvlsCnt = 8;
    std::vector<int> lvlOpenPieces = {5, 10, 15, 15, 15};
    float wallPicScale = 1.0f;
    float picScale = 1.0f;
    bool finishOnBack = false;
    bool unusedFlag1 = false;
    int wallAheadCnt = 6;
    bool customEditLvl = false;
    bool editorMode = false;
    bool editorSkelPlus = true;
    bool unusedFlag2 = true;
    bool editorFinished = false;
    bool autoPlay = false;
    bool autoPlayLog = false;
    int appearWaveForce = 0;
    float autoPlaySpeed = 1.0f;
    int unusedInt15 = 0;
    std::string orderChangedEvent = "jigsawOrderChged";
    std::string unusedText0 = "lifeTicket";
    int unusedInts16[3] = {3, 3, 14400};
    float unusedFloat6 = 0.03f;
    bool buildWall = false;
    std::string wallSceneFmt;
    std::vector<int> wallSectionWidths;
    int wallFramesPerSection = 1;
    int wallTagModulo = 1;
    std::vector<int> wallClockSections;
    /// What every level plays with whatever its record says: the grid (0: 48 pieces, 3: 108, 4: 192) and the
    /// tray of corner categories. The product plays the 48-piece grid with one tray page.
    int levelSizeType = 0;
    bool levelSplitByCategory = false;
    /// A next level is reached through the wall and its interstitial rather than opened in place.
    bool nextLevelThroughWall = true;

    /// Completes `lvlOpenPieces` to `levelCount` entries: a 0 in front, then 15s; a long enough list stays.
    void completeOpenPieces(int levelCount);

private:
    CbCfg();
};

class CStyle {
public:
    static CStyle* instance();
    std::map<std::string, engine::Color4B> colors;
    std::vector<std::map<std::string, engine::Color4B>> themeColors;
    std::vector<std::string> unusedTexts;
    std::vector<std::string> themeButtons;
    std::vector<engine::Color4B> unusedColors;
    std::vector<std::string> themeBackgrounds;

private:
    CStyle();
};

class CGuide {
public:
    static CGuide* instance();
    std::map<std::string, int> unusedMap;
    std::map<std::string, engine::Vec2> stepPoints;

private:
    CGuide();
};

struct GameCfg {
    std::string productCode;
    engine::Size designSize;
    std::string productCode2;
    std::string extra;
};

class CDataCenter;
class CEffectPool;
class CSkelPoolSync2;

extern CbCfg* g_bCfg;
extern CStyle* g_style;
extern CGuide* g_guide;
extern CEffectPool* g_efxPool;
extern CSkelPoolSync2* g_skelPool;
extern GameCfg g_gameCfg;
extern int g_gameType;
/// Defined by the start-up.
extern bool g_release;

/// The jigsaw set-up: records, profile, pools, level list, quotas, automatic opening and the online list check.
void initStyle();
bool beAdCanShould();
bool beKBWall();
bool beKBWallFloorBlank();
bool shouldBuildWall();
