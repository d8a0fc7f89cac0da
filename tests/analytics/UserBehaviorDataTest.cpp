// The user-behaviour counters and their three scrambled reports against the loopback gateway.
#include "analytics/UserBehaviorData.h"
#include "analytics/VorlundLevelStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

// Changes the behaviour counters, triggers the three reports and reads what reached the loopback
// gateway. Each report has its own path and is sent only while the SDK's behaviour switch is on;
// the counters work either way. The scrambled JSON follows the path in the request target, and
// report() turns it back into an object. Requests are answered in the background, so settle() has
// to run before a test looks at the gateway or relies on an acknowledgement.
constexpr const char* kUserPath = "/other/www/wwwroot/gateway.php?act=501&data=";
constexpr const char* kOutPath = "/other/www/wwwroot/gateway.php?act=502&data=";
constexpr const char* kLevelPath = "/other/www/wwwroot/gateway.php?act=503&data=";

/// The report a request carried, unscrambled.
pz::Json report(const LoopbackGateway::Request& request, const char* path) {
    // The path is cut off by length alone, so it must be the one the request was found by. From
    // path + "abc&test=1" this leaves "abc" once the suffix is gone too.
    std::string data = request.target.substr(std::string(path).size());
    const std::string suffix = "&test=1";
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(data.compare(data.size() - suffix.size(), suffix.size(), suffix), 0) << data;
    data.resize(data.size() - suffix.size());
    return pz::Json::parse(VorlundTool::getInstance()->decrypt(data));
}

class BehaviourTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        for (const char* path : {kUserPath, kOutPath, kLevelPath})
            gateway.script(path, {LoopbackGateway::ok("{\"status\":1}")});
        VorlundFile::getInstance()->setFirstLaunchSec(static_cast<int>(kDay0 + 3600));
    }

    UserBehaviorData* data = UserBehaviorData::getInstance();
};

TEST_F(BehaviourTest, TheCountersChangeWhileTheSwitchIsOffAndNothingIsSent) {
    data->addClickNumBeforeStartButton();
    data->setStartButtonTimeMsec(1200);
    // The first time set wins, and it also ends the click count: 3400 is ignored and the click
    // after it is not added.
    data->setStartButtonTimeMsec(3400);
    data->addClickNumBeforeStartButton();
    EXPECT_EQ(data->getSrartButtonTimeMsec(), 1200);
    EXPECT_EQ(data->getClickNumBeforeStartButton(), 1);

    // The reset puts the minimum high and the maximum at 0, so the first point replaces both.
    data->resetCurAreaVer2();
    EXPECT_EQ(data->getCurAreaMinVec2().x, 10000);
    EXPECT_EQ(data->getCurAreaMaxVec2().y, 0);
    data->setCurAreaVec2({5, 7});
    // Each axis is tracked by itself: (5,7) and (3,9) give the corners (3,7) and (5,9), neither of
    // which was a point passed in.
    data->setCurAreaVec2({3, 9});
    EXPECT_EQ(data->getCurAreaMinVec2().x, 3);
    EXPECT_EQ(data->getCurAreaMinVec2().y, 7);
    EXPECT_EQ(data->getCurAreaMaxVec2().x, 5);
    EXPECT_EQ(data->getCurAreaMaxVec2().y, 9);

    data->addLevelInfoForShootStep(3, 2, "a");
    // 20003 is 2 x 10000 + 3, so this call reaches the same entry as the pair (3, 2) and its text
    // is appended there. The closing "@" comes from the class, not from the callers.
    data->addLevelInfoForShootStep(20003, 0, ",b");
    EXPECT_EQ(data->getLevelInfoForShootStep(3, 2), "a,b@");
    data->addCurMoveTimeMsecString(120);
    data->addCurMoveTimeMsecString(80);
    EXPECT_EQ(data->getCurMoveTimeMsecString(), "120,80,");

    data->sendUserInfo();
    data->sendGameOutInfo(true);
    data->sendPlayLevelInfo();
    // Without the wait, a count of 0 could just mean that a request had not arrived yet.
    settle();
    EXPECT_EQ(gateway.requestCount(), 0u);
}

