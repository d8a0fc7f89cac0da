/// Bodies that stand in until the analytics and the level statistics are built: they record nothing.
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/LevelActionStatistics.h"
#include "analytics/UserBehaviorData.h"
#include "analytics/VorlundAdStatistics.h"
#include "analytics/VorlundLevelStatistics.h"

// Lets callers of the analytics, level, behaviour and ad statistics link and run while their
// reports are dropped. The getInstance methods return real objects, so calls through them need no
// null check, and the report methods have empty bodies. Only two methods give a value, both
// constant. This global pointer starts null and nothing here assigns it, so getInstance is the way
// to reach the analytics object.
kelAnalytics::KelGoogleAnalytics* g_rga = nullptr;

namespace kelAnalytics {

KelGoogleAnalytics* KelGoogleAnalytics::getInstance() {
    // Built on the first call and kept until the program ends; the caller gets a pointer it must
    // not delete. The other getInstance methods here follow the same pattern.
    static KelGoogleAnalytics instance;
    return &instance;
}

void KelGoogleAnalytics::onKelANACustomEvent(std::string, std::map<std::string, std::string>) {}
void KelGoogleAnalytics::onAppPause() {}
void KelGoogleAnalytics::onAppResume() {}
void KelGoogleAnalytics::onAdClicked(std::string) {}
void KelGoogleAnalytics::onFacebookBannerBid(int, int) {}
void KelGoogleAnalytics::onAdShouldShow(int, std::string, int) {}
void KelGoogleAnalytics::onInternetOKShouldShowAd(std::string) {}
void KelGoogleAnalytics::onAdShow(std::string, float, int, std::string, std::string, std::string, std::string) {}
// The price is not kept, so no later call can depend on it.
void KelGoogleAnalytics::setPrice(float) {}
void KelGoogleAnalytics::onAdWorthCountryGot(const std::string&) {}
void KelGoogleAnalytics::onGotIPAndServerTime(std::string, int) {}
void KelGoogleAnalytics::onGotUserIDFA(std::string) {}
void KelGoogleAnalytics::onAdSourceGot(std::string, std::string, std::string, std::string, std::string, float,
                                       std::string, std::string) {}
void KelGoogleAnalytics::onKelAnalyticsEventNoParam(ANA_LOG_EVENT_TYPE) {}
void KelGoogleAnalytics::onKelAnalyticsEventPurchase(ANA_LOG_EVENT_TYPE, float) {}
void KelGoogleAnalytics::onLevelStart(int) {}
void KelGoogleAnalytics::onLevelEnd(int, ANA_LEVEL_END_TYPE, int, int) {}

}  // namespace kelAnalytics

VorlundLevelStatistics* VorlundLevelStatistics::getInstance() {
    static VorlundLevelStatistics instance;
    return &instance;
}

int VorlundLevelStatistics::getCurEnterLevelTimeSec() {
    // A constant below zero, whether or not levelStart_statistics was called; callers that do sums
    // with the time must allow for it.
    return -1;
}
void VorlundLevelStatistics::levelStart_statistics(int, int) {}
void VorlundLevelStatistics::levelFinish_statistics(int, int, int, int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::levelFail_statistics(int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::levelQuit_statistics(int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::levelReplay_statistics(int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::statistics_event_with_level(int, int) {}

LevelActionStatistics* LevelActionStatistics::getInstance() {
    // Only the default construction happens: no database is opened, no table is created or
    // migrated and no timer is scheduled. _fiveLevelAverage stays at -1, which the average below
    // does not read.
    static LevelActionStatistics instance;
    return &instance;
}

// Parks no copy of the open level in the settings store.
void LevelActionStatistics::onPause() {}
float LevelActionStatistics::getLastFiveLevelAverageTime() {
    // What the history gives while no level has been played: five missing levels of 50 seconds each.
    constexpr float kMissingLevelSeconds = 50;
    // The full sum would be 5 * 50 / 5 = 50, so the single constant gives the same result without
    // a query.
    return kMissingLevelSeconds;
}

UserBehaviorData* UserBehaviorData::getInstance() {
    static UserBehaviorData instance;
    return &instance;
}

// The setters and resets keep no state, so the order in which they and the send methods are called
// makes no difference here.
void UserBehaviorData::resetCurShootStepNum() {}
void UserBehaviorData::setCurLevelStar(int) {}
void UserBehaviorData::setCurGameState(int) {}
void UserBehaviorData::resetCurAreaVer2() {}
void UserBehaviorData::setCurPlayLevelTimeSec(int) {}
void UserBehaviorData::sendUserInfo() {}
void UserBehaviorData::sendGameOutInfo(bool) {}
void UserBehaviorData::sendPlayLevelInfo() {}

VorlundAdStatistics* VorlundAdStatistics::getInstance() {
    static VorlundAdStatistics instance;
    return &instance;
}

void VorlundAdStatistics::sendAdVipUser() {}
// The position text is taken by value and dropped when the call returns.
void VorlundAdStatistics::sendAdPositionShow(std::string) {}
