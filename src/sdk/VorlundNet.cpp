/// The endpoints of the SDK's gateway client.
#include "sdk/VorlundNet.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "sdk/Tool/VorlundTool.h"

namespace {

using sdk::AnswerRule;

// The house-ad, tracking, service, account, app-floor and retention hosts.
constexpr const char* kHouseAd = "housead";
constexpr const char* kTracking = "tracking";
constexpr const char* kService = "service";
constexpr const char* kAccount = "account";
constexpr const char* kAppFloor = "appfloor";
constexpr const char* kRetention = "retention";

// The servers read these paths and queries as they are; the unclosed "data=[" is closed by the callers' data.
const std::vector<sdk::GatewayRoute> kRoutes = {
    {NET_ACT_HOUSE_AD_PLACEMENT, kHouseAd, "/newPush/www/wwwroot/gateway.php?act=106&data=", AnswerRule::Status},
    {NET_ACT_HOUSE_AD_SHOW, kHouseAd, "/newPush/www/wwwroot/gateway.php?act=105&data=", AnswerRule::Status},
    {NET_ACT_HOUSE_AD_CLICK, kHouseAd, "/newPush/www/wwwroot/gateway.php?act=105&data=", AnswerRule::Status},
    {NET_ACT_HOUSE_AD_TRACKING, kTracking, "/adtrack/www/wwwroot/push/tracking.php?", AnswerRule::Status},
    {NET_ACT_USER_INFO, kService, "/other/www/wwwroot/gateway.php?act=501&data=", AnswerRule::Plain},
    {NET_ACT_USER_LEAVE, kService, "/other/www/wwwroot/gateway.php?act=502&data=", AnswerRule::Plain},
    {NET_ACT_USER_LEVELS, kService, "/other/www/wwwroot/gateway.php?act=503&data=", AnswerRule::Plain},
    {NET_ACT_SERVER_CONFIG, kAccount, "/adsaccount/www/gateway.php?act=105&data=", AnswerRule::Plain},
    {NET_ACT_AD_POSITION, kService, "/other/www/wwwroot/testAdPos.php?", AnswerRule::Plain},
    {NET_ACT_AD_POSITION_DAY, kService, "/other/www/wwwroot/testAdPosDay.php?", AnswerRule::Plain},
    {NET_ACT_APP_FLOOR_LIST, kAppFloor, "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php?act=203&data=[",
     AnswerRule::Plain},
    {NET_ACT_LEVEL_STATISTICS, kAppFloor, "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php", AnswerRule::Plain},
    {NET_ACT_REPLAY_STATISTICS, kAppFloor, "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php", AnswerRule::Plain},
    {NET_ACT_HEAVY_CLICKER, kService, "/other/www/wwwroot/gateway.php?act=301&data=", AnswerRule::Plain},
    {NET_ACT_RETENTION_TIME, kRetention, "/remain/www/wwwroot/gateway.php?act=303&data=1&test=1", AnswerRule::Plain},
    {NET_ACT_RETENTION_DAILY, kRetention, "/remain/www/wwwroot/gateway.php?act=305&data=[", AnswerRule::Plain},
    {NET_ACT_RETENTION_CHECK, kRetention, "/remain/www/wwwroot/gateway.php?act=304&data=", AnswerRule::Status},
    {NET_ACT_RETENTION_RECORD, kRetention, "/remain/www/wwwroot/gateway.php", AnswerRule::Plain},
};

}  // namespace

VorlundNet* VorlundNet::getInstance() {
    static VorlundNet* instance = new VorlundNet();
    return instance;
}

VorlundNet::VorlundNet() : GatewayClient(kRoutes, true) {
    std::srand(static_cast<unsigned>(engine::Clock::instance().nowSeconds()));
}

std::string VorlundNet::randomKey(int length) {
    return VorlundTool::getInstance()->randomString(length);
}
