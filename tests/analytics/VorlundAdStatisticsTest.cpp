// The ad statistics reports against the loopback gateway: the switched-off position and day reports, and the
// ad VIP report with its acknowledgement.
#include "analytics/VorlundAdStatistics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

// Reports ad shows, day totals and the ad VIP user to the loopback gateway, then checks the
// requests together with the state kept in VorlundFile. Shows are counted per day, with the day of
// the first launch as day 1. A show on a later day also sends the total of the day still due, and
// an accepted answer moves that mark to the current day. The VIP report depends on the total of
// interstitial clicks instead and has its own form of acknowledgement.
constexpr const char* kPositionPath = "/other/www/wwwroot/testAdPos.php?";
constexpr const char* kDayPath = "/other/www/wwwroot/testAdPosDay.php?";
constexpr const char* kVipPath = "/other/www/wwwroot/gateway.php?act=301&data=";

class AdStatisticsTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        // A bare "1" is what the position and day reports take as accepted; the VIP report needs a
        // JSON object.
        gateway.script(kPositionPath, {LoopbackGateway::ok("1")});
        gateway.script(kDayPath, {LoopbackGateway::ok("1")});
        // The first launch at the start of the fixture's day.
        VorlundFile::getInstance()->setFirstLaunchMin(static_cast<int>(kDay0 / 60));
    }

    static void clicks(int count) {
        for (int i = 0; i < count; ++i)
            VorlundFile::getInstance()->addTotalInterstitialAdClickNum();
    }

    VorlundAdStatistics* stats = VorlundAdStatistics::getInstance();
};

TEST_F(AdStatisticsTest, WithTheSwitchOffAShowChangesAndSendsNothing) {
    stats->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(gateway.requestCount(), 0u);
    // The switch gates the counting too, not just the posts, so shows made while it is off are
    // missing from later day totals.
    EXPECT_EQ(VorlundFile::getInstance()->getAdShowForDay(1), 0);
    EXPECT_EQ(VorlundFile::getInstance()->getLastSendAdShowDay(), 0);
}

TEST_F(AdStatisticsTest, PositionsAreCountedAndEachNewDaySendsTheDayBefore) {
    stats->setOpenAdPositionShowAdStatistics();
    for (int i = 0; i < 3; ++i)
        stats->sendAdPositionShow("After");
    settle();
    std::vector<std::string> positions;
    for (const LoopbackGateway::Request& request : gateway.requestsTo(kPositionPath))
        positions.push_back(request.target.substr(std::string(kPositionPath).size()));
    // The three posts travel on connections of their own, so they may arrive in any order.
    std::sort(positions.begin(), positions.end());
    // The number after the position name is its running count. Sorting as text matches the numeric
    // order only while the counts stay below 10.
    EXPECT_EQ(positions, (std::vector<std::string>{"packname=org.example.puzzle&pos=After_1",
                                                   "packname=org.example.puzzle&pos=After_2",
                                                   "packname=org.example.puzzle&pos=After_3"}));
    // The first day sends no day report; it only becomes the day due next.
    EXPECT_TRUE(gateway.requestsTo(kDayPath).empty());
    EXPECT_EQ(VorlundFile::getInstance()->getLastSendAdShowDay(), 1);

    // This is day 3, and day 2 had no show. The report still names day 1 with its three shows, and
    // the mark then goes straight from 1 to 3.
    setNow(kDay0 + 2 * kDay + 100);
    stats->sendAdPositionShow("revive");
    settle();
    const std::vector<LoopbackGateway::Request> days = gateway.requestsTo(kDayPath);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].target, std::string(kDayPath) + "packname=org.example.puzzle&times=3&spareDay=1");
    EXPECT_EQ(VorlundFile::getInstance()->getLastSendAdShowDay(), 3);
}

TEST_F(AdStatisticsTest, AnUnacknowledgedDayIsSentAgainAtTheNextShow) {
    // Replaces the accepting answer from SetUp, so the day report is never acknowledged in this
    // test.
    gateway.script(kDayPath, {LoopbackGateway::ok("0")});
    stats->setOpenAdPositionShowAdStatistics();
    stats->sendAdPositionShow("After");
    setNow(kDay0 + kDay + 100);
    stats->sendAdPositionShow("After");
    // The mark is still 1 on day 2, so this second show sends the report for day 1 once more.
    stats->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(gateway.requestsTo(kDayPath).size(), 2u);
    EXPECT_EQ(VorlundFile::getInstance()->getLastSendAdShowDay(), 1);
}

TEST_F(AdStatisticsTest, TheVipReportGoesOutFromTheTenthClickUntilAcknowledged) {
    // The answers are used in order: the first VIP post gets the bare "1", the second the object.
    gateway.script(kVipPath, {LoopbackGateway::ok("1"), LoopbackGateway::ok("{\"status\":1}")});
    clicks(9);
    stats->sendAdVipUser();
    settle();
    EXPECT_TRUE(gateway.requestsTo(kVipPath).empty());
    // Clicks add up in the store, so this one brings the total from 9 to 10.
    clicks(1);
    // A bare "1" is no acknowledgement here; the object with status 1 is.
    stats->sendAdVipUser();
    settle();
    EXPECT_FALSE(VorlundFile::getInstance()->getAdVipUserSend());
    stats->sendAdVipUser();
    settle();
    EXPECT_TRUE(VorlundFile::getInstance()->getAdVipUserSend());
    // Once acknowledged, the report stays silent. Of the four calls, the one at 9 clicks and this
    // one send nothing, which leaves the two requests counted below.
    stats->sendAdVipUser();
    settle();
    const std::vector<LoopbackGateway::Request> sent = gateway.requestsTo(kVipPath);
    ASSERT_EQ(sent.size(), 2u);
    const pz::Json report =
        pz::Json::parse(VorlundTool::getInstance()->decrypt(sent[0].target.substr(std::string(kVipPath).size())));
    EXPECT_EQ(report["pn"].string_value(), kTestPackage);
    EXPECT_TRUE(report["gghm"].is_string());
}

}  // namespace
}  // namespace tembril::test
