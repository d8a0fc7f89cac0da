// The value events: their checks against the counters, their reports, the 3 s scheduler, the start-up send
// and the queue of Facebook ad-value events.
#include <gtest/gtest.h>

#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEvent.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthEventUtils.h"
#include "adWorth/AdWorthStatistic.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/AdWorthFixture.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthEvent;
using ad::AdWorthEventDataUtils;
using ad::AdWorthEventUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// Interstitial units for the counters, and that many of them shown.
void showInterstitials(int count, float ecpm = 1.0f) {
    // The unit is declared first, under the same key as the shows added below, so that those shows
    // count as an interstitial's.
    ad::AdWorthStatistic::getInstance()->initWithAdJson(pz::Json::object{
        {"interstitials", pz::Json::object{{"pools", pz::Json::object{{"admob", pz::Json::object{{"inter_a", 2}}}}}}},
        {"banners", pz::Json::object{{"pools", pz::Json::object{}}}},
        {"videos", pz::Json::object{{"pools", pz::Json::object{}}}},
    });
    // Each show adds its eCPM to the user's worth as well: two shows at the default 1.0 add 2,
    // which the start-up test relies on in its total of 52.
    for (int i = 0; i < count; ++i)
        ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("inter_a", ecpm);
}

/// Total play seconds for the counters: stored play and a play timer started now.
void playedSeconds(int seconds) {
    // Only the difference to the stored total is added, so the total ends at exactly the given
    // seconds: going from 1800 to 1801 adds 1.
    VorlundFile::getInstance()->addGameTotalTimeSec(seconds - VorlundFile::getInstance()->getGameTotalTimeSec());
    // The timer restarts after the total is set, so that earlier running time does not add to it.
    VorlundTool::getInstance()->setStartTime("GameTotalTime");
    // The counters take over the new total here, before the caller's next check reads them.
    AdWorthEventDataUtils::getInstance()->updateCommonValue();
}

// The caller holds one reference and must balance it with release(). The order of the arguments is
// the reverse of that of AdWorthEvent::create.
AdWorthEvent* event(const std::string& type, const pz::Json::object& parameters) {
    AdWorthEvent* made = AdWorthEvent::create(parameters, type);
    made->retain();  // kept for the test
    return made;
}

class ValueEventTest : public AdWorthJavaFixture {};

// Both conditions have to hold. One show meets showInterstitialAd from the start, so the play time
// alone decides: 30 * 60 = 1800 seconds is the limit, and it must be exceeded, not just reached.
TEST_F(ValueEventTest, AOneTimeEventNeedsMorePlayThanItsMinutesAndInterstitialsOrPurchases) {
    showInterstitials(1);
    playedSeconds(1800);
    AdWorthEvent* once =
        event("eventType2", {{"eventName", "t2_once"}, {"playTimeMins", 30}, {"showInterstitialAd", 1}});
    EXPECT_FALSE(once->checkEventSend()) << "1800 s is not more than 30 minutes";
    playedSeconds(1801);
    EXPECT_TRUE(once->checkEventSend());
    // The state 2 under the event's own name marks it as done. It lives in the store, which is how
    // the event stays silent in later launches too.
    EXPECT_EQ(store()->getIntegerForKey("t2_once"), 2);
    EXPECT_FALSE(once->checkEventSend()) << "done";
    // Without a name the state is never stored, so the event fires at every check.
    AdWorthEvent* nameless = event("eventType2", {{"playTimeMins", 30}, {"showInterstitialAd", 1}});
    EXPECT_TRUE(nameless->checkEventSend());
    EXPECT_TRUE(nameless->checkEventSend());
    once->release();
    nameless->release();
}

// Every successful check takes one interval off the unsent worth: 650 goes to 450, 250 and 50, and
// the last two of the five checks find less than 200.
TEST_F(ValueEventTest, AWorthStepEventFiresOncePerStepAndKeepsTheRest) {
    AdWorthEvent* step = event("eventType4", {{"worthKey", 3}, {"worthInterval", 200}, {"sendFirebase", 52}});
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    counters->addUserOldTotalAdWorthNum(650);
    int fired = 0;
    for (int check = 0; check < 5; ++check)
        fired += step->checkEventSend() ? 1 : 0;
    EXPECT_EQ(fired, 3);
    EXPECT_FLOAT_EQ(counters->unsendWorth(3), 50);
    // The value comes from the interval, not from the accumulated worth: 200 / 1000 = 0.2.
    EXPECT_FLOAT_EQ(step->targets().firebaseValue, 0.2f);
    // The rest is written to the store as well, under a key that ends in 4 although worthKey is 3.
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal4"), 50);
    step->release();
}

