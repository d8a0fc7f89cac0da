/// The SDK's life-cycle hooks: trips to the background and back, level starts and ends. Each credits play time to
/// the SDK store and tells the ads and the statistics, in a fixed order.
#include <algorithm>

#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "adWorth/AdWorthLogSender.h"
#include "adWorth/UnityEventManager.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/LevelActionStatistics.h"
#include "analytics/UserBehaviorData.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundUserData.h"
#include "userStats/GTUser.h"
#include "userStats/GameTimeDataMonitor.h"
#include "userStats/ServerSendController.h"
#include "userStats/VorlundRetained.h"

namespace {

/// A stretch of play as credited: a clock set back gives a negative span, which credits nothing; a long one is cut.
int creditedSpan(int seconds, int cap) {
    return std::clamp(seconds, 0, cap);
}

bool fullScreenAdShowing() {
    ad::AdUtils* ads = ad::AdUtils::shared();
    return ads->getAdShowing() || ads->getAdShowingVideo();
}

}  // namespace

void VorlundSdk::applicationDidEnterBackground() {
    ServerSendController::getInstance()->resetAllOnPause();
    ad::AdUtils::shared()->onPause();
    gtuser2::GTUser::getInstance()->onPause();
    ad::AdWorthLogSender::getInstance()->onAppPause();
    const int played =
        creditedSpan(VorlundTool::getInstance()->getIntervalTimeForStart(kGameTotalTime), kMaxCreditedSeconds);
    ad::AdTimeCountUtils::getInstance()->onAppPause();
    VorlundFile::getInstance()->addGameTotalTimeSec(played);
    VorlundUserData::getInstance()->addCurPlayGameTimeSec(played);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    LevelActionStatistics::getInstance()->onPause();
    UserBehaviorData* behaviour = UserBehaviorData::getInstance();
    behaviour->sendUserInfo();
    behaviour->sendGameOutInfo(false);
    behaviour->sendPlayLevelInfo();
    VorlundRetained::getInstance()->applicationOnPause();
    // A full-screen ad sends the app to the background too, and such a stay is no pause of the session.
    if (!fullScreenAdShowing()) kelAnalytics::KelGoogleAnalytics::getInstance()->onAppPause();
    _wentToBackground = true;
}

void VorlundSdk::applicationWillEnterForeground() {
    if (!fullScreenAdShowing() && _wentToBackground) kelAnalytics::KelGoogleAnalytics::getInstance()->onAppResume();
    _wentToBackground = false;
    ad::AdUtils::shared()->onResume();
    gtuser2::GTUser::getInstance()->onResume();
    ad::AdWorthLogSender::getInstance()->onAppResume();
    // Time in the background is never credited: the play-time timer counts again from now.
    VorlundTool::getInstance()->setStartTime(kGameTotalTime);
    ad::AdTimeCountUtils::getInstance()->onAppResume();
    VorlundRetained::getInstance()->applicationOnResume();
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
}

void VorlundSdk::levelStart(int level) {
    VorlundTool::getInstance()->setStartTime(kLevelTotalTime);
    VorlundFile::getInstance()->addPlayNumForLevel(level);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    UserBehaviorData* behaviour = UserBehaviorData::getInstance();
    behaviour->resetCurShootStepNum();
    behaviour->setCurLevelStar(0);
    behaviour->setCurGameState(0);
    behaviour->resetCurAreaVer2();
    behaviour->sendPlayLevelInfo();
}

void VorlundSdk::levelEnd(int, int result) {
    VorlundTool* tool = VorlundTool::getInstance();
    VorlundFile* store = VorlundFile::getInstance();
    // A level's own time is not capped, only kept from going negative.
    const int levelSeconds = std::max(tool->getIntervalTimeForStart(kLevelTotalTime), 0);
    store->addLevelTotalTimeSec(levelSeconds);
    UserBehaviorData* behaviour = UserBehaviorData::getInstance();
    behaviour->setCurPlayLevelTimeSec(levelSeconds);
    behaviour->setCurGameState(result);
    behaviour->sendPlayLevelInfo();
    const int played = creditedSpan(tool->getIntervalTimeForStart(kGameTotalTime), kMaxCreditedSeconds);
    store->addGameTotalTimeSec(played);
    VorlundUserData::getInstance()->addCurPlayGameTimeSec(played);
    behaviour->sendUserInfo();
    behaviour->sendGameOutInfo(false);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    tool->setStartTime(kGameTotalTime);
}
