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
#include "engine/widgets/RenderTexture.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"

namespace tembril::test {

/// The level scene as the board sees it; it counts the calls the tests look at.
class RecordingBoardScene : public IJigsawBoardScene {
public:
    RecordingBoardScene() {
        layer = engine::Node::create();
        board = engine::Node::create();
        board->setName("lyBoard");
        board->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        board->setContentSize(engine::Size(440, 600));
        board->setPosition(engine::Vec2(240, 400));
        layer->addChild(board.get());
        top = engine::Node::create();
        top->setPosition(engine::Vec2(240, 760));
        layer->addChild(top.get());
        status = engine::Label::create();
        status->setString("layout");
        layer->addChild(status.get());
    }

    engine::Node* getSceneLayer() override { return layer.get(); }
    engine::Node* getBoardLayer() override { return board.get(); }
    engine::Node* getTopHeightNode() override { return top.get(); }
    engine::Label* getEditorStatusLabel() override { return withStatus ? status.get() : nullptr; }
    jigsawScrollView* getQyScrollView() const override { return nullptr; }
    pz::Json getPiecesBottomProfile() const override { return pz::Json(pz::Json::array{}); }
    float getScrollViewZoomScale() const override { return 1; }
    engine::Size getBottomScrollViewCellSize() const override { return engine::Size(100, 100); }
    void controlFingerHide(bool) override {}
    void onGuideStart(bool) override {}
    void onGuideFinish(bool) override {}
    void cacheAllCompletedOverSkel() override {}
    float playAllCompletedOverSkel() override {
        ++completionAnimations;
        return 0;
    }
    void restoreLayer() override {}
    void openOverLayer() override { ++overLayers; }
    void setTouchFlag(bool) override {}
    void setClickAllowed(bool) override {}
    void _updateVMPercent(int percent, engine::RenderTexture* frame) override {
        percents.push_back(percent);
        if (frame) frameSizes.emplace_back(frame->getPixelsWide(), frame->getPixelsHigh());
    }

    engine::RefPtr<engine::Node> layer, board, top;
    engine::RefPtr<engine::Label> status;
    bool withStatus = true;
    int completionAnimations = 0;
    int overLayers = 0;
    std::vector<int> percents;
    std::vector<std::pair<int, int>> frameSizes;
};

class SceneBoardStage : public JigsawStage {
protected:
    static constexpr const char* kResName = "scenelvl";
    static constexpr const char* kPicture = "scenelvl_bk.png";

    void SetUp() override {
        JigsawStage::SetUp();
        sceneLayer = std::make_unique<RecordingBoardScene>();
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
