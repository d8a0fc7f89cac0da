// The game's placements and the facade's resume interstitial.
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "ad/GameADController.h"
#include "ad/GameAdFunctions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/Frames.h"

namespace tembril::test::mediation {
namespace {

// Checks that a placement of the game answers its caller the right number of times, whether or not
// an ad is there. The fixture configures the ad layer with silent networks, so a test makes an ad
// available with loaded and plays the user's part with rewarded and closed, while callbacks note
// what the game hears. Delayed shows need frames to pass before the Java calls are checked. One
// test stands outside the fixture and calls the same placements without configuring anything.
class PlacementsTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        configure(standardAdObject());
    }
    static ad::AdUtilsInterstitial* interstitials() { return ad::AdUtils::shared()->getInterstitialController(); }
    std::vector<int> outcomes;
};

// A reward reported after the close used to answer 0 and then 1, reviving a game that had ended.
TEST_F(PlacementsTest, ReviveHearsExactlyOneOutcome) {
    const auto answer = [this](int outcome) { outcomes.push_back(outcome); };
    loaded("av1");
    ASSERT_TRUE(GameADController::hasVideo(7));
    // The reward comes before the close here, and the two reports together yield the single answer
    // 1.
    GameADController::showVideo(0, answer);
    rewarded("av1");
    closed("av1");
    EXPECT_EQ(outcomes, std::vector<int>{1});

    loaded("fv1");
    GameADController::showVideo(0, answer);
    // The close alone answers 0, and the reward after it must add nothing. The list still holds
    // the first show's 1, so {1, 0} means that this show answered once.
    closed("fv1");
    rewarded("fv1");
    EXPECT_EQ(outcomes, (std::vector<int>{1, 0}));

    GameADController::showVideo(0, answer);  // nothing ready: the close path answers at once
    EXPECT_EQ(outcomes, (std::vector<int>{1, 0, 0}));
}

TEST_F(PlacementsTest, GameOverAsksForBeforeAndOtherMomentsForAfter) {
    loaded("ai1");
    int calls = 0;
    EXPECT_TRUE(GameADController::showGameXer(1, [&] { ++calls; }));
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "Before");
    closed("ai1");
    EXPECT_EQ(calls, 1);
    // The return value only tells whether an ad was shown. The callback runs in either case, here
    // at once, which takes calls from 1 to 2, so a game that waits for it goes on.
    EXPECT_FALSE(GameADController::showGameXer(0, [&] { ++calls; })) << "nothing ready, and inside the gap";
    EXPECT_EQ(calls, 2);
}

TEST_F(PlacementsTest, LaunchAdWaitsUpToFifteenSeconds) {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runSeconds(0.1);
    GameADController::showLaunch();
    runSeconds(1);
    // One second of the wait has passed without an ad when ai2 arrives, and 0.3 s are then enough
    // for the show.
    loaded("ai2");
    runSeconds(0.3);
    EXPECT_EQ(javaCallsStartingWith("show(\"ai2\")").size(), 1u) << "shown once the launch page is ready";
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "lanuch");
    // 20 s would outlast the whole fifteen-second wait, so a wait that was still going would be
    // seen here. The counter stood at about 1.3 s at most when the ad was shown and must stay
    // below 2.
    runSeconds(20);
    EXPECT_EQ(javaCallsStartingWith("show(").size(), 1u) << "the wait ended with the show";
    EXPECT_LT(GameADController::getInstance()->getLaunchWait(), 2.0f);
}

TEST_F(PlacementsTest, VideoOfferWithoutAVideoRunsOnlyItsFallback) {
    std::vector<std::string> heard;
    showVideoAd(
        "revive", [&] { heard.push_back("none"); }, [&] { heard.push_back("reward"); },
        [&] { heard.push_back("close"); }, true);
    // Without a video neither the reward nor the close callback may run, or the player would be
    // paid for nothing.
    EXPECT_EQ(heard, std::vector<std::string>{"none"});
    loaded("av1");
    ASSERT_TRUE(hasVideoAd("revive"));
    showVideoAd(
        "revive", [&] { heard.push_back("none"); }, [&] { heard.push_back("reward"); },
        [&] { heard.push_back("close"); }, true);
    rewarded("av1");
    closed("av1");
    EXPECT_EQ(heard, (std::vector<std::string>{"none", "reward", "close"}));
}

TEST_F(PlacementsTest, DelayedInterstitialAfterAJigsaw) {
    loaded("ai1");
    // With false as first argument nothing may show, even after 0.5 s, five times the delay of 0.1
    // s; the same call with true then shows the ad within 0.2 s.
    dealShowOverFb(false, 0.1f, false);
    runSeconds(0.5);
    EXPECT_TRUE(javaCallsStartingWith("show(").empty());
    dealShowOverFb(true, 0.1f, false);
    runSeconds(0.2);
    EXPECT_EQ(javaCallsStartingWith("show(\"ai1\")").size(), 1u);
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "After");
}