TEST_F(ValueEventTest, APlayIntervalEventReportsTheUnsentWorthAndClearsItUnlessRetained) {
    // Exactly the 10 minutes of timeIntervalMins. Reaching the interval is enough here, unlike the
    // play time of eventType2, which must be exceeded.
    playedSeconds(600);
    AdWorthEvent* cleared =
        event("eventType5", {{"timeKey", 4}, {"worthKey", 4}, {"timeIntervalMins", 10}, {"sendFacebook", 3}});
    // This event has a time key and a worth key of its own, so the other event's report can
    // neither clear its worth nor move its stamp.
    AdWorthEvent* kept = event(
        "eventType5",
        {{"timeKey", 5}, {"worthKey", 5}, {"timeIntervalMins", 10}, {"sendFacebook", 3}, {"isNeedWorthRetain", true}});
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    // One call credits the worth under both keys, 4 and 5.
    counters->addUserOldTotalAdWorthNum(35);
    EXPECT_TRUE(cleared->checkEventSend());
    // The reported value is a tenth of the unsent worth: 35 / 10 = 3.5.
    EXPECT_FLOAT_EQ(cleared->targets().eventValue, 3.5f);
    EXPECT_FLOAT_EQ(counters->unsendWorth(4), 0);
    // The stamp is in play seconds, not clock time, and the next interval is counted from it.
    EXPECT_EQ(counters->getLastTimeStamp(4), 600);
    EXPECT_TRUE(kept->checkEventSend());
    EXPECT_FLOAT_EQ(counters->unsendWorth(5), 35);
    EXPECT_FALSE(kept->checkEventSend()) << "the next report waits 600 more play seconds";
    // 1200 - 600 is again the full 10 minutes, and the retained 35 is still there to report.
    playedSeconds(1200);
    EXPECT_TRUE(kept->checkEventSend());
    cleared->release();
    kept->release();
}

TEST_F(ValueEventTest, TheCountryEventFiresAtTheCountrysThresholdOnly) {
    // The country must be in the store before AdWorthUtils is fetched, so that it starts out with
    // this value.
    store()->setStringForKey(ad::AdWorthUtils::kIpCountryKey, "US");
    ad::AdWorthUtils::getInstance();
    AdWorthEvent* country = event("eventType8", {{"eventName", "t8"}});
    // The worth stands at 1199, one short; the further 1 brings it to 1200, where the US event
    // fires.
    showInterstitials(1, 1199);
    EXPECT_FALSE(country->checkEventSend());
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("inter_a", 1);
    EXPECT_TRUE(country->checkEventSend());
    EXPECT_FLOAT_EQ(AdWorthEventDataUtils::getInstance()->getCountryWorth("XX"), 0);
    country->release();
}

TEST_F(ValueEventTest, AMinimumIntervalHoldsAReportedEventWhateverItsCondition) {
    // An interval of 0 makes the worth condition hold as soon as there is some worth, which leaves
    // the 60 seconds as the only thing that can hold the event back.
    AdWorthEvent* repeat =
        event("eventType6", {{"worthKey", 7}, {"worthInterval", 0.0}, {"minContinuousSendingInterval", 60}});
    AdWorthEventDataUtils::getInstance()->addUserOldTotalAdWorthNum(1);
    ASSERT_TRUE(repeat->checkEventSend());
    // The check only tells that the event is due. The wait is measured from the report, so the
    // report has to go out before the clock is moved.
    repeat->sendMsgToPlatform();
    setNow(kStart + 59);
    EXPECT_FALSE(repeat->checkEventSend());
    setNow(kStart + 60);
    EXPECT_TRUE(repeat->checkEventSend());
    repeat->release();
}

TEST_F(ValueEventTest, ConversionTypesComeFromTheNamesOrTheirHashes) {
    // Pins the hash of a known name, so that a changed function shows up here directly and not as
    // event types that no longer match.
    EXPECT_EQ(ad::hash_("eventType1"), 0x994e5d1c7f786b42ULL);
    EXPECT_EQ(AdWorthEvent::_changeToS2SEventType("SESSION_START"), 6);
    EXPECT_EQ(AdWorthEvent::_changeToS2SEventType("ECOMMERCE_PURCHASE"), 8);
    // Names are compared with their case, and one that does not match gives 0.
    EXPECT_EQ(AdWorthEvent::_changeToS2SEventType("session_start"), 0);
}

