/// Level-list files become level records; the built-in list comes first, the stored online list after it.
#include "jigsaw/data/JigsawLevelCfg.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "util/Json.h"
#include "util/PzStr.h"

// Builds the global level table, whose order is the level numbering: level n is entry n - 1.
// dealLevelsCfgByGroup chooses the list files, createLvlsFromCfgFile refuses or accepts each as a
// whole, and levelFromItem derives a level's file names from its one short name. Only after the
// table is built can dealJigsawOrderFromChannel move a level to the front. Building a record also
// has side effects, since a downloaded level adds its folders to the search paths.
std::vector<jigsawLevelCfg> g_levelsCfgArr;
const std::vector<std::string> g_jigsawLevelsABTestArr = {
    "", "list.json", "list-in.json", "list-jp.json", "list-kb.json", "list-ka.json", "list-kc.json", "list-ob.json"};
// Index into the list table above; 1 selects "list.json". It must stay within 0..7, because
// dealLevelsCfgByGroup uses it without a range check.
int g_wjAbTest = 1;
std::vector<std::vector<jigsawLevelCfg>> g_storyBookCfgArr;
// Used here only as a set of accepted names: the channel check looks for the key and ignores the
// number.
const std::map<std::string, int> jigsawGameKeys = {
    {"7070jigsaw", 1}, {"jigsaw7070", 1}, {"10jigsaw10", 1}, {"jigsaw", 1}};

namespace {

// Shared by the list reader and the channel lookup. If the two built names differently, no channel
// would find its level.
constexpr const char* kResSuffix = "_pieces48";
constexpr const char* kDefaultMask = "zhezhao.png";
constexpr const char* kOnlineList = "list-online.json";
constexpr int kPaintFrames = 9;
constexpr size_t kChannelParts = 4;

// Style 0 is neither picture nor animated, so the wall builder gives this level an empty node and
// dealSkelJsonFile leaves its look alone.
jigsawLevelCfg customEditLevel() {
    jigsawLevelCfg level;
    level.resName = "custom";
    level.pictureImage = "bk.jpg";
    level.logoStyle = 0;
    return level;
}

// An item is an array of name, music, frame and an optional mask. The name "cat" gives resName
// "cat_pieces48", frame prefix "cat_pieces48_" and lock picture "cat_lock.webp".
jigsawLevelCfg levelFromItem(const pz::Json& item, const std::string& prefix, bool paintStyle) {
    jigsawLevelCfg level;
    const std::string name = item[0].string_value();
    level.resName = name + kResSuffix;
    level.pieceFramePrefix = level.resName + "_";
    if (item.array_items().size() == 4) level.picLogo.maskImage = item[3].string_value();
    level.picLogo.frameImage = item[2].string_value();
    level.music = item[1].string_value();
    if (level.picLogo.maskImage.empty()) level.picLogo.maskImage = kDefaultMask;
    level.picLogo.lockImage = name + "_lock.webp";
    level.picLogo.unlockImage = name + "_unlock.webp";
    if (paintStyle) {
        level.picLogo.lockImage = name + "_paint_lock.webp";
        // Without a painted lock picture the level shows its painted background, in a random frame
        // from 1 to 9 that replaces the one from the list. lockImage keeps the absent name, for
        // which the wall uses its placeholder.
        if (!engine::FileUtils::getInstance()->isFileExist(level.picLogo.lockImage)) {
            level.picLogo.unlockImage = name + "_paint_bk.webp";
            char frame[32];
            std::snprintf(frame, sizeof frame, "frame_%d.png", engine::Seeds::instance().randomInt(1, kPaintFrames));
            level.picLogo.frameImage = frame;
        }
    }
    level.pieceSheets = {level.resName + ".plist"};
    level.pictureImage = paintStyle ? name + "_paint_bk.webp" : level.resName + "_bk.webp";
    // A list without a download prefix describes levels shipped with the game, so their animation
    // file can be read at once.
    if (prefix.empty()) {
        level.downloaded = true;
        level.dealSkelJsonFile();
    } else {
        level.zipUrl = prefix + level.resName + ".zip";
        // Must be set before checkAddSearchPath, which does nothing while the flag is false. The
        // presence of the unpacked folder is the only test.
        level.downloaded = engine::FileUtils::getInstance()->isDirectoryExist(
            engine::FileUtils::getInstance()->getWritablePath() + level.resName);
        level.checkAddSearchPath();
    }
    return level;
}

/// Every item's name must pass the check, or the whole list is refused: skipping items would renumber levels.
bool allNamesSafe(const pz::Json& list) {
    for (const pz::Json& item : list.array_items()) {
        if (!item.is_array()) continue;  // an empty level, which names nothing
        if (!isSafeJigsawLevelName(item[0].string_value())) return false;
    }
    return true;
}

}  // namespace

