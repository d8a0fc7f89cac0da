// The game-over sequence: best score and moves, the adaptive pair, and a sequence that runs once.
#include "RulesStage.h"

namespace tembril::test {

namespace {
// A restored game of the given moves with a block in every row, so the next settle ends it.
void saveTallGame(GameData* data, int moves, int score2) {
    data->setInTutorial(false);
    data->currentMoves = moves;
    data->score2 = score2;
    data->savedBlocks.clear();
    for (int row = 0; row < 10; ++row)
        data->savedBlocks.push_back({1, 0, row, 2});
}
}  // namespace

TEST_F(RulesStage, AdaptivePairFollowsTheMovesOfEachFinishedGame) {
    struct Case {
        int games, moves, offset, divisor, wantOffset, wantDivisor;
    };
    const Case cases[] = {
        {11, 101, 32, 400, 64, 320}, {11, 30, 32, 400, 33, 399}, {11, 101, 300, 55, 320, 50},
        {5, 101, 32, 400, 32, 400},  {11, 75, 32, 400, 53, 372},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves * 1000 + c.offset);
        saveTallGame(data, c.moves, 0);
        data->finishedGames = c.games;
        data->targetOffset = c.offset;
        data->scoreDivisor = c.divisor;
        GameEngine* rules = makeEngine();
        rules->startNewGame(board.get());
        rules->willShowGameOver();
        rules->willShowGameOver();  // a second call changes nothing
        EXPECT_EQ(data->finishedGames, c.games + 1);
        EXPECT_EQ(data->targetOffset, c.wantOffset);
        EXPECT_EQ(data->scoreDivisor, c.wantDivisor);
        EXPECT_EQ(data->lastGameMoves, c.moves);
        EXPECT_EQ(data->currentMoves, 0);
        EXPECT_TRUE(data->savedBlocks.empty());
        EXPECT_TRUE(data->comboCounts.empty()) << "game over leaves no combo counts to the next game";
    }
}

TEST_F(RulesStage, ANewBestSetsTheRecordFlagButAnEqualScoreDoesNot) {
    saveTallGame(data, 3, 50);
    data->bestScore = 40;
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    rules->willShowGameOver();
    EXPECT_EQ(data->bestScore, 50);
    ASSERT_EQ(sceneView.gameOvers, std::vector<int>{50});

    saveTallGame(data, 3, 50);
    GameEngine* again = makeEngine();
    again->startNewGame(board.get());
    again->willShowGameOver();
    EXPECT_EQ(data->bestScore, 50);
    EXPECT_EQ(data->bestMoves, 3);
}

TEST_F(RulesStage, ASettledOverflowEndsTheGameWhenNoVideoIsReady) {
    // A stack of 2-wide blocks in every row; the top one slides right and falls, and the next line, which has
    // no hole under the stack, lifts it over the top.
    saveTallGame(data, 3, 0);
    data->nextLine = {1, 1, 1, 1, 2, 2, 2, 0};
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_TRUE(rules->isIdle());
    CellRef* top = rules->getCellRef(0, 9);
    ASSERT_NE(top, nullptr);
    drag(top, 2);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(rules->isGameOver());
    EXPECT_FALSE(rules->canTouch());
    EXPECT_EQ(sceneView.reviveOffers, 0);
    EXPECT_EQ(sceneView.gameOvers.size(), 1u);
    EXPECT_EQ(std::count(board->log.begin(), board->log.end(), "gameOver"), 1);
}

}  // namespace tembril::test