TEST_F(ValueEventTest, TheStartUpSendChecksOnlyTheEventsThatAskForIt) {
    // The bundled events: "worth_start" asks for the start-up send, "worth_loop" does not.
    showInterstitials(2);
    playedSeconds(4000);
    AdWorthEventUtils* events = AdWorthEventUtils::getInstance();
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    counters->addUserOldTotalAdWorthNum(50);
    counters->updateCommonValue();
    // Cleared after the set-up, so that the counts below cover the start-up send alone.
    clearJavaCalls();
    events->sendTotalWorthForEventByGame();
    EXPECT_FLOAT_EQ(counters->unsendWorth(0), 0);
    // 5.0 is a tenth of 50: the 2 from the shows are not part of this worth, while key 6 below
    // holds them too.
    EXPECT_EQ(countJavaCalls("EventUserAdWorthEventAllIn1(8, 5.0)"), 1) << javaCalls().size();
    // The other one's check would have cleared its worth (the shows' 2 and the 50) and moved its stamp without
    // a report.
    EXPECT_FLOAT_EQ(counters->unsendWorth(6), 52);
    EXPECT_EQ(counters->getLastTimeStamp(2), 0);
    // Without an index the pattern matches a report of any Facebook event, so this rules out a
    // second one.
    EXPECT_EQ(countJavaCalls("EventUserAdWorthEventAllIn1"), 1);
}

// Types are ordered as text, not by number, so "eventType10" and "eventType11" come before
// "eventType2" and "eventType9" is last.
TEST_F(ValueEventTest, TheEventsLoadInTypeThenIdOrder) {
    const auto& events = AdWorthEventUtils::getInstance()->events();
    ASSERT_FALSE(events.empty());
    std::vector<std::string> types;
    for (AdWorthEvent* loaded : events)
        types.push_back(loaded->getEventType());
    EXPECT_EQ(types.front(), "eventType1");
    EXPECT_EQ(types[1], "eventType10");
    EXPECT_EQ(types[2], "eventType11");
    EXPECT_EQ(types.back(), "eventType9");
}

TEST_F(ValueEventTest, AMissingAssetLeavesNoEventsAndTheQueueStillDrains) {
    // With the data directory as the only search path the bundled events are not found. This must
    // come before the first getInstance(), which loads them.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    // Each entry ends with "*", and the two lists are read in pairs: index 3 belongs to value 1.5.
    store()->setStringForKey(AdWorthEventUtils::kIndexListKey, "3*");
    store()->setStringForKey(AdWorthEventUtils::kValueListKey, "1.5*");
    AdWorthEventUtils* events = AdWorthEventUtils::getInstance();
    EXPECT_TRUE(events->events().empty());
    clearJavaCalls();
    // Four seconds take in one run of the 3 s scheduler, which sends the queued entry.
    play(4);
    EXPECT_EQ(countJavaCalls("EventUserAdWorthEventAllIn1(3, 1.5)"), 1);
    // Both stored lists must be emptied with the send, or the same entry would go out again at the
    // next launch.
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kIndexListKey), "");
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kValueListKey), "");
}

TEST_F(ValueEventTest, StoredFacebookListsOfDifferentLengthsAreRepaired) {
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    store()->setStringForKey(AdWorthEventUtils::kIndexListKey, "3*8*");
    store()->setStringForKey(AdWorthEventUtils::kValueListKey, "2.5*");
    AdWorthEventUtils* events = AdWorthEventUtils::getInstance();
    // The shorter list is filled with zeros at its front, so the newest entries stay paired: 3
    // gets 0 and 8 keeps 2.5. The repaired list is stored at once.
    EXPECT_EQ(events->facebookValues(), (std::vector<float>{0, 2.5f}));
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kValueListKey), "0*2.5*");
}

class ValueEventLaunchTest : public AdWorthLaunchFixture {};
// The steps of a launch. Each runs in a process of its own, started by ValueEventLaunchTest below.
class ValueEventLaunch : public AdWorthLaunch {
protected:
    /// The bundled "play30_inter3" event reports Facebook event 2 once 30 minutes and 3 interstitials are in.
    void playWithTheEventDue(int expectedReports) {
        // Both launches meet the conditions anew, 3 shows and 2000 s against 1800, so only the
        // stored state can keep the later one from reporting.
        showInterstitials(3);
        playedSeconds(2000);
        clearJavaCalls();
        AdWorthEventUtils::getInstance();
        // Long enough for several runs of the 3 s scheduler, so a repeated report would be counted
        // as well.
        play(10);
        EXPECT_EQ(countJavaCalls("EventUserAdWorthEventAllIn1(2, "), expectedReports);
        EXPECT_EQ(store()->getIntegerForKey("awe_t2_play30_inter3"), 2);
    }
};

// googletest leaves DISABLED_ tests out of a normal run; this one makes sense only as a launch
// started by the test below.
TEST_F(ValueEventLaunch, DISABLED_FirstLaunch) {
    playWithTheEventDue(1);
}

TEST_F(ValueEventLaunch, DISABLED_LaterLaunch) {
    playWithTheEventDue(0);
}

TEST_F(ValueEventLaunchTest, AOneTimeValueEventFiresOnceAcrossRestarts) {
    EXPECT_TRUE(launch("ValueEventLaunch", "FirstLaunch"));
    // Depends on the launch before it, whose stored state it must find an hour later.
    EXPECT_TRUE(launch("ValueEventLaunch", "LaterLaunch", kStart + 3600));
}

}  // namespace
}  // namespace tembril::test