jigsawLevelCfg g_customEditLvlCfg = customEditLevel();

// Two dots are refused anywhere, so "a..b" fails too. An empty name passes.
bool isSafeJigsawLevelName(const std::string& name) {
    if (name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Plain char may be signed. Without the cast, UTF-8 bytes from 0x80 up would be negative,
        // count as control characters and refuse names in Chinese, for example.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

bool isValidJigsawLevelList(const std::string& text) {
    std::string error;
    const pz::Json root = pz::Json::parse(text, error);
    // An empty "list" array is valid; a missing one is not.
    return error.empty() && root.is_object() && root["list"].is_array() && allNamesSafe(root["list"]);
}

std::vector<jigsawLevelCfg> createLvlsFromCfgFile(const std::string& fileName, bool paintStyle) {
    std::vector<jigsawLevelCfg> levels;
    std::string error;
    const pz::Json root = pz::Json::parse(engine::FileUtils::getInstance()->getStringFromFile(fileName), error);
    if (!error.empty()) return levels;
    const std::string prefix = root["downloadUrlPrefix"].string_value();
    const pz::Json& list = root["list"];
    // Checked before any record is built, because building one already looks up files and may add
    // search paths from the name.
    if (!allNamesSafe(list)) {
        engine::log("level list %s names a level unsafely; refused", fileName.c_str());
        return levels;
    }
    for (const pz::Json& item : list.array_items())
        levels.push_back(levelFromItem(item, prefix, paintStyle));
    return levels;
}

void dealLevelsCfgByGroup() {
    std::vector<std::string> files = {g_jigsawLevelsABTestArr[static_cast<size_t>(g_wjAbTest)]};
    const std::string online = engine::FileUtils::getInstance()->getWritablePath() + kOnlineList;
    if (g_bCfg && g_bCfg->useOnlineList && engine::FileUtils::getInstance()->isFileExist(online)) {
        files.push_back(online);
    }
    // Cleared only here, so a rebuild drops any earlier reordering by channel.
    g_levelsCfgArr.clear();
    for (const std::string& file : files) {
        for (jigsawLevelCfg& level : createLvlsFromCfgFile(file, false))
            g_levelsCfgArr.push_back(std::move(level));
        // Runs after each file, but the first one normally fills the count, so it covers built-in
        // levels only. With 120 built-in and 30 online levels it stores 120. A count that is not 0
        // is left alone.
        if (g_data && g_data->getLocalJigsawCnt() == 0) {
            g_data->setLocalJigsawCnt(static_cast<int>(g_levelsCfgArr.size()));
        }
    }
}

void jigsawLevelCfg::checkAddSearchPath() {
    if (!downloaded) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + resName;
    files->addSearchPath(folder);
    // The package's files may lie in the folder itself or in a folder of the same name inside it,
    // so both are searched.
    files->addSearchPath(folder + "/" + resName);
    // Comes last, because the animation file is looked up by its bare name and is found through
    // the paths just added.
    dealSkelJsonFile();
}

// Only the last two of the four parts matter: "a-b-jigsaw-cat" looks for "cat_pieces48". Any other
// shape, an unlisted game key or an unknown level changes nothing and sends no event.
void dealJigsawOrderFromChannel(const std::string& channel, bool notify) {
    if (channel.empty()) return;
    const std::vector<std::string> parts = pz::str::strSplit(channel, '-');
    if (parts.size() != kChannelParts || jigsawGameKeys.count(parts[2]) == 0) return;
    const std::string resName = parts[3] + kResSuffix;
    auto found = std::find_if(g_levelsCfgArr.begin(), g_levelsCfgArr.end(),
                              [&](const jigsawLevelCfg& level) { return level.resName == resName; });
    if (found == g_levelsCfgArr.end()) return;
    // Moves one level and keeps the order of the rest: A B C D with C found becomes C A B D. The
    // levels that stood before it each get a number one higher.
    std::rotate(g_levelsCfgArr.begin(), found, found + 1);
    if (notify && g_bCfg) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(g_bCfg->orderChangedEvent);
    }
}
