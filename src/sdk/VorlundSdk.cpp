/// The SDK's start-up: the SDK, the ads and the statistics come up in one fixed order, the launch is counted, and
/// the maker's gateway is asked for a fresh server configuration.
#include "sdk/VorlundSdk.h"

#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthEventUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "adWorth/UnityEventManager.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/UserBehaviorData.h"
#include "analytics/VorlundLevelStatistics.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/IDFATool.h"
#include "sdk/Privacy/VorlundLanguage.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundServerConfig.h"
#include "sdk/VorlundUserData.h"
#include "userStats/GTUser.h"
#include "userStats/GameTimeDataMonitor.h"
#include "userStats/VorlundRetained.h"

namespace {

// The app-configuration switch of the banner's bidding refresh.
constexpr const char* kBidSection = "FacebookBid";
constexpr const char* kRefreshKey = "FacebookRefreshWith120Second";

// The session event's fixed fields.
constexpr const char* kSessionPlatform = "android";
constexpr const char* kSessionIdError = "SendSessionEvent_ParaIDFAError_";

}  // namespace

VorlundSdk* VorlundSdk::getInstance() {
    static VorlundSdk* instance = new VorlundSdk;  // kept for the whole run
    return instance;
}

VorlundDelegate* VorlundSdk::getVorlundDelegate() {
    return _delegate;
}

void VorlundSdk::init(VorlundDelegate* delegate, int levelType, int userGroup) {
    _userGroup = userGroup;
    _delegate = delegate;
    _wentToBackground = false;

    ad::AdTimeCountUtils::getInstance();
    VorlundAppConfig* appConfig = VorlundAppConfig::getInstance();
    VorlundServerConfig::getInstance();
    VorlundPlatform::getInstance()->setGameLaunchFinished();
    VorlundLanguage::getInstance();

    VorlundFile* store = VorlundFile::getInstance();
    store->getFirstLaunchMin();
    store->getFirstLaunchSec();
    store->getFirstVersionCode();
    store->addLoginGameNum();
    VorlundUserData::getInstance()->setCurLoginGameTimeSec(VorlundTool::getInstance()->getCurTimeSec());

    GameTimeDataMonitor::getInstance();
    ad::AdWorthUtils::getInstance();
    ad::AdWorthDataUtils::getInstance();
    ad::AdWorthEventDataUtils::getInstance();
    ad::AdWorthEventUtils::getInstance();
    VorlundRetained::getInstance()->init();
    gtuser2::GTUser::getInstance()->setup(userGroup);
    adsource::AdSourceUtils::getInstance()->requestAllSource();
    VorlundRetained::getInstance()->setGroup1_10(userGroup);

    ad::AdUtils::shared()->getBannerController()->setFacebookRefreshWith120Second(
        appConfig->isSectionOpenBool(kBidSection, kRefreshKey));
    ad::AdUtils::shared()->init();
    if (appConfig->isUseAdSdk()) ad::AdWorthUtils::getInstance()->readEcpmFromServer();

    if (store->isFirstLaunchGame()) VorlundLevelStatistics::getInstance()->levelStart_statistics(levelType, 0);
    VorlundPlatform::getInstance()->setReturnLevelType(levelType);
    VorlundTool::getInstance()->setStartTime(kGameTotalTime);
    UserBehaviorData::getInstance()->sendUserInfo();
    UserBehaviorData::getInstance()->sendGameOutInfo(true);
    kelAnalytics::KelGoogleAnalytics::getInstance();

    requestConfigDataFromServer();
    VorlundRetained::getInstance()->applicationOnResume();
    sendSessionEvent();
    UnityEventManager::GetUnityEventManager()->scanUnityEventRevenue();
    ad::AdWorthEventUtils::getInstance()->sendTotalWorthForEventByGame();
}

/// The ads network's session event, sent only once the advertising id is known.
void VorlundSdk::sendSessionEvent() {
    UnityEventManager* events = UnityEventManager::GetUnityEventManager();
    const std::string advertisingId = IDFATool::getInstance()->getIDFAForUnity();
    const long now = VorlundTool::getInstance()->getCurTimeSec();
    if (advertisingId.empty()) {
        events->UnityS2SSendLog(kSessionIdError + VorlundFile::getInstance()->getRandomUUID() + "_" +
                                to_string_unityonly<int>(static_cast<int>(now)));
        return;
    }
    SessionEvent_st record;
    record.advertisingId = advertisingId;
    record.trackingEnabled = 1;
    record.platform = kSessionPlatform;
    record.storeId = VorlundPlatform::getInstance()->getPackageName();
    record.timeStamp = now;
    record.installTimeStamp =
        engine::UserDefault::getInstance()->getIntegerForKey(UnityEventManager::kInstallTimeKey, 0);
    record.conversionAttributed = 1;
    events->setNewEventRecordSession(to_string_unityonly<long>(record.timeStamp));
    events->SendSessionEvent(&record, nullptr);
}

void VorlundSdk::requestDeviceId() {
    if (VorlundFile::getInstance()->getDeviceId().empty()) VorlundPlatform::getInstance()->requestDeviceId();
}

void VorlundSdk::setLogMode(bool on) {
    VorlundTool::SetLogMode(on);
    VorlundPlatform::getInstance()->setLogMode(on);
}

bool VorlundSdk::isLogMode() {
    return VorlundTool::IsLogMode();
}
