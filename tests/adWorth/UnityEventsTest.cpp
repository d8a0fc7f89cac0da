// The ads network's session and ad-revenue events: stored before they are sent, sent again until the endpoint
// answers 200, and kept across restarts.
#include <gtest/gtest.h>

#include "adWorth/UnityEventManager.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/IDFATool.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// A "unityads" install whose attribution has answered.
void unityInstall() {
    storeInstallSource("unityads", "US");
    store()->setStringForKey(IDFATool::kIdentifierKey, "ad-id-1");
    store()->setIntegerForKey(UnityEventManager::kInstallTimeKey, 1699000000);
    // This call creates the manager, which reads its stored logs at that moment. A log stored
    // after unityInstall has to be read in explicitly.
    UnityEventManager::GetUnityEventManager()->SaveActData("camp", "rid", "game");
}

size_t revenueRequests(const LoopbackGateway& gateway) {
    size_t count = 0;
    // Session events go to the same path, so the event name decides what is counted.
    for (const auto& request : gateway.requestsTo(kEventsPath))
        count += request.target.find("event=ad_revenue&") != std::string::npos ? 1 : 0;
    return count;
}

class UnityEventsLaunchTest : public AdWorthLaunchFixture {};
// The tests of this fixture are bodies for launch() to start by name. The DISABLED_ prefix keeps
// them out of a normal run, where they would lack the state and the scripted answers that the
// launching test prepares.
class UnityEventsLaunch : public AdWorthLaunch {};

TEST_F(UnityEventsLaunch, DISABLED_RevenueAnswered500) {
    unityInstall();
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    // The two values add up to 5.5 and travel as one record. An eCPM is a price for a thousand
    // shows, so the record's value is 0.0055.
    events->UnityPurchaseEventCountEcpm(2.0f);
    events->UnityPurchaseEventCountEcpm(3.5f);
    events->scanUnityEventRevenue();
    play(10);
    // The record stays while the server answers 500, but the accumulated sum is already 0: it
    // moved into the record, so later ticks cannot count it twice.
    EXPECT_EQ(events->adRevenueRecords().size(), 1u);
    EXPECT_FLOAT_EQ(events->accumulatedEcpm(), 0);
}

TEST_F(UnityEventsLaunch, DISABLED_RevenueAnswered200) {
    // No unityInstall here: the install source, the ids and the record must come from the store
    // that the earlier launch left behind.
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    ASSERT_EQ(events->adRevenueRecords().size(), 1u) << "the record survived the restart";
    events->scanUnityEventRevenue();
    play(12);
    EXPECT_TRUE(events->adRevenueRecords().empty());
    // An emptied log is stored as an empty JSON array; the key is not deleted.
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kRevenueLogKey), "[]");
}

TEST_F(UnityEventsLaunchTest, ARevenueEventAnswered500RepeatsSurvivesARestartAndStopsAt200) {
    // A busy server is slow to say so; the resend still comes at the tick after its answer.
    LoopbackGateway::Answer busy = LoopbackGateway::status(500, "busy");
    busy.delaySeconds = 0.03;
    gateway.script(kEventsPath, {busy});
    ASSERT_TRUE(launch("UnityEventsLaunch", "RevenueAnswered500"));
    const auto failed = gateway.requestsTo(kEventsPath);
    ASSERT_GE(failed.size(), 2u) << "sent again at the next tick";
    // The timestamp shows that the record was made at the first tick, three seconds after the scan
    // started, and the value is (2.0 + 3.5) / 1000.
    EXPECT_EQ(failed[0].target, std::string(kEventsPath) +
                                    "aid=ad-id-1&tracking_enabled=1&campaign_id=camp&game_id=game&platform=android&"
                                    "store_id=" +
                                    kTestPackage +
                                    "&event=ad_revenue&value=0.0055&currency=USD&ts=" + std::to_string(kStart + 3) +
                                    "&install_ts=1699000000&was_conversion_attributed=1&gamer_id=rid");
    // A resend repeats the whole query, timestamp included, because ts is the time of the record
    // and not of the sending.
    for (const auto& request : failed)
        EXPECT_EQ(request.target, failed[0].target);

    gateway.script(kEventsPath, {LoopbackGateway::ok("")});
    // The gateway still holds the requests of the first launch, so the second one is measured as a
    // difference.
    const size_t before = revenueRequests(gateway);
    ASSERT_TRUE(launch("UnityEventsLaunch", "RevenueAnswered200", kStart + 600));
    EXPECT_EQ(revenueRequests(gateway), before + 1) << "acknowledged once, then no more";
}

class UnityEventsTest : public AdWorthJavaFixture {};

TEST_F(UnityEventsTest, OnlyAUnityInstallRecordsEventsButTheConversionIsClearedAnyway) {
    storeInstallSource("facebook", "US");
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    events->UnityPurchaseEventCountEcpm(4.0f);
    // The tick is called directly, without waiting for the scheduler. It clears the accumulated
    // value although no record is made for this install source.
    events->_revenueTick();
    events->setNewEventRecordSession("1700000000");
    EXPECT_TRUE(events->adRevenueRecords().empty());
    EXPECT_TRUE(events->sessionRecords().empty());
    EXPECT_FLOAT_EQ(events->accumulatedEcpm(), 0);
}

