// A seeded bot plays many whole games through real touches: it drags blocks, also while a turn is still
// running, restarts at random moments and answers the end-of-game screens. Every frame the board must be
// sound, and the fewest live objects of a game must not grow from game to game: at any one frame the count
// also holds what is only passing, such as the last game's effects still running out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Tembril_GameWorld.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "gemGame/rules/GameEngine.h"
#include "support/LaunchStage.h"

namespace tembril::test {
namespace {

constexpr int kGames = 50;
constexpr int kMaxStepsPerGame = 400;
constexpr int kRestartPercent = 2;
constexpr int kSeed = 20261229;
// Buttons that close the revive offer, the rating view and the game-over screen, in the order tried.
constexpr const char* kEndButtons[] = {"cb_close", "cl_close", "btn_resume"};
// The views that come before the game is over and hold it until they are answered.
constexpr const char* kBeforeTheEndButtons[] = {"cb_close", "cl_close"};
// Games before the count of live objects is taken as the reference: the caches fill during the first ones.
constexpr int kWarmUpGames = 3;
constexpr size_t kObjectSlack = 64;

/// A node of that name whose ancestors are all visible, searched below `root`.
engine::Node* findShown(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findShown(child, name)) return found;
    }
    return nullptr;
}

class BotTest : public LaunchStage {
protected:
    GameEngine* rules() const { return g_World ? g_World->getEngine() : nullptr; }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    /// One frame, then the board's invariants.
    void step() {
        frames(1);
        fewestObjects = std::min(fewestObjects, engine::Ref::liveObjectCount());
        checkBoard();
    }
    void stepFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            step();
    }

    void checkBoard() {
        GameEngine* engine = rules();
        if (!engine) return;
        std::set<const CellRef*> onBoard;
        for (int y = 0; y < GameEngine::kRows; ++y) {
            for (int x = 0; x < GameEngine::kColumns; ++x) {
                const CellRef* ref = engine->getCellRef(x, y);
                if (!ref) continue;
                onBoard.insert(ref);
                ASSERT_EQ(static_cast<int>(ref->y), y) << "a block in another row's cell";
                ASSERT_LE(static_cast<int>(ref->x), x) << "blocks overlap";
                ASSERT_GT(static_cast<int>(ref->x) + ref->width, x) << "blocks overlap";
            }
        }
        for (const CellRef* cached : engine->cellCache())
            ASSERT_EQ(onBoard.count(cached), 0u) << "a record both on the board and in the cache";
        const bool atRest = engine->isIdle() && engine->pendingStepCount() == 0 && !engine->touchedRef();
        if (!atRest) return;
        for (const CellRef* ref : onBoard) {
            // A sprite still running an action is on its way.
            if (!ref->sprite || ref->sprite->getNumberOfRunningActions() > 0) continue;
            ASSERT_NEAR(ref->getXPosition(), engine->restoreXPosForRef(ref), 0.5f)
                << "off its cell: block at " << ref->x << "," << ref->y << " width " << ref->width << "; " << recent();
        }
    }

    /// A finger drags the block from its middle to the column in a few moves.
    void drag(const CellRef* ref, int column) {
        if (!ref->sprite || !ref->sprite->getParent()) return;
        engine::Director* director = engine::Director::getInstance();
        const engine::Vec2 start =
            director->convertToUI(ref->sprite->getParent()->convertToWorldSpace(ref->sprite->getPosition()));
        const float cell = ref->sprite->getContentSize().width * ref->sprite->getScaleX() / ref->width;
        const engine::Vec2 end = start + engine::Vec2(cell * (column - ref->x), 0);
        history.push_back("drag " + std::to_string(static_cast<int>(ref->x)) + "," +
                          std::to_string(static_cast<int>(ref->y)) + " w" + std::to_string(ref->width) + " to " +
                          std::to_string(column) + (rules()->isIdle() ? " idle" : " in a turn"));
        using Code = engine::EventTouch::EventCode;
        fingerAt(Code::BEGAN, start);
        step();
        constexpr int kMoves = 4;
        for (int i = 1; i <= kMoves; ++i) {
            fingerAt(Code::MOVED, start + (end - start) * (static_cast<float>(i) / kMoves));
            step();
        }
        fingerAt(Code::ENDED, end);
        step();
    }

    /// Some block to some other column, or nothing when the board is empty.
    bool randomDrag(std::mt19937& random) {
        GameEngine* engine = rules();
        std::vector<const CellRef*> blocks;
        for (int y = 0; y < GameEngine::kRows; ++y) {
            for (int x = 0; x < GameEngine::kColumns; ++x) {
                const CellRef* ref = engine->getCellRef(x, y);
                if (ref && static_cast<int>(ref->x) == x) blocks.push_back(ref);
            }
        }
        if (blocks.empty()) return false;
        const CellRef* ref = blocks[std::uniform_int_distribution<size_t>(0, blocks.size() - 1)(random)];
        drag(ref, std::uniform_int_distribution<int>(0, GameEngine::kColumns - ref->width)(random));
        return true;
    }

    std::vector<std::string> history;
    size_t fewestObjects = SIZE_MAX;

    void tapShown(const char* name) {
        if (engine::Node* node = findShown(running(), name)) {
            tap(node);
            checkBoard();
        }
    }

    /// The bot's last actions, for a failure's message.
    std::string recent() const {
        std::string text;
        for (size_t i = history.size() > 6 ? history.size() - 6 : 0; i < history.size(); ++i)
            text += history[i] + " | ";
        return text;
    }

    void restartFromThePausePanel() {
        history.push_back("restart");
        tapShown("cbPause");
        stepFor(0.5f);
        tapShown("cbRestart");
        stepFor(0.5f);
    }

    /// Answers the end-of-game screens until a new game plays; false when none comes within a minute.
    bool playAgain(GameEngine* ended) {
        for (int second = 0; second < 60; ++second) {
            if (rules() && rules() != ended && !rules()->isGameOver()) return true;
            if (rules() == ended && !ended->isGameOver()) return true;
            for (const char* name : kEndButtons)
                tapShown(name);
            stepFor(1);
        }
        return false;
    }
};

