// A jigsaw level on a running scene: the jigsaw stage with a 640 x 1136 view, a picture cut into its pieces through
// the grid's generated sheets, a small level scene that holds the board node "lyBoard" inside a scaled view node and
// routes one-by-one touches to the board, and fingers carrying pieces from tile to tile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/RecordingBoardScene.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"
#include "util/PzNode.h"

namespace tembril::test {

/// The level scene's layout: the board node inside a scaled view node, off centre, and a top bar.
class PlayScene : public RecordingBoardScene {
public:
    static constexpr float kViewScale = 0.6f;
    static constexpr float kTopBarY = 1080;
    static constexpr float kTrayCellHeight = 100;

    PlayScene() {
        zoomScale = kViewScale;
        trayCellSize = engine::Size(100, kTrayCellHeight);
        withStatus = false;
        layer = engine::Node::create();
        layer->setContentSize(engine::Size(640, 1136));
        view = engine::Node::create();
        view->setContentSize(engine::Size(640, 900));
        view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Off centre, so that no tile edge meets a screen edge.
        view->setPosition(330, 650);
        view->setScale(kViewScale);
        layer->addChild(view.get());
        board = engine::Node::create();
        board->setContentSize(engine::Size(640, 900));
        board->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        board->setPosition(320, 450);
        view->addChild(board.get());
        top = engine::Node::create();
        top->setContentSize(engine::Size(640, 20));
        top->setPosition(0, kTopBarY - 10);
        layer->addChild(top.get());
    }

    engine::RefPtr<engine::Node> view;
};

class JigsawPlayStage : public JigsawStage {
protected:
    static constexpr float kPlayWidth = 640;
    static constexpr float kPlayHeight = 1136;
    static constexpr const char* kPicture = "boardtest_bk.png";

    void SetUp() override {
        JigsawStage::SetUp();
        view->setFrameSize(kPlayWidth, kPlayHeight);
        view->setDesignResolutionSize(kPlayWidth, kPlayHeight, engine::ResolutionPolicy::EXACT_FIT);
        scene->setContentSize(engine::Size(kPlayWidth, kPlayHeight));
        frames(1);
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
        board = nullptr;
        levelScene->layer->removeFromParent();
        levelScene.reset();
        JigsawStage::TearDown();
    }

    static void writePicture(const std::string& name = kPicture) {
        const int width = int(kJigsawPictureWidth), height = int(kJigsawPictureHeight);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t(i % 4 == 3 ? 255 : (i * 13) % 251);
        writeRgba(name, rgba, width, height);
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

    void play(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    /// The world point at the centre of a tile.
    engine::Vec2 tilePoint(const engine::Vec2& tpos) const {
        return board->getGameLayer()->convertToWorldSpace(board->position(tpos, AnchorCentre));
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

    std::unique_ptr<PlayScene> levelScene;
    engine::RefPtr<CJigsawBoard> board;
};

}  // namespace tembril::test
