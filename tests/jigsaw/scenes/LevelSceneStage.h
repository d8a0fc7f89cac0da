// A running jigsaw level for the level-scene tests: the real level layer read from its scene file, on a window of
// a phone's size, with the real board, tray and board view, the built sheets and a level list of numbered
// pictures; fingers go through the engine's event dispatcher.
#pragma once

#include <string>
#include <vector>

#include <cstdlib>

#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/RenderTexture.h"
#include "jigsaw/board/JigsawBoardStage.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "kelream/SceneEntry.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"
#include "util/PzNode.h"

namespace tembril::test {

class LevelSceneStage : public JigsawBoardStage {
protected:
    static constexpr int kLevels = 8;

    void SetUp() override {
        JigsawBoardStage::SetUp();
        useWindow(640, 1136);
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pGame.plist");
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        g_levelsCfgArr.assign(kLevels, level);
        // What the jigsaw set-up leaves for the wall that a level returns to.
        if (!g_bCfg) g_bCfg = CbCfg::instance();
        if (!g_data) g_data = CDataCenter::instance();
        CDataCenter::instance()->_openedJigsawCnt = 1;
    }
    void TearDown() override {
        if (layer) layer->removeFromParent();
        layer = nullptr;
        frames(2);
        JigsawBoardStage::TearDown();
    }

    /// A window of this many design points; the level's layout reads it when it opens.
    void useWindow(float width, float height) {
        view = engine::makeRef<UtilView>(width, height);
        director->setOpenGLView(view);
    }

    /// Opens the level scene with these parameters, as a frame tap on the wall does.
    CJigsawGameLayer* open(const pz::Json::object& params) {
        // The old level goes first, as a scene replacement does: it frees the pieces of its picture.
        if (layer) {
            layer->removeFromParent();
            layer = nullptr;
            frames(2);
        }
        layer =
            dynamic_cast<CJigsawGameLayer*>(createQcoreLayerFromSTb(CJigsawGameLayer::kSceneFile, pz::Json(params)));
        if (layer) scene->addChild(layer.get());
        frames(2);
        return layer.get();
    }
    CJigsawGameLayer* openLevel(int number) { return open({{"playLvl", number}}); }

    /// The piece ids of the tray's cells, in tray order.
    std::vector<int> trayIds() const {
        std::vector<int> ids;
        const pz::Json profile = layer->getPiecesBottomProfile();
        for (const pz::Json& id : profile.array_items())
            ids.push_back(id.int_value());
        return ids;
    }
    /// Where a tray cell of a piece is on the screen, in GL points; (-1, -1) when the tray shows none.
    engine::Vec2 trayCellAt(int pieceId) const {
        for (engine::Node* cell : layer->getTray()->getCurCells()) {
            auto* group = dynamic_cast<CPieceContainer*>(cell);
            if (group && !group->getPieceVec().empty() && group->getPieceVec().front()->getPieceId() == pieceId)
                return cell->convertToWorldSpace(engine::Vec2(0, 0));  // the piece's centre
        }
        return engine::Vec2(-1, -1);
    }
    /// The screen point of a tile's centre of the layer's board.
    engine::Vec2 tileOnScreen(const CJigsawBoard::TPos& tpos) const {
        CJigsawBoard* jigsaw = layer->getBoard();
        return jigsaw->getGameLayer()->convertToWorldSpace(jigsaw->position(tpos, AnchorCentre));
    }
    /// A piece lifted out of the tray: straight up first, as a tray tells a lift from a scroll, then to the point.
    void dragOutOfTray(const engine::Vec2& from, const engine::Vec2& to) {
        touch(engine::EventTouch::EventCode::BEGAN, 0, from);
        frames(1);
        for (int step = 1; step <= 3; ++step) {
            touch(engine::EventTouch::EventCode::MOVED, 0, from + engine::Vec2(0, 20.0f * float(step)));
            frames(1);
        }
        const engine::Vec2 lifted = from + engine::Vec2(0, 60);
        for (int step = 1; step <= 8; ++step) {
            touch(engine::EventTouch::EventCode::MOVED, 0, lifted + (to - lifted) * (float(step) / 8.0f));
            frames(1);
        }
        touch(engine::EventTouch::EventCode::ENDED, 0, to);
        frames(1);
    }
    /// One finger from one point to another over a few frames.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 6) {
        touch(engine::EventTouch::EventCode::BEGAN, 0, from);
        frames(1);
        for (int step = 1; step <= steps; ++step) {
            touch(engine::EventTouch::EventCode::MOVED, 0, from + (to - from) * (float(step) / float(steps)));
            frames(1);
        }
        touch(engine::EventTouch::EventCode::ENDED, 0, to);
        frames(1);
    }

    /// Lets the game run for a while at sixty frames a second.
    void play(float seconds) {
        runUntil([] { return false; }, seconds, 1.0f / 60);
    }
    /// A finger down and up on the middle of a button of the level (or of `holder`), a frame apart, then half a
    /// second.
    void pressButton(const std::string& name, QCoreLayer* holder = nullptr) {
        engine::Node* button = (holder ? holder : layer.get())->getMember(name);
        ASSERT_TRUE(button) << name;
        const engine::Vec2 middle = pzui::getCenterPosInWorld(button);
        touch(engine::EventTouch::EventCode::BEGAN, 0, middle);
        frames(1);
        touch(engine::EventTouch::EventCode::ENDED, 0, middle);
        play(0.5f);
    }

    /// Puts every piece still in the tray at its home tile, as a player who finishes the picture does.
    void finishPicture() {
        for (int id : trayIds()) {
            layer->getTray()->deleteCell(id, true);
            layer->getBoard()->createPieceContainer(id, home(id));
        }
    }

    /// With TEMBRIL_SCREENSHOTS set to a folder, the screen is saved there under the name, to be looked at.
    void screenshot(const std::string& name) {
        const char* folder = std::getenv("TEMBRIL_SCREENSHOTS");
        if (!folder) return;
        const engine::Size window = director->getWinSize();
        engine::RefPtr<engine::RenderTexture> picture =
            engine::RenderTexture::create(int(window.width), int(window.height));
        picture->beginWithClear(0, 0, 0, 1);
        scene->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
        picture->end();
        frames(1);
        picture->saveToFile(std::string(folder) + "/" + name);
    }

    engine::RefPtr<CJigsawGameLayer> layer;
};

}  // namespace tembril::test
