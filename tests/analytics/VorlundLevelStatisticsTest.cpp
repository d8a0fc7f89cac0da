// Level reports through the level statistics with the real Java layer and the loopback gateway: the local
// bookkeeping, the level posts of a sampled user with their acknowledgements, and the history record.
#include "analytics/AnalyticsSupport.h"
#include "analytics/LevelActionStatistics.h"
#include "analytics/VorlundLevelStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

// Runs level starts, ends and plain events through VorlundLevelStatistics and checks three
// results: the posts at the gateway, the counters in VorlundFile and the rows of the level
// history. Sampling gates the posts alone; counters and rows are kept for any user. Some facts and
// counts travel with the posts until an answer with the number 1 as its status acknowledges them,
// so the order of sending and settle() decides what the next post contains.
constexpr const char* kAccepted = "{\"status\":1}";
constexpr int kType = 1;

// Places in the "f" array.
constexpr size_t kLevel = 0, kKind = 3, kFirstReport = 4, kElapsed = 5, kMoves = 7, kScore = 8, kPrevFails = 12,
                 kPrevClicks = 13, kPrevClicksDue = 14, kFirstSpare = 20;

// Each test begins as a sampled user whose posts are accepted; a test that needs something else
// overrides it after SetUp.
class LevelStatisticsTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        gateway.script(kLevelGatewayPath, {LoopbackGateway::ok(kAccepted)});
        VorlundFile::getInstance()->setLevelStatisticsUser(true);
    }

    /// The level posts so far, decoded.
    std::vector<pz::Json> posts() const {
        std::vector<pz::Json> objects;
        // Each call decodes the gateway's whole record again, in the order the requests arrived,
        // so a result taken before settle() does not grow later.
        for (const LoopbackGateway::Request& request : gateway.requestsTo(kLevelGatewayPath)) {
            EXPECT_EQ(request.method, "POST");
            objects.push_back(levelPostObject(request.body));
        }
        return objects;
    }

    static int now() { return static_cast<int>(engine::Clock::instance().nowSeconds()); }
    void wait(int seconds) { setNow(now() + seconds); }

    VorlundLevelStatistics* levels = VorlundLevelStatistics::getInstance();
};

TEST_F(LevelStatisticsTest, ASampledPlayPostsItsStartAndFinishAndLeavesARow) {
    levels->levelStart_statistics(kType, 3);
    // The start has to be acknowledged before the finish is built. Otherwise the finish would
    // still carry the device facts in "h".
    settle();
    EXPECT_EQ(levels->getCurEnterLevelTimeSec(), now());
    wait(35);
    levels->levelFinish_statistics(kType, 3, 40, 500, 3, 0, 0, "touches of the play");
    settle();
    // -1 means that no level is open; the finish closed the one opened above.
    EXPECT_EQ(levels->getCurEnterLevelTimeSec(), -1);

    const std::vector<pz::Json> sent = posts();
    ASSERT_EQ(sent.size(), 2u);
    const pz::Json& start = sent[0];
    EXPECT_EQ(start["f"].array_items().size(), 30u);
    EXPECT_EQ(start["g"].array_items().size(), 24u);
    EXPECT_EQ(start["f"][kLevel].int_value(), 3);
    // The kind is 1 for a start and 2 for a finish, the same 2 that the history row keeps as its
    // end_state.
    EXPECT_EQ(start["f"][kKind].int_value(), 1);
    EXPECT_EQ(start["f"][kFirstReport].int_value(), 1);
    EXPECT_EQ(start["f"][kElapsed].int_value(), 0);
    EXPECT_EQ(start["g"][0].string_value(), VorlundFile::getInstance()->getRandomUUID());
    EXPECT_EQ(start["p"].string_value(), kTestPackage);
    EXPECT_EQ(start["rl"].int_value(), 3);
    EXPECT_EQ(start["h"].array_items().size(), 5u);
    // A start has no play record to send; the finish carries its text compressed under "r".
    EXPECT_TRUE(start["r"].is_null());

    const pz::Json& finish = sent[1];
    EXPECT_EQ(finish["f"][kKind].int_value(), 2);
    EXPECT_EQ(finish["f"][kElapsed].int_value(), 35);
    EXPECT_EQ(finish["f"][kMoves].int_value(), 40);
    EXPECT_EQ(finish["f"][kScore].int_value(), 500);
    // The start's acknowledgement took the device facts off every later post.
    EXPECT_TRUE(finish["h"].is_null());
    EXPECT_EQ(VorlundTool::getInstance()->decompress(finish["r"].string_value()), "touches of the play");

    VorlundFile* store = VorlundFile::getInstance();
    EXPECT_EQ(store->gLSN(), 1);
    EXPECT_EQ(store->gLFN(), 1);
    // Finishing level 3 raises the maximum to 4, the level after it, not to the level finished.
    EXPECT_EQ(store->getMaxLevel(), 4);
    EXPECT_FALSE(store->getFirstLevelState(kType, 3, 2));
    const std::vector<LevelAction> rows = tableRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level_id, 3);
    EXPECT_EQ(rows[0].end_state, 2);
    EXPECT_EQ(rows[0].play_time, 35);
}

