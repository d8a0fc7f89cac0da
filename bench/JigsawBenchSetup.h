// The set-up that the jigsaw benches share: the search paths, every grid's sheet names and piece offset, and a
// 756x1008 picture of varied colours in the data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "support/TestEnvironment.h"

inline void prepareJigsawCutting(const std::string& picture) {
    const std::string data = tembril::test::dataDir();
    engine::FileUtils::getInstance()->setSearchPaths({data, tembril::test::assetsDir() + "res/"});
    for (sJigsawPieceCfg& grid : jigsawCfgArr) {
        grid.sheetNames.clear();
        for (const std::string& base : jigsawVec)
            grid.sheetNames.push_back(grid.gridPrefix + base);
        grid.pieceOffset = {(kJigsawPictureWidth - grid.cols * grid.tileSize.width) / 2,
                            (kJigsawPictureHeight - grid.rows * grid.tileSize.height) / 2};
    }
    std::vector<uint8_t> rgba(756 * 1008 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i % 4 == 3 ? 255 : (i * 7) % 251);
    auto image = engine::makeRef<engine::Image>();
    image->initWithRawData(rgba.data(), 756, 1008, false);
    image->saveToFile(data + picture);
}