TEST_F(PlacementsTest, ReturnFromTheBackgroundShowsTheResumePageUnlessAnAdCausedTheTrip) {
    ad::AdUtils* facade = ad::AdUtils::shared();
    facade->setOnResumePage("back");
    loaded("ai1");
    facade->onPause();
    facade->onResume();
    // The show does not have to happen inside onResume, so frames are run before the calls are
    // checked.
    runSeconds(0.4);
    EXPECT_EQ(javaCallsStartingWith("show(\"ai1\")").size(), 1u);
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "back");
    runSeconds(0.1);                        // the simulated network closes what it never loaded
    engine::Clock::instance().advance(31);  // past the page's gap, so that only the cause of the trip decides

    loaded("ai2");
    // Marks the coming trip as caused by an ad. ai2 is loaded and the gap of 30 s is over, so this
    // mark is the only thing left to hold the interstitial back.
    ad::AdConditionGameResume::shared()->resumeBySdk();  // an ad or the store sent the app away
    facade->onPause();
    facade->onResume();
    runSeconds(0.4);
    EXPECT_TRUE(javaCallsStartingWith("show(\"ai2\")").empty());

    // A resume needs a pause before it. The previous pair used up its pause, so this lone call is
    // only logged; the text must match the log line exactly.
    const auto log = adLogOf([&] { facade->onResume(); });
    EXPECT_TRUE(contains(log, "后台返回不生效，没有onPause"));

    std::string customPage;
    // The handler receives the page name set through setOnResumePage, and it does so without a
    // loaded ad being reported first.
    facade->setCustomOnResume([&](std::string& page) { customPage = page; });
    facade->onPause();
    facade->onResume();
    runSeconds(0.4);
    EXPECT_EQ(customPage, "back");
}

// With the ad layer off (or its configuration unreadable) every placement still answers, so a round ends.
TEST(UnconfiguredPlacementsTest, EveryPlacementAnswersWithoutAnAdLayer) {
    std::vector<std::string> heard;
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrames(2);
    GameADController::showLaunch();
    EXPECT_FALSE(GameADController::hasVideo(0));
    GameADController::showVideo(0, [&](int outcome) { heard.push_back("revive:" + std::to_string(outcome)); });
    EXPECT_FALSE(GameADController::showGameXer(1, [&] { heard.push_back("before"); }));
    GameADController::backToJigsawMap();
    GameADController::timeOver60min(0);
    showInterstitialAd(
        "BeforeJigsawHit", [&] { heard.push_back("hint"); }, false);
    EXPECT_FALSE(hasInterstitialAd("After"));
    EXPECT_TRUE(showAdReturnIsButtonValid("x"));
    ad::AdUtils::shared()->onPause();
    ad::AdUtils::shared()->onResume();
    // 16 s of frames, one more than the launch wait of 15 s, so the counter has to end above 15.
    runFrames(60 * 16);  // the launch wait runs out
    // The order is that of the calls: the video answers 0, then the two interstitial fallbacks
    // run. The launch, map and one-hour placements add no entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"revive:0", "before", "hint"}));
    EXPECT_GT(GameADController::getInstance()->getLaunchWait(), 15.0f);
    EXPECT_FALSE(ad::AdUtils::shared()->isConfigured());
}

// A stored configuration whose strategies loop, with nothing filling: the walks end and the next pass runs.
TEST_F(PlacementsTest, CyclicConfigurationWithoutFillKeepsTheGameGoing) {
    pz::Json::object adObject = standardAdObject().object_items();
    adObject["videos"] = parse(R"({
      "pools": {"admob": {"v1": 1, "v2": 1}},
      "pools_load_strategy": {"admob": {"root": "v1", "strategy": {
        "v1": {"platform": "admob", "fail": 1, "fail_next": "v2"},
        "v2": {"platform": "admob", "fail": 1, "fail_next": "v1"}}}},
      "pages": {"revive": {"ctrl": {}, "pools": ["admob"]}}})");
    // Here the simulated network gives the answers, and with a fill of "none" they are failures,
    // so v1 leads to v2 and v2 back to v1.
    answering = true;
    setDeviceFact("ads.fill", "none");
    configure(pz::Json(adObject));
    // The walk starts at about 5 s, which leaves 3 s for both failures. One preload for each key
    // shows that the way back to v1 was not taken again.
    runSeconds(8);
    EXPECT_FALSE(ad::AdUtils::shared()->getVideoController()->getPoolMap().at("admob")->getPreloader()->isRunning());
    EXPECT_EQ(javaCallsStartingWith("preload(\"v1\")").size(), 1u);
    EXPECT_EQ(javaCallsStartingWith("preload(\"v2\")").size(), 1u);
    EXPECT_FALSE(GameADController::hasVideo(0));
    GameADController::showVideo(0, [&](int outcome) { outcomes.push_back(outcome); });
    EXPECT_EQ(outcomes, std::vector<int>{0});
}

}  // namespace
}  // namespace tembril::test::mediation
