// A seeded bot plays the whole screen: drags during turns, restarts at random moments through the pause panel,
// overflows and replays from the game-over screen. Blocks never overlap or share a record with the cache,
// sprites come to rest on their cells, and every finished game's board leaves with its overlays.
#include <random>

#include "SceneStage.h"
#include "gemGame/rules/GameEngine.h"

namespace tembril::test {
namespace {

class SceneBotTest : public SceneStage {
protected:
    /// A drag of a random block of a random row by up to three columns, often while the turn still runs.
    void randomDrag(std::mt19937& random) {
        const int col = std::uniform_int_distribution<int>(0, 7)(random);
        const int row = std::uniform_int_distribution<int>(0, 8)(random);
        const int to = std::clamp(col + std::uniform_int_distribution<int>(-3, 3)(random), 0, 7);
        drag(0, col, row, to);
        frames(std::uniform_int_distribution<int>(0, 20)(random));
    }
    void restartThroughThePanel() {
        if (!gameView->getMember("nd_pause")->isVisible()) {
            tap(member(gameView.get(), "cbPause"));
            play(0.45f);
        }
        tap(member(gameView.get(), "cbRestart"));
    }
    void replayFromTheGameOverScreen() {
        for (int i = 0; i < 60 * 12 && !gameView->getGameOverLayer(); ++i)
            frames(1);
        ASSERT_NE(gameView->getGameOverLayer(), nullptr);
        tap(member(gameView->getGameOverLayer(), "btn_resume"));
        play(1);
    }
};

TEST_F(SceneBotTest, RandomPlayWithRestartsAndReplaysKeepsTheBoardSound) {
    std::mt19937 random(20261229);
    ASSERT_NE(openGame(nineRows()), nullptr);
    const size_t children = gameView->getChildrenCount();
    int replays = 0;
    for (int game = 0; game < 12; ++game) {
        engine::WeakPtr<WXGameBoard> old(board.get());
        const int moves = std::uniform_int_distribution<int>(1, 12)(random);
        for (int move = 0; move < moves && !gameEngine->isGameOver(); ++move)
            randomDrag(random);
        settle();
        if (!gameEngine->isGameOver()) expectSpritesOnCells();
        if (gameEngine->isGameOver()) {
            replayFromTheGameOverScreen();
            ++replays;
        } else {
            restartThroughThePanel();
        }
        ASSERT_NE(gameView->getBoardLayer(), old.get()) << "game " << game;
        board = nullptr;
        gameEngine = nullptr;
        frames(2);
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(old.get(), nullptr) << "game " << game;
        EXPECT_EQ(gameView->getChildrenCount(), children) << "game " << game;
        follow();
        settle();
        expectSpritesOnCells();
    }
    // Both ways out of a game were taken.
    EXPECT_GT(replays, 0);
    EXPECT_LT(replays, 12);
}

}  // namespace
}  // namespace tembril::test