TEST_F(UnityEventsTest, TheAttributionIdsAreEncodedAndNothingElse) {
    unityInstall();
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    // These ids replace the ones from unityInstall. Each holds a character that would break the
    // query: the ampersand becomes %26, the equals sign %3D, the line feed %0A and the space a
    // plus sign.
    events->SaveActData("c&x=1", "r\nid", "g id");
    SessionEvent_st session;
    session.advertisingId = "ad-id-1";
    session.platform = "android";
    session.storeId = "org.example.puzzle";
    session.timeStamp = 1700000001;
    session.installTimeStamp = 1699000000;
    EXPECT_EQ(events->FormatSessionUrl(&session),
              gateway.host() + kEventsPath +
                  "aid=ad-id-1&tracking_enabled=1&campaign_id=c%26x%3D1&game_id=g+id&platform=android&"
                  "store_id=org.example.puzzle&event=session&ts=1700000001&install_ts=1699000000&"
                  "was_conversion_attributed=1&gamer_id=r%0Aid");
    // An empty advertising id drops the whole parameter instead of sending it without a value. No
    // other parameter name ends in aid, so the search is unambiguous.
    session.advertisingId.clear();
    EXPECT_EQ(events->FormatSessionUrl(&session).find("aid="), std::string::npos);
}

TEST_F(UnityEventsTest, ALongRevenueLogLoadsWholeAndDamagedRecordsAreDropped) {
    pz::Json::array log;
    // Records are keyed by their time, so the 300-second steps keep the 150 entries apart.
    for (int i = 0; i < 150; ++i)
        log.push_back(pz::Json::array{1700000000 + i * 300, 0.0123});
    // Four damaged entries follow: a zero time, a time that is text, a negative time and an entry
    // that is no pair.
    log.push_back(pz::Json::array{0, 1.0});
    log.push_back(pz::Json::array{"x", 1.0});
    log.push_back(pz::Json::array{-300, 1.0});
    log.push_back(pz::Json("not a record"));
    const std::string text = pz::Json(log).dump();
    ASSERT_GT(text.size(), 3000u);
    store()->setStringForKey(UnityEventManager::kRevenueLogKey, text);
    // Sessions are stored as times joined by asterisks. Here the text abc, the empty pieces and
    // the zero are dropped, which leaves two.
    store()->setStringForKey(UnityEventManager::kSessionLogKey, "1700000001*abc**0*1700000002*");
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    EXPECT_EQ(events->adRevenueRecords().size(), 150u);
    EXPECT_EQ(events->adRevenueRecords().begin()->first, 1700000000);
    EXPECT_EQ(events->sessionRecords(), (std::vector<std::string>{"1700000001", "1700000002"}));
}

TEST_F(UnityEventsTest, SessionsWaitForTheIdsThenAllPendingOnesGoAndAnAcknowledgedOneIsDeleted) {
    gateway.script(kEventsPath, {LoopbackGateway::ok("")});
    // unityInstall would supply the attribution ids, so the source and the advertising id are
    // stored one by one here.
    storeInstallSource("unityads", "US");
    store()->setStringForKey(IDFATool::kIdentifierKey, "ad-id-1");
    store()->setStringForKey(UnityEventManager::kSessionLogKey, "1700000001*");
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    events->SendSessionEventByAuto();
    settle();
    EXPECT_TRUE(gateway.requestsTo(kEventsPath).empty()) << "no ids yet";
    // The stored session plus the one just added; without ids both are kept and neither is sent.
    EXPECT_EQ(events->sessionRecords().size(), 2u);

    events->SaveActData("camp", "rid", "game");
    events->scanUnityEventLogSend();
    events->scanUnityEventLogSend();  // both are in flight: sent once each
    settle();
    EXPECT_EQ(gateway.requestsTo(kEventsPath).size(), 2u);
    EXPECT_TRUE(events->sessionRecords().empty());
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kSessionLogKey), "");
}

TEST_F(UnityEventsTest, TheOldestRevenueRecordGoesFirstAndTheNextAtTheTickAfterItsAnswer) {
    // The log is written newest first, so sending in stored order would fail the checks below.
    const std::string log = "[[1700000600,0.002],[1700000300,0.001]]";
    gateway.script(kEventsPath, {LoopbackGateway::ok("")});
    unityInstall();
    store()->setStringForKey(UnityEventManager::kRevenueLogKey, log);
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    events->readUnityEventRecordAdRevenue();
    events->scanUnityEventRevenue();
    // Four seconds cover the tick at second 3, and three more reach the one at second 6.
    play(4);
    ASSERT_EQ(gateway.requestsTo(kEventsPath).size(), 1u) << "one request at a time";
    play(3);
    const auto sent = gateway.requestsTo(kEventsPath);
    ASSERT_EQ(sent.size(), 2u);
    // The stored amount is sent as it is; the division by a thousand happened before it was
    // logged.
    EXPECT_NE(sent[0].target.find("value=0.001&currency=USD&ts=1700000300&"), std::string::npos);
    EXPECT_NE(sent[1].target.find("ts=1700000600&"), std::string::npos);
    EXPECT_TRUE(events->adRevenueRecords().empty());
}

}  // namespace
}  // namespace tembril::test