TEST_F(BotTest, FiftySeededGamesKeepTheBoardSoundAndLeakNothing) {
    launch();
    untilLoaded();
    play(1);
    tap(member("btnStart"));
    play(1);
    ASSERT_NE(rules(), nullptr);
    std::mt19937 random(kSeed);
    std::vector<size_t> objects;
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        fewestObjects = SIZE_MAX;
        for (int move = 0; move < kMaxStepsPerGame && !rules()->isGameOver(); ++move) {
            // The revive offer and the rating view come while the game is not yet over and take every touch.
            for (const char* name : kBeforeTheEndButtons)
                tapShown(name);
            if (std::uniform_int_distribution<int>(0, 99)(random) < kRestartPercent) {
                restartFromThePausePanel();
                continue;
            }
            if (!randomDrag(random)) stepFor(0.5f);
            // Sometimes the next drag comes while the turn still runs.
            const float pause = std::uniform_real_distribution<float>(0.0f, 1.5f)(random);
            history.push_back("wait " + std::to_string(pause));
            stepFor(pause);
            if (HasFatalFailure()) return;
        }
        if (!rules()->isGameOver())
            restartFromThePausePanel();
        else
            ASSERT_TRUE(playAgain(rules()));
        stepFor(1);
        if (HasFatalFailure()) return;
        objects.push_back(fewestObjects);
    }
    const size_t reference = *std::min_element(objects.begin() + kWarmUpGames, objects.begin() + kWarmUpGames + 3);
    const size_t latest = *std::min_element(objects.end() - 3, objects.end());
    EXPECT_LE(latest, reference + kObjectSlack) << "the fewest objects of a game grow from game to game";
}

}  // namespace
}  // namespace tembril::test
