// Fuzzes the jigsaw files that come from outside (a server's level list, a package's level files) and the stored
// level record: any bytes are read as a level list, a scene-animation file, a tile map, an end-order map and a
// level's progress file. Every level taken from a list must have a name that stays inside its folder, and every
// grid must be one of the table.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/jigsawData.h"

namespace {

std::string gFolder;

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void setUp() {
    char pattern[] = "/tmp/tembril_jigsaw_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) fail("no scratch folder", pattern);
    gFolder = std::string(made) + "/";
    setenv("TEMBRIL_DATA_DIR", gFolder.c_str(), 1);
    engine::FileUtils::getInstance()->setWritablePath(gFolder);
    engine::FileUtils::getInstance()->setSearchPaths({gFolder});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gFolder.empty()) setUp();
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->writeStringToFile(input, gFolder + "input.json");

    (void)isValidJigsawLevelList(input);
    const std::vector<jigsawLevelCfg> levels = createLvlsFromCfgFile("input.json", false);
    for (const jigsawLevelCfg& level : levels) {
        const std::string name = level.resName.substr(0, level.resName.size() - std::string("_pieces48").size());
        if (!isSafeJigsawLevelName(name)) fail("unsafe level taken", name);
        if (level.sizeType < 0 || level.sizeType >= kJigsawGridCount) fail("grid outside the table", level.resName);
    }
    std::string error;
    const jigsawLevelCfg scene = getSkelCfgFromFile("input.json", error, "p_");
    if (scene.sizeType < 0 || scene.sizeType >= kJigsawGridCount) fail("grid outside the table", input);
    for (const engine::Size& mapSize : {engine::Size(9, 12), engine::Size(0, 3), engine::Size(-4, 2)}) {
        (void)getSplitAreaFromMapCfg("input.json", mapSize);
        (void)getEndOrderMap("input.json", mapSize);
    }
    files->writeStringToFile(input, gFolder + "jjigsaw_diff_data_lv");
    std::vector<int> values;
    (void)jigsawData::getInstance()->readLevelDiffData("lv", values);
    if (values.size() < 4) fail("short progress record", input);
    return 0;
}
