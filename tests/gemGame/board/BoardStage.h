// A running game on the real board layer: a GL context and a 640 x 1136 view, the game's sheets and loaders, the
// board read from its scene file beside the rules engine, frames of 1/60 s, and fingers through the engine's
// event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/TembrilABTest.h"
#include "engine/actions/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Scale9Sprite.h"
#include "gemGame/RulesStage.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/obExplodeNode.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "kelream/SceneEntry.h"
#include "support/Fingers.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"
#include "util/PzRes.h"

namespace tembril::test {

class BoardGLView : public engine::GLView {
public:
    BoardGLView(float width, float height) {
        setFrameSize(width, height);
        setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

/// One saved block: colour, column, row, width.
using Block = std::vector<int>;

class BoardStage : public ::testing::Test {
protected:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 1136;

    void SetUp() override {
        context = std::make_unique<GLContext>(int(kWidth), int(kHeight));
        ASSERT_TRUE(context->ok()) << context->error();
        resetABRecordAsStarted();
        director = engine::Director::getInstance();
        view = engine::makeRef<BoardGLView>(kWidth, kHeight);
        director->setOpenGLView(view);
        engine::FileUtils::getInstance()->setSearchPaths({assetsDir() + "res/", assetsDir()});
        pz::res::cachePlists({"pGame", "wx_cells"}, false, "");
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        cacheAllBombEfxs();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        data = GameData::SharedData();
        data->setInTutorial(false);
    }
    void TearDown() override {
        fingers.clear();
        gameEngine = nullptr;
        board = nullptr;
        scene = nullptr;
        engine::Director::destroyInstance();
        // The shard animations hold frames of this context's textures.
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::AutoreleasePool::current().drain();
        context.reset();
    }

    /// The board on the scene, its engine beside it, and a game restored from `blocks` (a fresh one when empty).
    WXGameBoard* openBoard(const std::vector<Block>& blocks,
                           const std::array<int, 8>& next = {1, 1, 0, 2, 2, 0, 0, 3}) {
        board = WXGameBoard::Layer();
        if (!board) return nullptr;
        gameEngine = GameEngine::create();
        gameEngine->setGameView(&sceneView);
        board->setGameView(nullptr, gameEngine.get());
        board->setPosition(0, 160);
        scene->addChild(board.get());
        scene->addChild(gameEngine.get());
        data->savedBlocks = blocks;
        data->nextLine = next;
        gameEngine->startNewGame(board.get());
        frames(1);
        return board.get();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60, false);
    }
    void play(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }
    /// Runs frames until the turn is over and the board idle (or the game over), then until the last glide of
    /// a sprite (0.2 s) is over.
    bool settle(int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if ((gameEngine->isIdle() || gameEngine->isGameOver()) && gameEngine->pendingStepCount() == 0) {
                play(0.25f);
                return true;
            }
            frames(1);
        }
        return false;
    }

    /// The world point at the centre of a board cell.
    engine::Vec2 cellPoint(float col, float row) const {
        const int edge = board->cellSize();
        return board->convertToWorldSpace(board->boardOrigin + engine::Vec2(edge * (col + 0.5f), edge * (row + 0.5f)));
    }

    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& world) {
        tembril::test::sendTouch(director, fingers, code, id, world);
    }
    void down(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::BEGAN, id, p); }
    void move(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::MOVED, id, p); }
    void up(int id, const engine::Vec2& p) { touch(engine::EventTouch::EventCode::ENDED, id, p); }

    /// One finger drags from a cell to a column of the same row, in steps of a third of a cell, a frame apart.
    void drag(int id, int col, int row, int toCol) {
        down(id, cellPoint(col, row));
        frames(1);
        const int steps = 3 * std::abs(toCol - col);
        for (int i = 1; i <= steps; ++i) {
            move(id, cellPoint(col + (toCol - col) * float(i) / steps, row));
            frames(1);
        }
        up(id, cellPoint(toCol, row));
        frames(1);
    }

    bool dragShown() const { return board->spMask->isVisible() || board->shadow->isVisible(); }

    /// Every block on the board: no overlaps, no record also cached, and its sprite and shadow resting on its
    /// cell once nothing moves.
    void expectSpritesOnCells() {
        std::set<CellRef*> seen;
        for (int y = 0; y < GameEngine::kRows; ++y) {
            for (int x = 0; x < GameEngine::kColumns; ++x) {
                CellRef* ref = gameEngine->getCellRef(x, y);
                if (!ref || !seen.insert(ref).second) continue;
                ASSERT_EQ(int(ref->y), y);
                ASSERT_NE(ref->sprite, nullptr);
                const engine::Vec2 cell = board->blockPosition(ref);
                EXPECT_NEAR(ref->sprite->getPositionX(), cell.x, 0.01) << "block at " << x << "," << y;
                EXPECT_NEAR(ref->sprite->getPositionY(), cell.y, 0.01) << "block at " << x << "," << y;
                EXPECT_NEAR(ref->shadow->getPositionX(), cell.x, 0.01);
                EXPECT_EQ(ref->sprite->getParent(), static_cast<engine::Node*>(board->getCellsClip()));
            }
        }
        for (CellRef* cached : gameEngine->cellCache())
            EXPECT_EQ(seen.count(cached), 0u) << "record on the board and in the cache";
    }

    std::unique_ptr<GLContext> context;
    engine::Director* director = nullptr;
    engine::RefPtr<BoardGLView> view;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<WXGameBoard> board;
    engine::RefPtr<GameEngine> gameEngine;
    RecordingScene sceneView;
    GameData* data = nullptr;
    tembril::test::FingerMap fingers;
};

}  // namespace tembril::test
