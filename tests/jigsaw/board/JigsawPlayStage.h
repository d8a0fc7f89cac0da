// A jigsaw level on a running scene: a GL context and a 640 x 1136 view, a picture cut into its pieces through the
// grid's generated sheets, a small level scene that holds the board node "lyBoard" inside a scaled view node and
// routes one-by-one touches to the board, frames of 1/60 s, and fingers through the engine's event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"
#include "util/PzNode.h"

namespace tembril::test {

class PlayView : public engine::GLView {
public:
    PlayView(float width, float height) {
        setFrameSize(width, height);
        setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

/// The level scene as the board sees it, with what it was told recorded.
class PlayScene : public IJigsawBoardScene {
public:
    static constexpr float kViewScale = 0.6f;
    static constexpr float kTopBarY = 1080;
    static constexpr float kTrayCellHeight = 100;

    PlayScene() {
        layer = engine::Node::create();
        layer->setContentSize(engine::Size(640, 1136));
        view = engine::Node::create();
        view->setContentSize(engine::Size(640, 900));
        view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Off centre, so that no tile edge meets a screen edge.
        view->setPosition(330, 650);
        view->setScale(kViewScale);
        layer->addChild(view.get());
        boardLayer = engine::Node::create();
        boardLayer->setContentSize(engine::Size(640, 900));
        boardLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        boardLayer->setPosition(320, 450);
        view->addChild(boardLayer.get());
        topHeight = engine::Node::create();
        topHeight->setContentSize(engine::Size(640, 20));
        topHeight->setPosition(0, kTopBarY - 10);
        layer->addChild(topHeight.get());
    }

    engine::Node* getSceneLayer() override { return layer.get(); }
    engine::Node* getBoardLayer() override { return boardLayer.get(); }
    engine::Node* getTopHeightNode() override { return withTopHeight ? topHeight.get() : nullptr; }
    engine::Label* getEditorStatusLabel() override { return nullptr; }
    jigsawScrollView* getQyScrollView() const override { return nullptr; }
    pz::Json getPiecesBottomProfile() const override { return pz::Json::array(); }
    float getScrollViewZoomScale() const override { return kViewScale; }
    engine::Size getBottomScrollViewCellSize() const override { return engine::Size(100, kTrayCellHeight); }
    void controlFingerHide(bool hide) override { fingerHidden = hide; }
    void onGuideStart(bool) override { ++guideStarts; }
    void onGuideFinish(bool) override { ++guideFinishes; }
    void cacheAllCompletedOverSkel() override { ++completionPreloads; }
    float playAllCompletedOverSkel() override { return 0; }
    void restoreLayer() override { ++restores; }
    void openOverLayer() override { ++winPanels; }
    void setTouchFlag(bool enabled) override { touchFlag = enabled; }
    void setClickAllowed(bool allowed) override { clickAllowed = allowed; }
    void _updateVMPercent(int, engine::RenderTexture*) override {}

    engine::RefPtr<engine::Node> layer, view, boardLayer, topHeight;
    bool withTopHeight = true;
    bool fingerHidden = false;
    bool touchFlag = true;
    bool clickAllowed = true;
    int guideStarts = 0, guideFinishes = 0, completionPreloads = 0, restores = 0, winPanels = 0;
};

class JigsawPlayStage : public ::testing::Test {
protected:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 1136;
    static constexpr const char* kPicture = "boardtest_bk.png";

    void SetUp() override {
        context = std::make_unique<GLContext>(64, 64);
        ASSERT_TRUE(context->ok()) << context->error();
        director = engine::Director::getInstance();
        view = engine::makeRef<PlayView>(kWidth, kHeight);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
        completeGrids();
        writePicture();
        levelScene = std::make_unique<PlayScene>();
        scene->addChild(levelScene->layer.get());
        // The level scene's routing: the board claims a touch only when it picked a group.
        pz::node::addSingleTouchListener(
            levelScene->layer.get(),
            [this](engine::Touch* t, engine::Event*) { return board && board->onTouchBegan(t); },
            [this](engine::Touch* t, engine::Event*) {
                if (board) board->onTouchMoved(t);
            },
            [this](engine::Touch* t, engine::Event*) {
                if (board) board->onTouchEnded(t);
            },
            [this](engine::Touch* t, engine::Event*) {
                if (board) board->onTouchCancelled(t);
            },
            true);
    }

    void TearDown() override {
        fingers.clear();
        board = nullptr;
        // Level reports start the ad bookkeeping, whose failing requests answer in later frames.
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        flushPendingJigsawReleases();
        levelScene->layer->removeFromParent();
        levelScene.reset();
        scene = nullptr;
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::AutoreleasePool::current().drain();
        context.reset();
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

    static void writePicture(const std::string& name = kPicture) {
        const int width = int(kJigsawPictureWidth), height = int(kJigsawPictureHeight);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t(i % 4 == 3 ? 255 : (i * 13) % 251);
        auto image = engine::makeRef<engine::Image>();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, false));
        ASSERT_TRUE(image->saveToFile(dataDir() + name));
    }

    /// A level of the size type, cut into its pieces unless `cut` is false (a broken package).
    static jigsawLevelCfg level(int sizeType, bool cut = true, const std::string& name = "boardtest") {
        jigsawLevelCfg cfg;
        cfg.resName = name + std::to_string(sizeType);
        cfg.pieceFramePrefix = cfg.resName + "_pieces_";
        cfg.pictureImage = name == "boardtest" ? kPicture : name + "_bk.png";
        if (cfg.pictureImage != kPicture) writePicture(cfg.pictureImage);
        cfg.sizeType = sizeType;
        cfg.lvlNum = 2;
        if (cut) {
            EXPECT_TRUE(dealSplitJigsawPieces(cfg, nullptr));
        }
        return cfg;
    }

    /// A play-mode board of the level in tray style, on the scene.
    CJigsawBoard* openBoard(const jigsawLevelCfg& cfg, int levelCode, bool restart = true) {
        // The old board goes first: its destructor clears the board node that the new one fills.
        if (board) {
            board->removeFromParent();
            board = nullptr;
            frames(1);
        }
        board = CJigsawBoard::create(levelScene.get(), restart, levelCode, JigsawModePlay, cfg, JigsawAppearInTray, -1);
        levelScene->layer->addChild(board.get());
        frames(1);
        return board.get();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60, false);
    }
    void play(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    /// The world point at the centre of a tile.
    engine::Vec2 tilePoint(const engine::Vec2& tpos) const {
        return board->getGameLayer()->convertToWorldSpace(board->position(tpos, AnchorCentre));
    }

    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& world) {
        engine::RefPtr<engine::Touch>& finger = fingers[id];
        if (code == engine::EventTouch::EventCode::BEGAN) finger = engine::makeRef<engine::Touch>();
        const engine::Vec2 inView = director->convertToUI(world);
        finger->setTouchInfo(id, inView.x, inView.y);
        auto event = engine::makeRef<engine::EventTouch>();
        event->setEventCode(code);
        event->setTouches({finger.get()});
        director->getEventDispatcher()->dispatchEvent(event.get());
    }
    void down(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::BEGAN, id, p); }
    void move(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::MOVED, id, p); }
    void up(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::ENDED, id, p); }
    void cancel(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::CANCELLED, id, p); }

    /// One finger carries what lies at one tile to another in a few moves, a frame apart, and lets go.
    /// `grab` moves the finger off the tile centres, away from a neighbour's piece.
    void drag(const engine::Vec2& fromTile, const engine::Vec2& toTile, int id = 0, bool release = true,
              const engine::Vec2& grab = engine::Vec2(0, 0)) {
        const engine::Vec2 from = tilePoint(fromTile) + grab, to = tilePoint(toTile) + grab;
        down(id, from);
        frames(1);
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            move(id, from + (to - from) * (float(i) / kSteps));
            frames(1);
        }
        if (!release) return;
        up(id, to);
        play(0.2f);
    }

    /// The group holding a piece, or null.
    CPieceContainer* groupOf(int pieceId) const {
        for (CPieceContainer* group : board->getPieceContainerVec())
            for (CPiece* piece : group->getPieceVec())
                if (piece->getPieceId() == pieceId) return group;
        return nullptr;
    }

    std::unique_ptr<GLContext> context;
    engine::Director* director = nullptr;
    engine::RefPtr<PlayView> view;
    engine::RefPtr<engine::Scene> scene;
    std::unique_ptr<PlayScene> levelScene;
    engine::RefPtr<CJigsawBoard> board;
    std::map<int, engine::RefPtr<engine::Touch>> fingers;
};

}  // namespace tembril::test
