/// The readers of a level's scene-animation, tile-map and end-order files, and the fixed piece-grid table.
#include "jigsaw/data/JigsawFileCfg.h"

#include <algorithm>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "util/Json.h"
#include "util/PzJson.h"

// Turns the JSON files that lie beside a level into records and maps for the board.
// getSkelCfgFromFile builds a partly filled level record, and dealSkelJsonFile moves its four
// fields into the level itself, so the level's name, frame prefix and wall pictures must be set
// before that call. The two tile-map readers work apart from it and turn flat layer data into
// cells or piece ids by the size the caller passes. Input that does not parse ends in default
// fields or empty maps. The order of the grid table is what gives each sizeType its meaning.
std::vector<sJigsawPieceCfg> jigsawCfgArr = {
    {"", 8, 6, {126, 126}, {210, 210}, "", 0, {}, {}},
    {"4_6_", 6, 4, {188, 168}, {375, 335}, "", 0, {}, {}},
    {"3_4_", 4, 3, {252, 252}, {500, 500}, "", 0, {}, {}},
    {"9_12_", 12, 9, {84, 84}, {166, 166}, "_map108.json", 1, {}, {}},
    {"12_16_", 16, 12, {63, 63}, {125, 125}, "_map192.json", 1, {}, {}},
};

const std::vector<std::string> jigsawVec = {"pJigsawShadowUp", "pJigsawShadowDown", "pJigsawLine", "pJigsawLight",
                                            "pJigsaw"};

std::vector<MapCfg> g_mapCfg(4);
MapCfgJigsaw g_jigsawCfg;

namespace {

// The scene-animation file's keys; the spelling must stay.
constexpr const char* kAnimationList = "动画列表";
constexpr const char* kAnimationConfig = "动画配置";
constexpr const char* kName = "名字";
constexpr const char* kConditionPieces = "条件块序列";
constexpr const char* kAnimationMode = "动画方式";
constexpr const char* kLayer = "层级o";
constexpr const char* kHiddenPieces = "隐藏块序列o";
constexpr const char* kSingleStatic = "单块不动o";
constexpr const char* kSizeType = "用那个尺寸";
constexpr const char* kAppearModes = "出块方式列表";

constexpr const char* kTileLayerName = "Tile Layer 1";
constexpr const char* kTileLayerType = "tilelayer";
constexpr const char* kOtherGroup = "99";
constexpr int kLastWave = 8;
constexpr uint32_t kMinStdModulus = 2147483647u;

pz::Json readJsonFile(const std::string& fileName, std::string& error) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    return pz::Json::parse(text, error);
}

// Tells an absent key from one that holds 0 or an empty list. A value that is not an object counts
// as having no keys.
bool has(const pz::Json& object, const char* key) {
    return object.is_object() && object.object_items().count(key) != 0;
}

}  // namespace

// Returns a reference into the shared table, so it stays valid only while jigsawCfgArr is not
// resized. Type 1 gives 6 rows by 4 columns, 24 pieces; type 5 or -1 gives grid 0.
const sJigsawPieceCfg& jigsawGridOf(int sizeType) {
    if (sizeType < 0 || sizeType >= static_cast<int>(jigsawCfgArr.size())) return jigsawCfgArr[0];
    return jigsawCfgArr[static_cast<size_t>(sizeType)];
}

// On a parse error, or a root that is not an object, the record comes back with its defaults and
// `error` says why. The prefix goes before the names of both lists, so they keep naming the same
// skeleton files.
jigsawLevelCfg getSkelCfgFromFile(const std::string& fileName, std::string& error, const std::string& namePrefix) {
    jigsawLevelCfg result;
    error.clear();
    const pz::Json root = readJsonFile(fileName, error);
    if (!error.empty() || !root.is_object()) {
        if (error.empty()) error = "not an object";
        return result;
    }
    if (has(root, kAnimationList)) {
        for (const std::string& name : pz::json::json2VecString(root[kAnimationList])) {
            result.skelAniNames.push_back(namePrefix + name);
        }
    }
    if (has(root, kAnimationConfig)) {
        int id = 1;
        for (const pz::Json& item : root[kAnimationConfig].array_items()) {
            sceneSkelCfg skel;
            skel.sid = id++;
            skel.name = namePrefix + item[kName].string_value();
            skel.condPieces = pz::json::json2VecInt(item[kConditionPieces]);
            // The enum has int as its fixed underlying type, so any number in the file converts
            // with a defined result and is kept as it is.
            skel.aniType = static_cast<skelAniType>(item[kAnimationMode].int_value());
            skel.layer = item[kLayer].int_value();
            skel.hidePieces = pz::json::json2VecInt(item[kHiddenPieces]);
            skel.singleStill = has(item, kSingleStatic) && item[kSingleStatic].int_value() != 0;
            result.sceneSkels.push_back(std::move(skel));
        }
    }
    // The grid indexes the grid table, so a value outside it keeps grid 0.
    const int sizeType = root[kSizeType].int_value();
    if (sizeType > 0 && sizeType < kJigsawGridCount) result.sizeType = sizeType;
    if (has(root, kAppearModes)) {
        for (const pz::Json& modes : root[kAppearModes].array_items()) {
            result.appearModes.push_back(pz::json::json2VecInt(modes));
        }
    }
    return result;
}

