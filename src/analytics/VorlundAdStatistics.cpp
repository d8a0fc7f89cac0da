/// The maker's ad statistics: the ad VIP report, sent until acknowledged once per install, and the switched-off
/// position and day reports of every interstitial and rewarded-video show.
#include "analytics/VorlundAdStatistics.h"

#include <new>

#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace {

constexpr int kRetries = 1;
constexpr int kRetryDelaySeconds = 5;
/// More interstitial clicks than this make a VIP user.
constexpr int kVipClickThreshold = 9;
/// The day and position gateways acknowledge with this exact text.
constexpr const char* kAcknowledged = "1";

}  // namespace

VorlundAdStatistics* VorlundAdStatistics::getInstance() {
    static VorlundAdStatistics* instance = new (std::nothrow) VorlundAdStatistics();
    return instance;
}

void VorlundAdStatistics::sendAdPositionShow(const std::string& position) {
    if (!_positionReports) return;
    VorlundFile* store = VorlundFile::getInstance();
    const std::string packageName = VorlundPlatform::getInstance()->getPackageName();
    const int day = VorlundTool::getInstance()->getIntervalDayForFirstLaunch();
    const int shows = store->getAdShowForDay(day) + 1;
    store->setAdShowForDay(day, shows);
    const int last = store->getLastSendAdShowDay();
    VorlundTool::AdLog("【AdShow】游戏第%d天,广告展示%d次,上次发送数据第%d天", day, shows, last);
    sendDayReport(packageName, day, last);
    sendPositionReport(packageName, position);
}

void VorlundAdStatistics::sendDayReport(const std::string& packageName, int day, int last) {
    if (last == 0) {
        VorlundTool::AdLog("不需要发送数据：第一天不发送数据");
        VorlundFile::getInstance()->setLastSendAdShowDay(day);
        return;
    }
    if (last == day) {
        VorlundTool::AdLog("不需要发送数据：当前天之发送上一天数据");
        return;
    }
    const int count = VorlundFile::getInstance()->getAdShowForDay(last);
    const std::string data = format("packname=%s&times=%d&spareDay=%d", packageName.c_str(), count, last);
    VorlundTool::AdLog("【AdShow】发送每天广告展示数据,第%d天，广告展示数：%d", last, count);
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_AD_POSITION_DAY, data,
        [last, day](const std::string& reply) {
            if (reply != kAcknowledged) return;
            VorlundTool::AdLog("【AdShow】每天广告展示数据发送成功,上次发送数据天数变化%d=>%d", last, day);
            VorlundFile::getInstance()->setLastSendAdShowDay(day);
        },
        kRetries, kRetryDelaySeconds);
}

void VorlundAdStatistics::sendPositionReport(const std::string& packageName, const std::string& position) {
    const int count = ++_showsPerPosition[position];
    const std::string posText = format("%s_%d", position.c_str(), count);
    const std::string data = format("packname=%s&pos=%s", packageName.c_str(), posText.c_str());
    VorlundTool::AdLog("【AdShow】发送广告位置%s", posText.c_str());
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_AD_POSITION, data,
        [posText](const std::string& reply) {
            if (reply == kAcknowledged) VorlundTool::AdLog("【AdShow】发送广告位置%s成功", posText.c_str());
        },
        kRetries, kRetryDelaySeconds);
}

void VorlundAdStatistics::sendAdVipUser() {
    VorlundFile* store = VorlundFile::getInstance();
    if (store->getAdVipUserSend() || store->getTotalInterstitialAdClickNum() <= kVipClickThreshold) return;
    const std::string text = pz::Json(pz::Json::object{{"gghm", store->getDeviceId()},
                                                       {"pn", VorlundPlatform::getInstance()->getPackageName()}})
                                 .dump();
    VorlundTool::AdLog("sendAdVipUser_data_decrypt:%s", text.c_str());
    const std::string scrambled = VorlundTool::getInstance()->encrypt(text);
    VorlundTool::AdLog("sendAdVipUser_data_encrypt:%s", scrambled.c_str());
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_HEAVY_CLICKER, scrambled,
        [](const std::string& reply) {
            VorlundTool::AdLog("responseStr:%s", reply.c_str());
            std::string error;
            const pz::Json answer = pz::Json::parse(reply, error);
            if (error.empty() && answer["status"].is_number() && answer["status"].number_value() == 1)
                VorlundFile::getInstance()->setAdVipUserSend();
        },
        kRetries, kRetryDelaySeconds);
}
