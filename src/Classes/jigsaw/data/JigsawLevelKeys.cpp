/// A level's configuration record as a level start takes it, and the key of its saved state.
#include "jigsaw/data/JigsawLevelKeys.h"

#include "jigsaw/data/CbCfg.h"

int test_jigsaw_sizeType = 0;
bool Split_Pieces_Dir_26 = false;

namespace {
constexpr int kAllInTray = 1;
constexpr int kNoBook = -1;
}  // namespace

int _JigsawType() {
    return kAllInTray;
}

jigsawLevelCfg _JigsawLevelConfig(bool storyMode, int level, int bookIdx) {
    // A story level of no book (-1) is taken from the level table; a level outside its table gives an empty
    // record rather than reading past the end.
    const bool inBook = storyMode && bookIdx >= 0 && bookIdx < static_cast<int>(g_storyBookCfgArr.size());
    const std::vector<jigsawLevelCfg>& table =
        inBook ? g_storyBookCfgArr[static_cast<size_t>(bookIdx)] : g_levelsCfgArr;
    jigsawLevelCfg cfg;
    if (level >= 1 && level <= static_cast<int>(table.size())) cfg = table[static_cast<size_t>(level - 1)];
    if (g_bCfg && g_bCfg->customEditLvl) cfg = g_customEditLvlCfg;
    cfg.sizeType = 0;
    test_jigsaw_sizeType = 0;
    cfg.lvlNum = level;
    Split_Pieces_Dir_26 = false;
    return cfg;
}

std::string _JigsawProfileKey(bool storyMode, int level, int bookIdx) {
    const jigsawLevelCfg cfg = _JigsawLevelConfig(storyMode, level, bookIdx);
    std::string key =
        CbCfg::instance()->gameSaveKey + "_jigsaw_level_" + cfg.resName + "_sizeType" + std::to_string(cfg.sizeType);
    if (_JigsawType() == kAllInTray) key += "_classic";
    if (storyMode && bookIdx != kNoBook) key += "_sb" + std::to_string(bookIdx);
    return key;
}