// Every layer with the expected name adds to the same groups. A parse error is not reported; it
// only leaves no layers to walk.
std::map<std::string, std::vector<engine::Vec2>> getSplitAreaFromMapCfg(const std::string& fileName,
                                                                        const engine::Size& mapSize) {
    std::map<std::string, std::vector<engine::Vec2>> groups;
    const int width = static_cast<int>(mapSize.width);
    // The width divides the index below, so 0 must stop here.
    if (width < 1) return groups;
    std::string error;
    const pz::Json root = readJsonFile(fileName, error);
    for (const pz::Json& layer : root["layers"].array_items()) {
        if (layer["name"].string_value() != kTileLayerName) continue;
        const pz::Json::array& data = layer["data"].array_items();
        for (size_t j = 0; j < data.size(); ++j) {
            const int value = data[j].int_value();
            const std::string key = value == 0 ? kOtherGroup : std::to_string(value);
            const int index = static_cast<int>(j);
            // The index runs row by row. With width 9, index 21 becomes column 3, row 2, with rows
            // counted from the start of the data and not flipped as in getEndOrderMap.
            groups[key].emplace_back(static_cast<float>(index % width), static_cast<float>(index / width));
        }
    }
    uint32_t seed =
        static_cast<uint32_t>(static_cast<uint64_t>(engine::Clock::instance().nowSeconds()) % kMinStdModulus);
    // A multiplicative generator with state 0 would yield nothing but 0, so the seed is kept in
    // 1..2147483646.
    if (seed == 0) seed = 1;
    for (auto& entry : groups) {
        // Each group starts a new generator from the same seed, so its order depends on its own
        // size and the current second, not on the groups before it. Two groups of equal size get
        // the same permutation.
        std::minstd_rand generator(seed);
        std::shuffle(entry.second.begin(), entry.second.end(), generator);
    }
    return groups;
}

// Reads only the first tile layer and gives each of its cells a piece id.
std::map<int, int> getEndOrderMap(const std::string& fileName, const engine::Size& mapSize) {
    std::map<int, int> waves;
    const int width = static_cast<int>(mapSize.width);
    const int height = static_cast<int>(mapSize.height);
    if (width < 1) return waves;
    std::string error;
    const pz::Json root = readJsonFile(fileName, error);
    for (const pz::Json& layer : root["layers"].array_items()) {
        if (layer["type"].string_value() != kTileLayerType) continue;
        const pz::Json::array& data = layer["data"].array_items();
        for (size_t j = 0; j < data.size(); ++j) {
            const int index = static_cast<int>(j);
            const int row = index / width, col = index % width;
            // Flips the rows, because ids start at 1 in the last data row and grow upward. With 6
            // columns and 8 rows, index 0 gets id 43 and index 47 gets id 6.
            const int id = (height - 1 - row) * width + col + 1;
            // A cell of 0 joins wave 1 and a cell of 12 joins wave 8, so every id that is stored
            // has a valid wave.
            waves[id] = std::clamp(data[j].int_value(), 1, kLastWave);
        }
        break;
    }
    return waves;
}

void getAAAEndOrderMap() {
    std::string error;
    const pz::Json root = readJsonFile("map1_taskInfos.json", error);
    // The root is either an object or an array, so at most one of the two loops prints anything.
    for (const auto& [name, value] : root.object_items()) {
        engine::log("task : %s  stars : %d", name.c_str(), value["star"].int_value());
    }
    for (const pz::Json& item : root.array_items()) {
        engine::log("task : %s  stars : %d", item.string_value().c_str(), item["star"].int_value());
    }
}

// Replaces the lists and the grid read earlier, and may switch the wall look from picture to
// animation. It uses resName, pieceFramePrefix and picLogo, which the caller fills first.
void jigsawLevelCfg::dealSkelJsonFile() {
    constexpr size_t kWholePicture = 48;
    skelCfgFile = resName + ".json";
    if (!engine::FileUtils::getInstance()->isFileExist(skelCfgFile)) {
        // An empty skelCfgFile marks a level without scene animations; its other fields stay as
        // they were.
        skelCfgFile.clear();
        return;
    }
    std::string error;
    jigsawLevelCfg read = getSkelCfgFromFile(skelCfgFile, error, pieceFramePrefix);
    sizeType = read.sizeType;
    sceneSkels = std::move(read.sceneSkels);
    skelAniNames = std::move(read.skelAniNames);
    appearModes = std::move(read.appearModes);
    for (const sceneSkelCfg& skel : sceneSkels) {
        // Only an animation that needs all 48 pieces, the full 8 by 6 grid, can serve as the wall
        // logo. The first match changes logoStyle, which makes this test skip later ones. A level
        // whose style is neither picture nor animated is never switched.
        if (skel.condPieces.size() != kWholePicture || logoStyle != kLogoPicture) continue;
        logoStyle = kLogoAnimated;
        animLogo.frameImage = picLogo.frameImage;
        animLogo.maskImage = picLogo.maskImage;
        animLogo.lockImage = picLogo.lockImage;
        animLogo.skelNames = {skel.name};
        animLogo.skelLayout1 = false;
        animLogo.skelLayout2 = true;
        animLogo.aniMode = skel.aniType;
    }
}
