// A jigsaw board in a running scene for the scene-animation, flash, share and editor tests: a 48-piece level of
// numbered tiles cut through the built sheets, a small level scene that records what the board asks of it, and
// level skeletons copied from the test fixture under the names a level file gives them.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/widgets/Label.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/RecordingBoardScene.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace tembril::test {

/// The level scene with a named board node and an editor label.
inline std::unique_ptr<RecordingBoardScene> makeSceneBoardLayout() {
    auto scene = std::make_unique<RecordingBoardScene>();
    scene->layer = engine::Node::create();
    scene->board = engine::Node::create();
    scene->board->setName("lyBoard");
    scene->board->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    scene->board->setContentSize(engine::Size(440, 600));
    scene->board->setPosition(engine::Vec2(240, 400));
    scene->layer->addChild(scene->board.get());
    scene->top = engine::Node::create();
    scene->top->setPosition(engine::Vec2(240, 760));
    scene->layer->addChild(scene->top.get());
    scene->status = engine::Label::create();
    scene->status->setString("layout");
    scene->layer->addChild(scene->status.get());
    return scene;
}

class SceneBoardStage : public JigsawStage {
protected:
    static constexpr const char* kResName = "scenelvl";
    static constexpr const char* kPicture = "scenelvl_bk.png";

    void SetUp() override {
        JigsawStage::SetUp();
        sceneLayer = makeSceneBoardLayout();
        writeTiles();
        level.resName = kResName;
        level.pieceFramePrefix = std::string(kResName) + "_";
        level.pictureImage = kPicture;
        level.sizeType = 0;
        ASSERT_TRUE(dealSplitJigsawPieces(level, nullptr));
    }
    void TearDown() override {
        if (jigsaw) jigsaw->removeFromParent();
        jigsaw = nullptr;
        if (sceneLayer) sceneLayer->layer->removeFromParent();
        frames(2);
        sceneLayer.reset();
        JigsawStage::TearDown();
    }

    /// A 756 x 1008 picture whose 48 tiles each have their own colour.
    static void writeTiles() {
        const int width = int(kJigsawPictureWidth), height = int(kJigsawPictureHeight);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int tile = (y / 126) * 6 + x / 126;
                uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                p[0] = static_cast<uint8_t>(40 + tile * 4);
                p[1] = static_cast<uint8_t>(255 - tile * 5);
                p[2] = static_cast<uint8_t>(x * 255 / width);
                p[3] = 255;
            }
        }
        writeRgba(kPicture, rgba, width, height);
    }

    /// The fixture skeleton under `name` in the data folder: name.skel, name.atlas and its page.
    static void copySkeleton(const std::string& name) {
        const std::string res = assetsDir() + "res/skeletons/jigsaw_scene_test";
        for (const char* extension : {".skel", ".json", ".atlas"}) {
            std::ifstream in(res + extension, std::ios::binary);
            std::ofstream(dataDir() + name + extension, std::ios::binary) << in.rdbuf();
        }
        std::ifstream page(res + "0.png", std::ios::binary);
        std::ofstream(dataDir() + "jigsaw_scene_test0.png", std::ios::binary) << page.rdbuf();
    }

    /// Reads the level's scene-animation file from the data folder.
    void readLevelFile(const std::string& json) {
        std::ofstream(dataDir() + kResName + ".json") << json;
        level.dealSkelJsonFile();
    }

    /// Builds the board in the running scene.
    CJigsawBoard* build(eGameJigsawMode mode = JigsawModePlay) {
        if (!sceneLayer->layer->getParent()) scene->addChild(sceneLayer->layer.get());
        // Level 1 would run the tutorial; level 2 is a plain level.
        jigsaw = CJigsawBoard::create(sceneLayer.get(), true, 2, mode, level, JigsawAppearInTray, -1);
        if (jigsaw) sceneLayer->layer->addChild(jigsaw.get());
        return jigsaw.get();
    }

    jigsawLevelCfg level;
    std::unique_ptr<RecordingBoardScene> sceneLayer;
    engine::RefPtr<CJigsawBoard> jigsaw;
};

}  // namespace tembril::test
