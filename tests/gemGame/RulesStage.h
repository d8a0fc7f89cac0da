// A running scene without drawing for the line game's rules: the engine on it, and recording doubles of the
// board layer and the game scene.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/TembrilABTest.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/GameSceneView.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

/// The A/B record as the start-up leaves it for the default build: play group 1, the level-weighted score shown.
inline void resetABRecordAsStarted() {
    g_TBTest = TembrilABTest();
    g_TBTest.playGroup = 1;
    g_TBTest.showScore2 = true;
}

/// The board layer as the rules see it: sprites are plain nodes that jump to their cells; calls are logged.
class RecordingBoard : public GameBoardView {
public:
    static constexpr float kOriginX = 36;
    static constexpr float kOriginY = 100;
    static constexpr int kCell = 68;

    explicit RecordingBoard(engine::Node* root) : root(root) {}

    float boardOriginX() const override { return kOriginX; }
    float boardOriginY() const override { return kOriginY; }
    int cellSize() const override { return kCell; }
    engine::Node* createCell(int, int, int) override { return addSprite(); }
    engine::Node* createCellShadow(int, int) override { return addSprite(); }
    void moveCellToNewPosition(CellRef* ref) override {
        const float x = kOriginX + kCell * (ref->x + ref->width / 2.0f);
        const float y = kOriginY + kCell * (ref->y + 0.5f);
        if (ref->sprite) ref->sprite->setPosition(x, y);
        if (ref->shadow) ref->shadow->setPositionX(x);
    }
    void touchEndCallBack(int completed, float) override { log.push_back("touchEnd " + std::to_string(completed)); }
    void showWaring(int) override {}
    void lineRemoveCell(CellRef* ref, int, bool) override {
        removed.push_back(ref);
        for (engine::Node* node : {ref->sprite, ref->shadow}) {
            if (node) node->removeFromParent();
        }
        ref->sprite = ref->shadow = nullptr;
    }
    void lineRemoveTutorialCell() override {
        log.push_back("tutorialStep");
        if (engine) engine->goNextTutorial();
    }
    void getAllScoreEffect(int) override {}
    void showCombo(int extra, int) override { log.push_back("combo " + std::to_string(extra)); }
    void refreshForecast(const std::vector<int>& line) override { forecast = line; }
    void showTips(CellRef* ref, int column) override {
        hint = ref;
        hintColumn = column;
    }
    void hideTips() override { hint = nullptr; }
    void enterTutorialMode(CellRef* ref) override { tutorialBlock = ref; }
    void tutorialEnd() override { log.push_back("tutorialEnd"); }
    float gameOver(const std::vector<std::vector<CellRef*>>&) override {
        log.push_back("gameOver");
        return 1;
    }
    void removeLineCell1(CellRef* ref) override { lineRemoveCell(ref, 0, false); }
    void lineRemoveTips(int, int) override {}

    engine::Node* addSprite() {
        engine::Node* node = engine::Node::create();
        root->addChild(node);
        return node;
    }

    engine::Node* root;
    GameEngine* engine = nullptr;
    std::vector<std::string> log;
    std::vector<CellRef*> removed;
    std::vector<int> forecast;
    CellRef* hint = nullptr;
    int hintColumn = -1;
    CellRef* tutorialBlock = nullptr;
};

class RecordingScene : public GameSceneView {
public:
    void startGame() override { ++starts; }
    void freshScore(int value) override { scores.push_back(value); }
    void freshJigsawTip(int) override {}
    void fresh5StarTip(int) override {}
    void showRiverView(int) override { ++reviveOffers; }
    void showRateView1() override { ++rateViews; }
    void showGameOver(float, int shown, int, bool) override { gameOvers.push_back(shown); }

    int starts = 0;
    int reviveOffers = 0;
    int rateViews = 0;
    std::vector<int> scores;
    std::vector<int> gameOvers;
};

class RulesStage : public ::testing::Test {
protected:
    void SetUp() override {
        resetABRecordAsStarted();
        engine::FileUtils::getInstance()->setSearchPaths({assetsDir() + "res/", assetsDir()});
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        data = GameData::SharedData();
        boardRoot = engine::Node::create();
        scene->addChild(boardRoot);
        board = std::make_unique<RecordingBoard>(boardRoot.get());
    }
    void TearDown() override {
        if (gameEngine) gameEngine->removeFromParent();
        gameEngine = nullptr;
        boardRoot = nullptr;
        scene = nullptr;
        // The level statistics start the ad bookkeeping, whose requests (with no host set) fail in a later frame;
        // their answers must land before the director goes, or the hand-back would make a new one.
        for (int frame = 0; frame < 30; ++frame) {
            engine::Director::getInstance()->mainLoop(0, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }

    /// A fresh engine on the scene, with the doubles.
    GameEngine* makeEngine() {
        if (gameEngine) gameEngine->removeFromParent();
        gameEngine = GameEngine::create();
        gameEngine->setGameView(&sceneView);
        board->engine = gameEngine.get();
        scene->addChild(gameEngine.get());
        return gameEngine.get();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60, false);
    }
    /// Runs frames until the board is settled and idle (or the game is over).
    bool settle(int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (gameEngine->isIdle() && gameEngine->pendingStepCount() == 0) return true;
            if (gameEngine->isGameOver() && gameEngine->pendingStepCount() == 0) return true;
            frames(1);
        }
        return false;
    }

    /// The finger's drag of a block to a column, through the board layer's three calls.
    bool drag(CellRef* ref, int column) {
        const int col = static_cast<int>(ref->x);
        const int row = static_cast<int>(ref->y);
        if (gameEngine->onTouchBegin(col, row) != ref) return false;
        const float target = RecordingBoard::kOriginX + RecordingBoard::kCell * (column + ref->width / 2.0f);
        gameEngine->onTouchMoved(target - ref->getXPosition());
        return gameEngine->onTouchEnd();
    }

    /// Board invariants: blocks do not overlap, every cell names its block, no record is also cached.
    void expectSoundBoard() {
        std::set<CellRef*> onBoard;
        for (int y = 0; y < GameEngine::kRows; ++y) {
            for (int x = 0; x < GameEngine::kColumns; ++x) {
                CellRef* ref = gameEngine->getCellRef(x, y);
                if (!ref) continue;
                onBoard.insert(ref);
                ASSERT_EQ(static_cast<int>(ref->y), y);
                ASSERT_LE(static_cast<int>(ref->x), x);
                ASSERT_GT(static_cast<int>(ref->x) + ref->width, x);
            }
        }
        for (CellRef* cached : gameEngine->cellCache())
            ASSERT_EQ(onBoard.count(cached), 0u) << "record on board and in cache";
    }

    engine::Director* director = nullptr;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> boardRoot;
    engine::RefPtr<GameEngine> gameEngine;
    std::unique_ptr<RecordingBoard> board;
    RecordingScene sceneView;
    GameData* data = nullptr;
};

}  // namespace tembril::test
