// Play group 3: eight rating workers per cycle, the pick, parked workers, and a game without the table.
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "RulesStage.h"
#include "app/Tembril_GameWorld.h"
#include "gemGame/rules/LineData.h"
#include "gemGame/rules/TB_NextLine.h"

namespace tembril::test {

namespace {
// Polls done about once a millisecond and runs frame between polls. The last check after the
// deadline lets a condition met by the final frame still count. The limit is real time on a steady
// clock, because two of the callers pass an empty frame and wait for work that goes on without the
// game loop.
bool waitFor(const std::function<bool()>& done, const std::function<void()>& frame, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
}  // namespace

class AdaptiveStage : public RulesStage {
protected:
    // The play group is set here, before a test body makes its engine, so the first line of the
    // game already falls under group 3.
    void SetUp() override {
        RulesStage::SetUp();
        g_TBTest.playGroup = 3;
        data->setInTutorial(false);
    }
};

TEST_F(AdaptiveStage, ACycleNoSpawnCutsShortCollectsEightDistinctBuckets) {
    GameEngine* rules = makeEngine();
    ASSERT_EQ(rules->sysLineData()->size(), 759u);
    rules->startNewGame(board.get());
    ASSERT_TRUE(settle());

    rules->generateNextLine();  // a fresh cycle on a settled board
    EXPECT_FALSE(rules->adaptiveJudged());
    ASSERT_TRUE(waitFor([&] { return rules->adaptiveJudged(); }, [&] { frames(1); }));
    EXPECT_EQ(rules->collectedCount(), 8);
    // Sets drop repeats, so two sizes of eight mean eight different worker objects with eight
    // different index values.
    std::set<TB_NextLine*> workers;
    std::set<int> buckets;
    for (TB_NextLine* worker : rules->workerSlots()) {
        ASSERT_NE(worker, nullptr);
        workers.insert(worker);
        buckets.insert(worker->index());
        EXPECT_TRUE(worker->IsFreeObj());
    }
    EXPECT_EQ(workers.size(), 8u);
    EXPECT_EQ(buckets.size(), 8u);
    const std::string text = S1_LineData::getLineStr(rules->nextLine());
    bool inTable = false;
    const S1_LineData* table = rules->sysLineData();
    // The pick has to equal some record's ids in all eight columns; a line made in any other way
    // would leave inTable false.
    for (size_t n = 0; n < table->size(); ++n) {
        inTable = inTable || table->record(static_cast<int>(n))->ids == rules->nextLine();
    }
    EXPECT_TRUE(inTable) << "the pick is a table record";
    EXPECT_EQ(board->forecast, std::vector<int>(rules->nextLine().begin(), rules->nextLine().end()));
}

TEST_F(AdaptiveStage, TheEngineCanBeDestroyedMidCycleAndItsWorkersAreTakenBack) {
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    ASSERT_TRUE(settle());
    rules->generateNextLine();
    // No frame runs between the start of the cycle and the removal, so the engine goes while the
    // cycle is still open.
    gameEngine->removeFromParent();
    gameEngine = nullptr;
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(Tembril_GameWorld::getInstance()->getEngine(), nullptr);
    // Held by reference, so the sizes compared further down come from the live list and show what
    // the second engine did to it.
    std::vector<TB_NextLine*>& parked = Tembril_GameWorld::getInstance()->parkedWorkers();
    ASSERT_TRUE(waitFor(
        [&] {
            for (TB_NextLine* worker : parked) {
                if (!worker->IsCalcuEnd()) return false;
            }
            return true;
        },
        [] {}));
    const size_t parkedBefore = parked.size();
    GameEngine* next = makeEngine();
    next->startNewGame(board.get());
    ASSERT_TRUE(settle());
    // Less than one more means the list must not have grown: with 8 parked before, 8 passes and 9
    // fails.
    EXPECT_LT(parked.size(), parkedBefore + 1) << "a later engine takes parked workers back";
    EXPECT_LE(next->workerCount(), 16u);
}

TEST_F(AdaptiveStage, WithoutTheTableTheGamePlaysOn) {
    S1_LineData empty;
    GameEngine* rules = makeEngine();
    // Swapped in before startNewGame, so the opening lines too are made without any records to
    // pick from.
    rules->setSysLineData(&empty);
    rules->startNewGame(board.get());
    for (int turn = 0; turn < 20 && !rules->isGameOver(); ++turn) {
        ASSERT_TRUE(settle());
        if (rules->isGameOver()) break;
        bool moved = false;
        // Tries the blocks met in row 0 from left to right, each at every column where it fits; a
        // block 3 wide gets targets 0 to 5. The first drag that starts a turn ends both loops.
        for (int x = 0; x < GameEngine::kColumns && !moved; ++x) {
            CellRef* ref = rules->getCellRef(x, 0);
            if (!ref) continue;
            for (int to = 0; to + ref->width <= GameEngine::kColumns && !moved; ++to) {
                if (to == static_cast<int>(ref->x)) continue;
                drag(ref, to);
                // A drag that commits nothing leaves the engine idle, so a busy engine is the sign
                // of a real move.
                moved = !rules->isIdle();
            }
        }
        if (!moved) break;
        expectSoundBoard();
        int filled = 0;
        for (int id : rules->nextLine())
            filled += id != 0;
        EXPECT_GT(filled, 0) << "the level-based line stays in the forecast";
    }
    EXPECT_GT(rules->spawnCount(), 1);
    // The engine goes before the wait, so no new cycle can start on the local table while the
    // parked workers finish.
    rules->removeFromParent();
    gameEngine = nullptr;
    engine::AutoreleasePool::current().drain();
    // The workers read the table given to them; wait until they are done before it goes.
    std::vector<TB_NextLine*>& parked = Tembril_GameWorld::getInstance()->parkedWorkers();
    waitFor(
        [&] {
            for (TB_NextLine* worker : parked) {
                if (!worker->IsCalcuEnd()) return false;
            }
            return true;
        },
        [] {});
}

class GroupBot : public RulesStage, public ::testing::WithParamInterface<int> {};

TEST_P(GroupBot, EveryPlayGroupPlays) {
    g_TBTest.playGroup = GetParam();
    data->setInTutorial(false);
    GameEngine* rules = makeEngine();
    rules->startNewGame(board.get());
    // Seeded with the group number, so a failing run can be played again with the same choices.
    std::mt19937 bot(GetParam());
    int spawnedGames = 0;
    for (int i = 0; i < 60 * 120; ++i) {
        if (rules->isGameOver()) {
            ++spawnedGames;
            rules->restartGame(board.get(), false);
        }
        // The number is drawn only when a touch is allowed, so the bot's sequence depends on the
        // play as well as on the seed.
        if (rules->canTouch() && bot() % 8 == 0) {
            if (CellRef* ref = rules->onTouchBegin(static_cast<int>(bot() % 8), static_cast<int>(bot() % 3))) {
                (void)ref;
                // Offsets run from -150 to 150. The cast to int comes before the subtraction
                // because the generator's result is unsigned and would wrap below zero.
                rules->onTouchMoved(static_cast<float>(static_cast<int>(bot() % 301) - 150));
                rules->onTouchEnd();
            }
        }
        frames(1);
        expectSoundBoard();
        // A fatal assertion inside a helper returns from that helper only; this check is what
        // stops the loop after one.
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(rules->spawnCount() + spawnedGames, 5);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupBot, ::testing::Values(1, 2, 3));

}  // namespace tembril::test
