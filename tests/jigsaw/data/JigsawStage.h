// A running scene for the jigsaw data tests: the helper stage with the built assets on the search paths and the
// piece grids completed as the jigsaw start-up does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "support/TestEnvironment.h"
#include "util/UtilStage.h"

namespace tembril::test {

class JigsawStage : public UtilStage {
protected:
    void SetUp() override {
        UtilStage::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
        completeGrids();
    }
    void TearDown() override {
        // Opening pictures reports levels to the statistics, which start the ad bookkeeping; its requests (with no
        // host set) fail in a later frame, and their answers must land before the director goes.
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        UtilStage::TearDown();
    }

    /// What the start-up puts into every grid: its five sheet names and its place in the picture.
    static void completeGrids() {
        for (sJigsawPieceCfg& grid : jigsawCfgArr) {
            grid.sheetNames.clear();
            for (const std::string& base : jigsawVec)
                grid.sheetNames.push_back(grid.gridPrefix + base);
            grid.pieceOffset = {(kJigsawPictureWidth - grid.cols * grid.tileSize.width) / 2,
                                (kJigsawPictureHeight - grid.rows * grid.tileSize.height) / 2};
        }
    }

public:
    /// Writes an RGBA picture (top row first) into the data folder.
    static void writeRgba(const std::string& name, const std::vector<uint8_t>& rgba, int width, int height) {
        auto image = engine::makeRef<engine::Image>();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, false));
        ASSERT_TRUE(image->saveToFile(dataDir() + name));
    }
};

}  // namespace tembril::test
