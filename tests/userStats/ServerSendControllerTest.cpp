// The send throttle: free days, the two gaps, a clock set back, and the reset on the way to the background.
#include "userStats/ServerSendController.h"

#include "ad/AdUtils.h"
#include "sdk/VorlundFile.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

using Type = ServerSendController::SERVER_TYPE;

class ServerSendControllerTest : public StatsJavaFixture {};

TEST_F(ServerSendControllerTest, TheRuleFollowsTheUTCDaysSinceTheFirstLaunch) {
    // A first launch at 23:59 UTC: the next minute is day 1.
    const int firstDay = static_cast<int>(kDay0 / kDay);
    const int late = static_cast<int>(kDay0 + kDay - 60);
    struct Case {
        const char* name;
        int lastSend;
        int now;
        bool allowed;
    };
    const int day2 = static_cast<int>(kDay0) + 2 * kDay + 3600;
    const int day3 = static_cast<int>(kDay0) + 3 * kDay + 3600;
    const int day6 = static_cast<int>(kDay0) + 6 * kDay + 3600;
    const Case cases[] = {
        {"nothing on record, day 400", 0, static_cast<int>(kDay0) + 400 * kDay, true},
        {"day 2, 1 s later", day2 - 1, day2, true},
        {"day 3, 299 s later", day3 - 299, day3, false},
        {"day 3, 300 s later", day3 - 300, day3, true},
        {"day 6, 599 s later", day6 - 599, day6, false},
        {"day 6, 600 s later", day6 - 600, day6, true},
        {"clock before the first day", late, static_cast<int>(kDay0) - 10, false},
        {"clock before the last send on day 3", day3 + 100, day3, false},
        {"one minute after 23:59 on day 0", late, late + 60, true},
    };
    ServerSendController* controller = ServerSendController::getInstance();
    for (const Case& c : cases)
        EXPECT_EQ(controller->isSendCheckOk(c.lastSend, 0, firstDay, c.now), c.allowed) << c.name;
}

TEST_F(ServerSendControllerTest, EachTypeKeepsItsOwnSendAndTheBackgroundClearsBothUnlessAnAdShows) {
    VorlundFile::getInstance()->setFirstLaunchSec(static_cast<int>(kDay0 - 4 * kDay));
    setNow(kDay0 + 3600);
    ServerSendController* controller = ServerSendController::getInstance();
    controller->onSendSuccess(ServerSendController::SERVER_TYPE_GT_USER);
    EXPECT_FALSE(controller->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER));
    EXPECT_TRUE(controller->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED));
    setNow(kDay0 + 3600 + 300);
    EXPECT_TRUE(controller->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER));

    controller->onSendSuccess(ServerSendController::SERVER_TYPE_RETAINED);
    ad::AdUtils::shared()->setAdShowing(true);
    controller->resetAllOnPause();
    EXPECT_FALSE(controller->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED));
    ad::AdUtils::shared()->setAdShowing(false);
    controller->resetAllOnPause();
    EXPECT_TRUE(controller->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED));
}

}  // namespace
}  // namespace tembril::test
