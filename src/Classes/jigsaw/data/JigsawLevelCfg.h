/// The jigsaw level records: what each level of the picture wall is called, which pictures, sheets, music and
/// scene animations it has, and, for a level downloaded later, where its package is. Built from level-list files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "jigsaw/data/JigsawFileCfg.h"

struct jigsawAnimLogo {
    std::string lockImage;
    std::string underImage;
    std::string maskImage;
    std::string frameImage;
    std::vector<std::string> skelNames;
    bool skelLayout1 = false;
    bool skelLayout2 = false;
    int aniMode = 0;
};

struct jigsawPicLogo {
    std::string lockImage;
    std::string unlockImage;
    std::string maskImage;
    std::string frameImage;
};

/// How a wall frame shows a level.
enum JigsawLogoStyle { kLogoAnimated = 1, kLogoPicture = 2 };

struct jigsawLevelCfg {
    std::string resName;
    std::string pieceFramePrefix;
    std::string skelCfgFile;
    int sizeType = 0;
    bool altSkelPlacement = false;
    std::vector<std::string> skelAniNames;
    std::vector<sceneSkelCfg> sceneSkels;
    std::string pictureImage;
    bool poolFlag = false;
    int logoStyle = kLogoPicture;
    jigsawAnimLogo animLogo;
    jigsawPicLogo picLogo;
    std::string music;
    std::vector<std::string> pieceSheets;
    int lvlNum = 0;
    std::vector<std::vector<int>> appearModes;
    std::vector<std::string> cutSheets;
    std::string zipUrl;
    bool downloaded = false;

    /// Adds the package folder of a downloaded level to the search paths and reads its scene-animation file.
    void checkAddSearchPath();
    /// Reads `resName` + ".json" when it exists and merges it into the record.
    void dealSkelJsonFile();
    bool isOnline() const { return !zipUrl.empty(); }
};

extern std::vector<jigsawLevelCfg> g_levelsCfgArr;
extern const std::vector<std::string> g_jigsawLevelsABTestArr;
extern int g_wjAbTest;
extern jigsawLevelCfg g_customEditLvlCfg;
extern std::vector<std::vector<jigsawLevelCfg>> g_storyBookCfgArr;
extern const std::map<std::string, int> jigsawGameKeys;

/// Whether a level name may name folders and files: no "/", "\", ".." and no control character.
/// Package folders, zip paths, search paths and save-file names rely on it.
bool isSafeJigsawLevelName(const std::string& name);
/// Whether a level-list text parses as an object with a "list" array whose names all pass the check.
bool isValidJigsawLevelList(const std::string& text);

/// The levels of one list file; empty when it cannot be read, does not parse, or names a level unsafely.
std::vector<jigsawLevelCfg> createLvlsFromCfgFile(const std::string& fileName, bool paintStyle);
/// Rebuilds `g_levelsCfgArr` from the built-in list and, when allowed, the stored online list.
void dealLevelsCfgByGroup();
/// Moves the level named by a four-part install channel to the front.
void dealJigsawOrderFromChannel(const std::string& channel, bool notify);