// An end with no open level (a game restored from a save reports no start) used to send the Unix time plus
// one as its duration.
TEST_F(LevelStatisticsTest, AnEndWithNoOpenLevelTakesNoTime) {
    levels->levelFail_statistics(kType, 5, 0, 0, "");
    levels->levelQuit_statistics(kType, 5, 0, 0, "");
    settle();
    const std::vector<pz::Json> sent = posts();
    ASSERT_EQ(sent.size(), 2u);
    for (const pz::Json& post : sent)
        EXPECT_EQ(post["f"][kElapsed].int_value(), 0);
    // The counters rise even without an open level, while a history row needs a start to pair
    // with.
    EXPECT_EQ(VorlundFile::getInstance()->getLevelFailNum(5), 1);
    EXPECT_EQ(VorlundFile::getInstance()->getLevelQuitNum(5), 1);
    EXPECT_TRUE(tableRows().empty());
}

TEST_F(LevelStatisticsTest, AnUnsampledUserKeepsTheBooksAndPostsNothing) {
    // Undoes the sampling that SetUp switched on.
    VorlundFile::getInstance()->setLevelStatisticsUser(false);
    levels->levelStart_statistics(kType, 2);
    wait(30);
    levels->levelFinish_statistics(kType, 2, 10, 100, 1, 0, 0, "record");
    settle();
    EXPECT_TRUE(gateway.requestsTo(kLevelGatewayPath).empty());
    EXPECT_EQ(VorlundFile::getInstance()->gLSN(), 1);
    EXPECT_EQ(tableRows().size(), 1u);
}

TEST_F(LevelStatisticsTest, AnswersOtherThanStatusOneAcknowledgeNothing) {
    // None of these counts as an acknowledgement: a bare number, text that is not JSON, a status
    // given as a string, and a server error.
    gateway.script(kLevelGatewayPath, {LoopbackGateway::ok("1"), LoopbackGateway::ok("<html>busy</html>"),
                                       LoopbackGateway::ok("{\"status\":\"1\"}"), LoopbackGateway::status(500)});
    // The clicks belong to level 1 because an event for level 2 reports on the level before it.
    VorlundFile::getInstance()->setLevelAdClick(1, 2);
    for (int i = 0; i < 4; ++i)
        levels->statistics_event_with_level(kType, 2);
    settle();
    const std::vector<pz::Json> sent = posts();
    // At least four rather than exactly four, so a post that is sent again after a failure does
    // not break the test.
    ASSERT_GE(sent.size(), 4u);
    for (const pz::Json& post : sent) {
        EXPECT_EQ(post["f"][kFirstReport].int_value(), 1);
        EXPECT_EQ(post["f"][kPrevClicksDue].int_value(), 1);
        EXPECT_FALSE(post["h"].is_null());
    }
    // With no acknowledgement the clicks are kept, ready for the next post.
    EXPECT_EQ(VorlundFile::getInstance()->getLevelAdClick(1), 2);
}

