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
    const size_t index = static_cast<size_t>(level - 1);
    jigsawLevelCfg cfg = storyMode ? g_storyBookCfgArr.at(static_cast<size_t>(bookIdx)).at(index)
                                   : g_levelsCfgArr.at(index);
    if (g_bCfg && g_bCfg->customEditLvl) cfg = g_customEditLvlCfg;
    cfg.sizeType = 0;
    test_jigsaw_sizeType = 0;
    cfg.lvlNum = level;
    Split_Pieces_Dir_26 = false;
    return cfg;
}

std::string _JigsawProfileKey(bool storyMode, int level, int bookIdx) {
    const jigsawLevelCfg cfg = _JigsawLevelConfig(storyMode, level, bookIdx);
    std::string key = CbCfg::instance()->gameSaveKey + "_jigsaw_level_" + cfg.resName + "_sizeType" +
                      std::to_string(cfg.sizeType);
    if (_JigsawType() == kAllInTray) key += "_classic";
    if (storyMode && bookIdx != kNoBook) key += "_sb" + std::to_string(bookIdx);
    return key;
}
