/// The jigsaw mode's saved player profile: open pictures, carried pieces, finished levels, watched videos, the
/// mode being played and kept fields that nothing reads. One JSON object in one settings entry, saved at every
/// change. Also the package requests ahead of the player and two score functions.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/VorlundSdk.h"
#include "util/CDataJsonSer.h"

struct ModeCfg {
    int boardType = 0;
    int mode = 0;
    int firstLevel = 1;
    std::string buttonImage;
};

class CDataCenter : public CDataJsonSer, public VorlundDelegate {
public:
    /// The one profile, created (and loaded) on the first call.
    static CDataCenter* instance();
    CDataCenter();
    ~CDataCenter() override = default;

    virtual int getColorStyle() const { return colorStyle; }
    virtual void setColorStyle(int style) { colorStyle = style; }
    virtual const ModeCfg* getCurModeCfg() const { return curModeCfg; }
    virtual void setCurModeCfg(const ModeCfg* cfg) { curModeCfg = cfg; }
    virtual std::vector<int> getJigsawSavedLvlsVec() const { return _jigsawSavedLvlsVec; }
    virtual int getLocalJigsawCnt() const { return localJigsawCnt; }
    virtual void setLocalJigsawCnt(int count) { localJigsawCnt = count; }

    void init();
    void loadData();
    void saveData();
    std::string getSaveKey() const;

    void setOpenedJigsawCnt(int count);
    /// Spends carried pieces on the next pictures; `opened` gets each opened index, then the first closed one.
    void dealPieceLeftAutoMultiOpenJigsaws(std::vector<int>& opened);
    void setJigsawState(int levelCode, int state, bool ever);
    void setOnlineJigsawScanedVideoAd(int index);
    bool beOnlineJigsawScanedVideoAd(int index);

    // Packages of online levels.
    void checkDownloadJigsawsByIdx(int index, bool byAuto);
    void checkDownloadJigsawsWhenUnlock();
    bool hasDownloaded(int index) const;

    /// The stored-state maps, keyed by decimal text.
    using IntMap = std::map<std::string, int>;

    const std::map<int, std::string> boardTypeNames = {{0, "othr"}, {1, "othl"}, {2, "hexr"}, {3, "othl8"}};
    const std::map<int, std::string> modeNames = {{0, "normal"}, {1, "small"}, {2, "bomb"}, {3, "time"}, {4, "flash"}};
    const std::vector<ModeCfg> modeCfgs = {{3, 0, 1, "btnMode2.png"}};
    const std::string version = "1.1";
    const ModeCfg* curModeCfg = nullptr;
    int localJigsawCnt = 0;

    // Saved fields; each is stored under its own name.
    int colorStyle = 0;
    int _playModeIdx = 0;
    IntMap _openModeIdxDic = {{"0", 1}};
    IntMap _lvlsPlaying;
    IntMap _finishedJigsawDic;
    IntMap _everFinishedJigsawDic;
    int _openedJigsawCnt = 0;
    int _jigsawPiecesLeft = 0;
    int _giftPercent = 0;
    std::vector<int> _jigsawSavedLvlsVec;
    int _coins = 10;
    int _curPlayCd = -1;
    std::vector<int> _boughtCdsArr = {0};
    int _jigsawSBPiecesLeft = 0;
    std::vector<int> _ownStoryBookArr;
    IntMap _sbPlaying;
    IntMap _sbOpened;
    IntMap _sbFinished;
    IntMap _mp_1;
};

extern CDataCenter* g_data;

int getPerLineAddScoreByCnt(int lines);
int getLevelScore(int level);
