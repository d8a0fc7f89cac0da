/// The jigsaw mode's small records outside the profile: board sizes chosen and finished, a state per level and
/// key, each level's progress per size (a file per level), and the tray categories of the current board grid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "util/CDataJsonSer.h"
#include "util/Json.h"

class GB_UserDefault;

class jigsawData : public CDataJsonSer {
public:
    static jigsawData* getInstance();
    virtual ~jigsawData();

    virtual int getEnterBgType() const { return _enterBgType; }
    virtual void setEnterBgType(int type) { _enterBgType = type; }

    /// Sizes below 1 are ignored.
    void setBoardSize(int rows, int cols);
    int getRows() const { return _rows; }
    int getCols() const { return _cols; }
    bool isPieceInRightDir(int pieceId, int category) const;
    std::vector<int> pieceInWhichDir(int pieceId) const;
    int pieceCountInDir(int category) const;

    int readLevelDiffData(const std::string& name, std::vector<int>& values);
    void saveLevelDiffData(const std::string& name, int index, int value);
    void saveLevelDiffData(int index, int value);

    void setDiffLevelState(int level, int key, int value);
    int getDiffLevelState(int level, int key);
    void setSelectDiffLevelPecent(int level, int sizeIndex);
    void setDiffLevelFinishPecent(int sizeIndex, bool finished);
    bool isJigsawSelectDiffGuidFinish();
    void saveJigsawSelectDiffGuidFinished();

    void initEventData(int level, int sizeIndex);
    void fillEventData() {}
    void addMaskShowTime(int, long) {}
    void sendJigsawSelectDiffTestEvent() {}
    void sendJigsawStartTestEvent() {}
    void sendJigsawEndTestEvent(int) {}
    void sendJigsawEnterBackgroundTest() {}
    void sendJigsawEnterForegroundTest() {}
    void sendBlockStartTest(int) {}
    void sendBlockEndTest(int, bool, int) {}

    /// The per-level file name; empty for a name that fails the level-name check.
    static std::string levelFileName(const std::string& name);
    GB_UserDefault* store() const { return _store.get(); }

private:
    jigsawData();
    int _enterBgType = 0;
    pz::Json _diffRecord;
    std::string _levelName;
    int _eventLevel = 0;
    int _eventSizeIndex = 0;
    std::unique_ptr<GB_UserDefault> _store;
    int _rows = 8;
    int _cols = 6;
};

double crt(double x);
float max(float a, float b);
double cardano(double a, double b, double x);