TEST_F(BehaviourTest, TheUserReportDropsTheDeviceFactsOnceAcknowledged) {
    VorlundSdk::getInstance()->setIsUserBehaviorData(true);
    data->sendUserInfo();
    // The second report must be built after the first was acknowledged, or it would still carry
    // deviceInfo.
    settle();
    data->sendUserInfo();
    settle();
    const std::vector<LoopbackGateway::Request> sent = gateway.requestsTo(kUserPath);
    ASSERT_EQ(sent.size(), 2u);
    const pz::Json first = report(sent[0], kUserPath);
    // This is the first launch time set in SetUp, not the time of sending.
    EXPECT_EQ(first["createTime"].int_value(), kDay0 + 3600);
    EXPECT_EQ(first["packname"].string_value(), kTestPackage);
    EXPECT_EQ(first["uuid"].string_value(), VorlundFile::getInstance()->getRandomUUID());
    EXPECT_TRUE(first["deviceInfo"].is_string());
    // First launch today: the two-day flag is 0 and stays unset.
    const std::string usInfo = first["usInfo"].string_value();
    // The flag is the last comma-separated field. With no comma, npos + 1 wraps to 0 and the whole
    // text is compared.
    EXPECT_EQ(usInfo.substr(usInfo.rfind(',') + 1), "0");
    EXPECT_EQ(VorlundFile::getInstance()->getIs2DayLoginUser(), -2);
    EXPECT_TRUE(report(sent[1], kUserPath)["deviceInfo"].is_null());
}

TEST_F(BehaviourTest, APlayerWhoFirstLaunchedYesterdayIsATwoDayUser) {
    VorlundSdk::getInstance()->setIsUserBehaviorData(true);
    // Ten minutes into the next day is only 23 h 10 min after the first launch at 01:00, so the
    // calendar day decides, not 24 elapsed hours.
    setNow(kDay0 + kDay + 600);
    data->sendUserInfo();
    settle();
    const std::string usInfo = report(gateway.requestsTo(kUserPath).at(0), kUserPath)["usInfo"].string_value();
    EXPECT_EQ(usInfo.substr(usInfo.rfind(',') + 1), "1");
    EXPECT_EQ(VorlundFile::getInstance()->getIs2DayLoginUser(), 1);
}

TEST_F(BehaviourTest, OutOfGameReportsNeedArmingAtLaunch) {
    VorlundSdk::getInstance()->setIsUserBehaviorData(true);
    data->sendGameOutInfo(false);
    settle();
    EXPECT_TRUE(gateway.requestsTo(kOutPath).empty());
    // A call with true sends a report itself and also arms the later calls with false, hence two
    // requests below.
    data->sendGameOutInfo(true);
    data->sendGameOutInfo(false);
    settle();
    EXPECT_EQ(gateway.requestsTo(kOutPath).size(), 2u);
}

TEST_F(BehaviourTest, APlayerPastLevelTenSendsNoOutOfGameReports) {
    VorlundSdk::getInstance()->setIsUserBehaviorData(true);
    VorlundFile::getInstance()->setMaxLevel(11);
    data->sendGameOutInfo(true);
    data->sendGameOutInfo(false);
    settle();
    EXPECT_TRUE(gateway.requestsTo(kOutPath).empty());
}

TEST_F(BehaviourTest, ALevelPlayReportAtTheStartCarriesStateAndStarsZero) {
    VorlundSdk::getInstance()->setIsUserBehaviorData(true);
    data->sendPlayLevelInfo();  // no level open
    settle();
    EXPECT_TRUE(gateway.requestsTo(kLevelPath).empty());
    // Set before the start so that the report below shows the 3 does not carry over into the new
    // play.
    data->setCurLevelStar(3);
    // Starting the level sends the report by itself; nothing here calls sendPlayLevelInfo() again.
    VorlundLevelStatistics::getInstance()->levelStart_statistics(1, 2);
    settle();
    const std::vector<LoopbackGateway::Request> sent = gateway.requestsTo(kLevelPath);
    ASSERT_EQ(sent.size(), 1u);
    const pz::Json level = report(sent[0], kLevelPath);
    EXPECT_EQ(level["lvId"].int_value(), 2);
    // Unlike in the user report, createTime is the current time here, ten hours into the fixture's
    // day.
    EXPECT_EQ(level["createTime"].int_value(), kDay0 + 10 * 3600);
    EXPECT_EQ(level["lvInfo"].string_value(), "@0,0,0,0,0");
}

}  // namespace
}  // namespace tembril::test
