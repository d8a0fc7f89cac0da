/// A house-ad placement's reports: the show and click records, the tracking query and the store page.
#include <string>

#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/NetAct.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"

namespace {

constexpr int kReportRetries = 3;
constexpr int kReportDelaySeconds = 5;

/// Percent-encodes everything but unreserved characters, so that no value can add a parameter or end the query.
std::string urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string VorlundAd::recordUrl(const char* command, const std::string& placementId, const std::string& deviceId,
                                 const std::string& adsId, const char* logName, const char* scrambledLogName) {
    const pz::Json record = pz::Json::object{
        {"placementId", placementId},
        {"country", VorlundPlatform::getInstance()->getCountryCode()},
        {"lan", VorlundTool::getCurrentLanguageCode()},
        {"DeviceID", deviceId},
        {"cmd", command},
        {"adsId", adsId},
        {"launchDay", launchDay()},
        {"maxLevel", VorlundFile::getInstance()->getMaxLevel()},
    };
    const std::string text = record.dump();
    VorlundTool::AdLog(logName, text.c_str());
    std::string scrambled = VorlundTool::getInstance()->encrypt(text);
    VorlundTool::AdLog(scrambledLogName, scrambled.c_str());
    return scrambled;
}

std::string VorlundAd::getShowAdUrl(const std::string& placementId, const std::string& deviceId,
                                    const std::string& adsId) {
    return recordUrl("Impressions", placementId, deviceId, adsId, "VorlundAdUrl_ShowAdUrl:%s",
                     "VorlundAd_showAdUrl:%s");
}

std::string VorlundAd::getClickAdUrl(const std::string& placementId, const std::string& deviceId,
                                     const std::string& adsId) {
    return recordUrl("Click", placementId, deviceId, adsId, "VorlundAdUrl_ClickAdUrl:%s", "VorlundAd_clickAdUrl:%s");
}

std::string VorlundAd::getClickAdUrl_s2s(const std::string& pn, const std::string& placementId,
                                         const std::string& deviceId, const std::string& adsId) {
    // "dd" is already URL-safe; every other value comes from the server or the device and is encoded.
    std::string query = "dd=" + VorlundTool::getInstance()->encrypt(deviceId);
    query += "&placementId=" + urlEncode(placementId);
    query += "&adsId=" + urlEncode(adsId);
    query += "&pn=" + urlEncode(pn);
    query += "&lan=" + urlEncode(VorlundTool::getCurrentLanguageCode());
    query += "&country=" + urlEncode(VorlundPlatform::getInstance()->getCountryCode());
    query += "&launchDay=" + std::to_string(launchDay());
    query += "&maxLevel=" + std::to_string(VorlundFile::getInstance()->getMaxLevel());
    VorlundTool::AdLog("VorlundAdUrl_ClickAdUrl_s2s:%s", query.c_str());
    return query;
}

void VorlundAd::showAd(int index) {
    if (!isValidIndex(index)) return;
    const std::string data = getShowAdUrl(_placementId, _deviceId, field(index, kAdsId));
    VorlundNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_SHOW, data, nullptr, kReportRetries, kReportDelaySeconds);
}

void VorlundAd::clickAd(int index) {
    if (!isValidIndex(index)) return;
    clickAdItem(field(index, kProductId), field(index, kAdsId));
}

void VorlundAd::clickAdItem(const std::string& productId, const std::string& adsId) {
    VorlundNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_CLICK, getClickAdUrl(_placementId, _deviceId, adsId), nullptr,
                                        kReportRetries, kReportDelaySeconds);
    VorlundNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_TRACKING,
                                        getClickAdUrl_s2s(productId, _placementId, _deviceId, adsId), nullptr,
                                        kReportRetries, kReportDelaySeconds);
    VorlundPlatform::getInstance()->showMarketForVorlund(productId);
}
