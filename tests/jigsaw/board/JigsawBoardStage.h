// A running scene for the jigsaw board tests: the level scene as a node of the running scene, a 48-piece level of
// numbered tiles cut into real pieces, and helpers that build a board and read its groups.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/RecordingBoardScene.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "util/Json.h"

namespace tembril::test {

/// The level scene as a node of the running scene, with the board node at its origin and the top bar above it; the
/// tray holds what a test puts into it.
class FakeBoardScene : public engine::Node, public RecordingBoardScene {
public:
    static constexpr float kBoardWidth = 480;
    static constexpr float kBoardHeight = 700;

    FakeBoardScene() {
        board = engine::Node::create();
        board->setContentSize(engine::Size(kBoardWidth, kBoardHeight));
        addChild(board.get());
        top = engine::Node::create();
        top->setPosition(engine::Vec2(kBoardWidth / 2, kBoardHeight + 40));
        addChild(top.get());
    }

    engine::Node* getSceneLayer() override { return this; }
};

/// A group as a comparable value: its pieces with their tiles.
using GroupTiles = std::map<int, std::pair<int, int>>;

class JigsawBoardStage : public JigsawStage {
protected:
    static constexpr int kCols = 6;
    static constexpr int kRows = 8;
    static constexpr int kPieces = kCols * kRows;
    static constexpr const char* kLevelName = "numbers";

    void SetUp() override {
        JigsawStage::SetUp();
        level.resName = kLevelName;
        level.pieceFramePrefix = "numbers_pieces48_";
        level.pictureImage = "numbers_bk.png";
        level.sizeType = 0;
        g_levelsCfgArr.assign(3, level);
        cutPicture();
        sceneLayer = engine::makeRef<FakeBoardScene>();
        scene->addChild(sceneLayer.get());
    }
    void TearDown() override {
        if (tray) tray->removeFromParent();
        tray = nullptr;
        if (board) board->removeFromParent();
        board = nullptr;
        sceneLayer = nullptr;
        g_levelsCfgArr.clear();
        JigsawStage::TearDown();
    }

    /// Builds a board as the level scene does, in place of the last one.
    CJigsawBoard* makeBoard(int code, eGameJigsawMode mode = JigsawModePlay,
                            eGameJigsawAppearType appear = JigsawAppearInTray, bool restart = false) {
        if (tray) tray->removeFromParent();
        tray = nullptr;
        sceneLayer->page = nullptr;
        if (board) {
            // As on a restart: the old board clears the board node when it goes, so it goes first.
            engine::WeakPtr<CJigsawBoard> old(board.get());
            board->removeFromParent();
            board = nullptr;
            frames(1);
            EXPECT_EQ(old.get(), nullptr);
        }
        jigsawLevelCfg cfg = level;
        cfg.lvlNum = code % 10000;
        board = CJigsawBoard::create(sceneLayer.get(), restart, code, mode, cfg, appear, -1);
        sceneLayer->addChild(board.get());
        return board.get();
    }

    /// Every group of the board, whatever the list order.
    static std::set<GroupTiles> groupsOf(const CJigsawBoard* jigsaw) {
        std::set<GroupTiles> groups;
        for (CPieceContainer* group : jigsaw->getPieceContainerVec()) {
            GroupTiles tiles;
            for (const auto& [tpos, id] : group->getOccupyPieces())
                tiles[id] = {int(tpos.x), int(tpos.y)};
            groups.insert(tiles);
        }
        return groups;
    }
    static size_t largestGroupSize(const CJigsawBoard* jigsaw) {
        size_t largest = 0;
        for (CPieceContainer* group : jigsaw->getPieceContainerVec())
            largest = std::max(largest, group->pieceCount());
        return largest;
    }

    /// The home tile of a piece, id 1 at the bottom left.
    static CJigsawBoard::TPos home(int id) {
        return CJigsawBoard::TPos(float((id - 1) % kCols), float(kRows - 1 - (id - 1) / kCols));
    }
    /// Places pieces at their home tiles shifted by a tile offset; they join as they fit.
    void placeShifted(const std::vector<int>& ids, float dx, float dy) {
        for (int id : ids)
            board->createPieceContainer(id, home(id) + CJigsawBoard::TPos(dx, dy));
    }

    /// The level scene's tray holding these pieces, its page shown to the board as the scene's tray page.
    void openTray(const std::vector<int>& ids) {
        constexpr float kTrayPieceScale = 0.6f;
        tray = jigsawScrollViewContainer::create();
        sceneLayer->addChild(tray.get());
        tray->creatSubView(1, engine::Vec2(0, 0));
        tray->setCurrentSubView(0);
        tray->setDelegate(&kit);
        tray->setJigsawBoard(board.get(), nullptr);
        const engine::Size base = jigsawCfgArr[0].pieceFrameSize;
        jigsawData::getInstance()->setBoardSize(kRows, kCols);
        const float scale = board->getBoardScale() * kTrayPieceScale;
        tray->setViewCellSize(base, board->getBoardScale(), kTrayPieceScale, int(ids.size()));
        for (int id : ids)
            tray->addCell(id, engine::Size(base.width * scale, base.height * scale));
        tray->initEnd();
        sceneLayer->page = tray->getCurrentSubView();
    }
    std::vector<int> trayPieces() const {
        std::vector<int> ids;
        for (engine::Node* cell : tray->getCurCells())
            if (auto* group = dynamic_cast<CPieceContainer*>(cell))
                ids.push_back(group->getPieceVec().front()->getPieceId());
        return ids;
    }

    std::string saveFile() const { return dataDir() + _JigsawProfileKey(false, 2, -1); }
    static void writeFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
    }
    static pz::Json readJson(const std::string& path) {
        return pz::Json::parse(engine::FileUtils::getInstance()->getStringFromFile(path));
    }

    /// Runs frames (a tenth of a second by default) until the condition holds or the game time runs out.
    template <class Condition>
    bool runUntil(Condition done, float seconds, float frame = 0.1f) {
        for (float t = 0; t < seconds && !done(); t += frame)
            director->mainLoop(frame, false);
        return done();
    }

    jigsawLevelCfg level;
    engine::RefPtr<FakeBoardScene> sceneLayer;
    engine::RefPtr<CJigsawBoard> board;
    engine::RefPtr<jigsawScrollViewContainer> tray;
    jigsawContainerKitDelegate kit;

private:
    /// A picture of numbered tiles, cut into the level's pieces as a level start does.
    void cutPicture() {
        const int width = int(kJigsawPictureWidth), height = int(kJigsawPictureHeight);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const size_t pixel = i / 4;
            rgba[i] = uint8_t(pixel % size_t(width) * 255 / size_t(width));
            rgba[i + 1] = uint8_t(pixel / size_t(width) * 255 / size_t(height));
            rgba[i + 2] = 128;
            rgba[i + 3] = 255;
        }
        writeRgba(level.pictureImage, rgba, width, height);
        auto holder = engine::Node::create();
        scene->addChild(holder);
        ASSERT_TRUE(dealSplitJigsawPieces(level, holder));
        holder->removeFromParent();
    }
};

}  // namespace tembril::test
