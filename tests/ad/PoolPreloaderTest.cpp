// The pool walk along its load strategy: order, instant answers, refusals, cycles and late answers.
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/PreloadStrategy.h"

namespace tembril::test::mediation {
namespace {

// Drives a single pool's walk by hand and records what it reports. start hands the preloader two
// callbacks, one for the end of the walk with the list of loaded units and one for successes, and
// both write to the counters here. The networks stay silent, so loaded and failed decide each
// step, and they take effect within the call, while the end of the walk needs further frames. Most
// tests begin the walk themselves before the first automatic pass at about 5 s.
class PoolPreloaderTest : public MediationTest {
protected:
    // Needs configure first: at throws for a pool name that the interstitial configuration does
    // not have.
    ad::AdPoolPreloader* pool(const std::string& name) {
        return ad::AdUtils::shared()->getInterstitialController()->getPoolMap().at(name)->getPreloader();
    }
    void start(ad::AdPoolPreloader* preloader) {
        preloader->start(
            [this](ad::AdPoolPreloader::AdapterList& loaded) {
                ++finishes;
                // Cleared on each report, so the list describes the latest walk only, and an empty
                // list after a second walk is a real result.
                finished.clear();
                for (const auto& unit : loaded)
                    finished.push_back(unit->adKey);
            },
            [this] { ++successes; });
    }
    std::vector<std::string> finished;
    int finishes = 0;
    int successes = 0;
};

TEST_F(PoolPreloaderTest, WalkFollowsFailNextAndReportsTheLoadedUnitsFromALaterFrame) {
    configure(standardAdObject());
    ad::AdPoolPreloader* admob = pool("admob");
    start(admob);
    failed("ai1");
    loaded("ai2");
    // Both answers arrived without a frame in between, so the walk has no steps left but still
    // counts as running until its end is reported.
    EXPECT_EQ(finishes, 0) << "the end of a walk is reported later";
    EXPECT_TRUE(admob->isRunning());
    runSeconds(0.2);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(finished, std::vector<std::string>{"ai2"});
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(admob->isRunning());
}

TEST_F(PoolPreloaderTest, LoadedRootStepsOnWithoutAskingTheNetwork) {
    configure(standardAdObject());
    loaded("ai1");
    const auto log = adLogOf([&] { start(pool("admob")); });
    EXPECT_TRUE(contains(log, "广告本就加载成功直接回调:ai1"));
    EXPECT_FALSE(contains(log, "开始请求广告:ai1"));
    // The success is counted inside start, before any frame has run; only the finish below needs
    // the 0.2 s.
    EXPECT_EQ(successes, 1);
    runSeconds(0.2);
    EXPECT_EQ(finished, std::vector<std::string>{"ai1"});
}

TEST_F(PoolPreloaderTest, SecondStartIsRefusedButTakesItsSuccessCallback) {
    configure(standardAdObject());
    ad::AdPoolPreloader* admob = pool("admob");
    start(admob);
    int laterSuccesses = 0;
    int laterFinishes = 0;
    // The two callbacks are treated differently: the new success callback replaces the first one,
    // while the finish callback stays with the running walk. That is why laterSuccesses ends at 1
    // and successes at 0.
    const auto log = adLogOf(
        [&] { admob->start([&](ad::AdPoolPreloader::AdapterList&) { ++laterFinishes; }, [&] { ++laterSuccesses; }); });
    EXPECT_TRUE(contains(log, "AdPoolPreloader::上次请求尚未结束，不可执行"));
    loaded("ai1");
    runSeconds(0.2);
    EXPECT_EQ(laterSuccesses, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(finishes, 1) << "the walk reports to the start that began it";
    EXPECT_EQ(laterFinishes, 0);
}

TEST_F(PoolPreloaderTest, WalkWhoseUnitsAllFailEndsWithAnEmptyList) {
    configure(standardAdObject());
    start(pool("admob"));
    failed("ai1");
    failed("ai2");
    runSeconds(0.2);
    EXPECT_EQ(finishes, 1);
    // A walk without a loaded unit still reports its end, so whoever waits for it can go on.
    EXPECT_TRUE(finished.empty());
}

// Units that answer at once on a strategy that leads back to itself once recursed until the stack ran out.
TEST_F(PoolPreloaderTest, CyclicStrategyOfInstantAnswersTakesEachEntryOnce) {
    pz::Json::object adObject = standardAdObject().object_items();
    adObject["interstitials"] = parse(R"({
      "pools": {"admob": {"c1": 1, "c2": 1}, "vorlund": {"h1": 1, "h2": 1}},
      "pools_load_strategy": {
        "admob": {"root": "c1", "strategy": {"c1": {"platform": "admob", "suc": 1, "suc_next": "c2"},
                                             "c2": {"platform": "admob", "suc": 1, "suc_next": "c1"}}},
        "vorlund": {"root": "h1", "strategy": {"h1": {"platform": "vorlund", "fail": 1, "fail_next": "h2"},
                                               "h2": {"platform": "vorlund", "fail": 1, "fail_next": "h1"}}}},
      "pages": {"After": {"ctrl": {}, "pools": ["admob", "vorlund"]}}})");
    configure(pz::Json(adObject));
    loaded("c1");
    loaded("c2");
    // c1 leads to c2 and c2 back to c1, both already loaded. The walk stops at the second visit to
    // c1, so each key is listed once.
    start(pool("admob"));
    runSeconds(0.2);
    EXPECT_EQ(finished, (std::vector<std::string>{"c1", "c2"}));

    // House units without a house ad fail within their preload call.
    finishes = 0;
    // h1 and h2 fail while being asked, so the steps follow one another without a frame between
    // them. finishes was set back to 0 to count this walk alone.
    start(pool("vorlund"));
    runSeconds(0.2);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finished.empty());
}

// A unit that timed out may still answer; that answer must not step the walk a second time.
TEST_F(PoolPreloaderTest, LateAnswerOfATimedOutUnitDoesNotStepTheWalk) {
    configure(standardAdObject());
    ad::AdPoolPreloader* admob = pool("admob");
    runSeconds(5.1);  // the first pass starts every walk
    ASSERT_TRUE(admob->isRunning());
    // 5.1 + 45 = 50.1 s, just past the time-out of ai1, which was asked at about 5 s.
    runSeconds(45);  // ai1's request time-out: the walk moves on to ai2
    EXPECT_EQ(admob->getStrategy()->getCurrentAdKey(), "ai2");
    // If this late success counted, it would be taken as the answer for ai2 and end the walk. It
    // is only logged as not belonging to the current request, and ai2 stays current.
    const auto log = adLogOf([&] { loaded("ai1"); });
    EXPECT_TRUE(contains(log, "非当前请求的回调"));
    EXPECT_TRUE(admob->isRunning());
    EXPECT_EQ(admob->getStrategy()->getCurrentAdKey(), "ai2");
    // The answer of the unit that is current still ends the walk as usual.
    loaded("ai2");
    runSeconds(0.2);
    EXPECT_FALSE(admob->isRunning());
}

}  // namespace
}  // namespace tembril::test::mediation
