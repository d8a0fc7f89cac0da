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

namespace {
/// The table a level is taken from; null for a story book that does not exist.
const std::vector<jigsawLevelCfg>* levelTable(bool storyMode, int bookIdx) {
    // A story level of no book (-1) is taken from the level table.
    if (!storyMode || bookIdx == kNoBook) return &g_levelsCfgArr;
    if (bookIdx < 0 || bookIdx >= static_cast<int>(g_storyBookCfgArr.size())) return nullptr;
    return &g_storyBookCfgArr[static_cast<size_t>(bookIdx)];
}
}  // namespace

bool _JigsawLevelExists(bool storyMode, int level, int bookIdx) {
    const std::vector<jigsawLevelCfg>* table = levelTable(storyMode, bookIdx);
    return table && level >= 1 && level <= static_cast<int>(table->size());
}

bool _JigsawLevelConfig(bool storyMode, int level, int bookIdx, jigsawLevelCfg& out) {
    if (!_JigsawLevelExists(storyMode, level, bookIdx)) return false;
    jigsawLevelCfg cfg = (*levelTable(storyMode, bookIdx))[static_cast<size_t>(level - 1)];
    if (g_bCfg && g_bCfg->customEditLvl) cfg = g_customEditLvlCfg;
    const CbCfg* tuning = CbCfg::instance();
    cfg.sizeType = tuning->levelSizeType;
    test_jigsaw_sizeType = tuning->levelSizeType;
    cfg.lvlNum = level;
    Split_Pieces_Dir_26 = tuning->levelSplitByCategory;
    out = std::move(cfg);
    return true;
}

jigsawLevelCfg _JigsawLevelConfig(bool storyMode, int level, int bookIdx) {
    jigsawLevelCfg cfg;
    if (!_JigsawLevelConfig(storyMode, level, bookIdx, cfg)) {
        // Nothing to copy: the record stays empty, with the settings a level start relies on.
        test_jigsaw_sizeType = CbCfg::instance()->levelSizeType;
        Split_Pieces_Dir_26 = CbCfg::instance()->levelSplitByCategory;
        cfg.lvlNum = level;
    }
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