TEST_F(LevelStatisticsTest, ThePreviousLevelsCountsTravelAndAreClearedOnAcknowledgement) {
    VorlundFile* store = VorlundFile::getInstance();
    // Both fails belong to level 2, the level before the one reported below. The post shows 1 for
    // them, so that place is not a plain count, whereas the three clicks arrive as 3.
    store->addLevelFailNum(2);
    store->addLevelFailNum(2);
    store->setLevelAdClick(2, 3);
    levels->setLevelGameSpareForIndex(9, 5);
    // Places 20 to 29 of the 30 in "f" are the level spares, so 9 is the last valid index and 10
    // lies outside, as -1 does for the player spares.
    levels->setLevelGameSpareForIndex(10, 6);
    levels->setPlayerGameSpareForIndex(-1, 7);
    levels->setPlayerGameSpareForIndex(5, 8);
    levels->statistics_event_with_level(kType, 3);
    settle();
    // at() throws when no post arrived, which ends the test; operator[] on an empty vector would
    // be undefined.
    const pz::Json post = posts().at(0);
    EXPECT_EQ(post["f"][kPrevFails].int_value(), 1);
    EXPECT_EQ(post["f"][kPrevClicks].int_value(), 3);
    EXPECT_EQ(post["f"][kPrevClicksDue].int_value(), 1);
    EXPECT_EQ(post["f"][kFirstSpare + 9].int_value(), 5);
    EXPECT_EQ(post["g"][18].int_value(), 8);
    // An index out of range must not end up in the first place instead.
    EXPECT_EQ(levels->getLevelGameSpareList()[0], 0);
    EXPECT_EQ(levels->getPlayerGameSpareList()[0], 0);
    // The acknowledgement clears the clicks and sets the sent mark.
    EXPECT_EQ(store->getLevelAdClick(2), 0);
    EXPECT_EQ(store->getLevelAdClickSend(2), 1);
}

TEST_F(LevelStatisticsTest, AnEventWithANegativeLevelLeavesNoRecord) {
    // The post passes a negative level on unchanged, but the history takes only levels above 0, so
    // neither this event nor the direct call below leaves a row.
    levels->statistics_event_with_level(8, -352);
    LevelActionStatistics::getInstance()->levelActionHandle(8, -352, 2);
    settle();
    EXPECT_EQ(posts().at(0)["f"][kLevel].int_value(), -352);
    EXPECT_TRUE(tableRows().empty());
}

TEST_F(LevelStatisticsTest, TheReplayReportKeepsItsOrder) {
    // The numbers from 11 to 18 are all different, so a swapped or dropped argument shows up in
    // the comparison.
    levels->statistics_uploadReplay(4, 5, static_cast<REPLAY_STATE>(2), "", 11, 12, 13, 14, 15, 16, 17, 18);
    settle();
    const std::vector<LoopbackGateway::Request> sent = gateway.requestsTo(kLevelGatewayPath);
    ASSERT_EQ(sent.size(), 1u);
    // Replay reports share the path of the level posts but open with their own prefix, which has
    // to be given to the decoder.
    const pz::Json report = levelPostObject(sent[0].body, "act=301&data=[");
    const pz::Json::array& items = report["p_i"].array_items();
    ASSERT_EQ(items.size(), 14u);
    // The local midnight of today, stored once.
    EXPECT_EQ(items[0].int_value(), kDay0);
    EXPECT_EQ(items[2].int_value(), kTestAppVersion);
    // These fill items 3 to 13. The order differs from the call in one spot: 12 goes to item 6 and
    // 11 to item 7.
    const std::vector<int> rest = {4, 5, 2, 12, 11, 13, 14, 15, 16, 17, 18};
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(items[3 + i].int_value(), rest[i]) << i;
    // An empty record is sent as an empty string.
    EXPECT_EQ(report["r"].string_value(), "");
    EXPECT_EQ(levels->getUpladReplayFirstTime(), kDay0);
}

}  // namespace
}  // namespace tembril::test
