/// The ad facade: reading the configuration, the global timings, and the resume interstitial.
#include "ad/AdUtils.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ad/AdConditionGameResume.h"
#include "ad/AdPlatformUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "adWorth/AdWorthStatistic.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundServerConfig.h"
#include "util/PzStr.h"

namespace ad {

namespace {

constexpr const char* kMinVersion = "6.2.0";
constexpr int kComparedVersionParts = 3;
// Required members of the "ad" object; a kind's own members are checked by its reader.
constexpr const char* kRequiredMembers[] = {"platform_ids", "global", "banners", "interstitials", "videos"};

// Reads digits up to the first other character, so "2-beta" gives 2. Text without leading digits
// gives 0.
int leadingInteger(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

AdUtils* AdUtils::shared() {
    static AdUtils* instance = new AdUtils();
    return instance;
}

AdUtils::AdUtils() {
    VorlundTool::AdLog("AdUtils");
    _video = AdUtilsVideo::create();
    // The members are plain pointers, so this reference is what keeps the controller alive after
    // `create`. The destructor gives back one for each of the three.
    _video->retain();
    _interstitial = AdUtilsInterstitial::create();
    _interstitial->retain();
    _banner = AdUtilsBanner::create();
    _banner->retain();
}

AdUtils::~AdUtils() {
    _video->release();
    _interstitial->release();
    _banner->release();
}

void AdUtils::init() {
    if (VorlundAppConfig::getInstance()->isUseAdSdk()) initAdUitls();
}

void AdUtils::initAdUitls() {
    initAdUitls(VorlundServerConfig::getInstance()->getJsonServerConfig());
}

void AdUtils::initAdUitls(const pz::Json& config) {
    // Cleared before anything is checked, so every early return below leaves the layer reported as
    // unconfigured, even after an earlier good read. The controllers then keep what that earlier
    // read gave them, because their `init` is not reached.
    _configured = false;
    const pz::Json& adObject = config["ad"];
    if (!adObject.is_object()) {
        VorlundTool::AdLog("AdUtils::配置缺少ad，广告不可用");
        return;
    }
    for (const char* member : kRequiredMembers) {
        // A member that is present but null counts as missing.
        if (!adObject[member].is_null()) continue;
        VorlundTool::AdLog("AdUtils::配置缺少%s，广告不可用", member);
        return;
    }
    // Must come before the banner controller's `init`, which is handed the refresh time read here.
    if (!_readGlobalConfig(adObject["global"])) return;
    _initPlatformAppId(adObject["platform_ids"]);
    _banner->init(adObject["banners"], _bannerRefresh);
    _interstitial->init(adObject["interstitials"]);
    _video->init(adObject["videos"]);
    if (config["version"].is_string()) {
        _configVersion = config["version"].string_value();
    } else {
        // Without a version text the shape of the banner part decides: no "pools" member means
        // "6.0.0", otherwise "7.2.0".
        _configVersion = adObject["banners"]["pools"].is_null() ? "6.0.0" : "7.2.0";
    }
    _configured = true;
    AdWorthStatistic::getInstance()->initWithAdJson(adObject.object_items());
}

void AdUtils::_initPlatformAppId(const pz::Json& platformIds) {
    for (const auto& entry : platformIds.array_items()) {
        const int platform = entry["p"].int_value();
        const std::string& appId = entry["aid"].string_value();
        // The longer call is used only when the entry carries an "extra" member.
        if (entry["extra"].is_null()) {
            AdPlatformUtils::initPlatformAdpters(platform, appId);
        } else {
            AdPlatformUtils::initPlatformAdpters(platform, appId, entry["extra"].string_value());
        }
    }
}

bool AdUtils::_readGlobalConfig(const pz::Json& global) {
    for (const char* member : {"showGap", "bci"}) {
        if (!global[member].is_null()) continue;
        VorlundTool::AdLog("AdUtils::global缺少%s，广告不可用", member);
        return false;
    }
    _showGap = global["showGap"].int_value();
    // The minimum wins over a smaller configured value: 10 becomes 30, while 50 stays 50.
    _bannerRefresh = std::max(global["bci"].int_value(), kMinBannerRefreshSeconds);
    // Optional: when it is absent the value in force stays, which is 45 unless an earlier read set
    // another.
    if (!global["request_time_out"].is_null()) _requestTimeOut = global["request_time_out"].int_value();
    return true;
}

bool AdUtils::_CompareWithMinVersion(const std::string& version) {
    std::vector<std::string> parts;
    std::vector<std::string> minimum;
    ::rt_split(version, ".", parts);
    ::rt_split(kMinVersion, ".", minimum);
    for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(kComparedVersionParts) && i < minimum.size(); ++i) {
        const int part = leadingInteger(parts[i]);
        const int limit = leadingInteger(minimum[i]);
        if (part > limit) return true;
        // A smaller part decides too: 5.9.9 is below 6.2.0.
        if (part < limit) return false;
    }
    return false;
}

void AdUtils::onPause() {
    VorlundTool::AdLog("onPause,进入后台");
    AdConditionGameResume::shared()->setOnPauseState(true);
}

void AdUtils::onEnterBackground() {
    onPause();
}

void AdUtils::onEnterForeground() {
    VorlundTool::AdLog("onResume,进入前台");
    // Both showing flags are dropped on any return, before the pause state is looked at.
    setAdShowing(false);
    setAdShowingVideo(false);
    AdConditionGameResume* condition = AdConditionGameResume::shared();
    if (!condition->getOnPauseState()) {
        VorlundTool::AdLog("后台返回不生效，没有onPause");
        return;
    }
    // Uses up the pause: if a second foreground call follows the same trip to the background, it
    // stops at the check above and starts no second timer.
    condition->setOnPauseState(false);
    if (!condition->isResumeCanShow()) return;
    engine::Director::getInstance()->getScheduler()->scheduleOnce([this](float) { _onResumeTimer(); }, this,
                                                                  kResumeDelaySeconds, kResumeTimerKey);
}

void AdUtils::onResume() {
    // The foreground work comes first, so whether the interstitial may show is decided before the
    // condition hears of the resume.
    onEnterForeground();
    AdConditionGameResume::shared()->onResume();
}

void AdUtils::_onResumeTimer() {
    VorlundTool::AdLog("AdUtils_onResume_show");
    if (_customResume) {
        // The action takes the page by non-const reference. It gets a copy, so a change it makes
        // does not alter the page of later returns. A custom action replaces the interstitial
        // altogether.
        std::string page = _resumePage;
        _customResume(page);
        return;
    }
    _interstitial->show(_resumePage, nullptr);
}

}  // namespace ad
