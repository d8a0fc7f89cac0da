/// The level reports: the local bookkeeping of a start or an end, the post of the level event for sampled
/// users, the history record, and the replay report.
#include "analytics/VorlundLevelStatistics.h"

#include <new>

#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthRequestController.h"
#include "adWorth/UnityEventManager.h"
#include "analytics/LevelActionStatistics.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Clock.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundUserData.h"
#include "userStats/GTUser.h"
#include "util/Json.h"

namespace {

constexpr int kRetries = 1;
constexpr int kRetryDelaySeconds = 5;
constexpr int kNoLevelOpen = -1;
constexpr int kSecondsPerDay = 86400;
// Ends as the SDK's level hook numbers them.
constexpr int kSdkEndWon = 1;
constexpr int kSdkEndFailed = 2;
constexpr int kSdkEndQuit = 3;

constexpr const char* kNotSampledLog = "不是统计关卡用户";
constexpr const char* kReplayFirstTimeKey = "UploadReplayFirstTime";
// Form bodies of the level gateway; the servers read them as written.
constexpr const char* kLevelBodyStart = "act=203&data=[";
constexpr const char* kReplayBodyStart = "act=301&data=[";
constexpr const char* kBodyEnd = "]&test=1";

bool isLevelStatisticsUser() {
    return VorlundFile::getInstance()->getLevelStatisticsUserState() >= 1;
}

/// A count of the previous level as the server reads it: 1 when there was any.
int anyOf(int count) {
    return count > 0 ? 1 : count;
}

std::string formBody(const char* start, const pz::Json& object) {
    return start + UrlEncodeHelper::url_encode(object.dump()) + kBodyEnd;
}

}  // namespace

VorlundLevelStatistics* VorlundLevelStatistics::getInstance() {
    static VorlundLevelStatistics* instance = new (std::nothrow) VorlundLevelStatistics();
    return instance;
}

void VorlundLevelStatistics::levelStart_statistics(int type, int level) {
    _levelInfoEvent(type, level, LEVEL_STATE_START, 0, 0, 0, 0, 0, "", level);
    _levelAction_statistics(type, level, LEVEL_STATE_START);
}

void VorlundLevelStatistics::levelFinish_statistics(int type, int level, int moves, int score, int star,
                                                    int curLevelSkill, int skillLv, const std::string& info) {
    _levelInfoEvent(type, level, LEVEL_STATE_FINISH, moves, score, star, curLevelSkill, skillLv, info, level);
    _levelAction_statistics(type, level, LEVEL_STATE_FINISH);
}

void VorlundLevelStatistics::levelFail_statistics(int type, int level, int first, int second, const std::string& info) {
    _levelInfoEvent(type, level, LEVEL_STATE_FAIL, 0, 0, 0, first, second, info, level);
    _levelAction_statistics(type, level, LEVEL_STATE_FAIL);
}

void VorlundLevelStatistics::levelQuit_statistics(int type, int level, int first, int second, const std::string& info) {
    _levelInfoEvent(type, level, LEVEL_STATE_QUIT, 0, 0, 0, first, second, info, level);
    _levelAction_statistics(type, level, LEVEL_STATE_QUIT);
}

void VorlundLevelStatistics::levelReplay_statistics(int type, int level, int first, int second,
                                                    const std::string& info) {
    _levelInfoEvent(type, level, LEVEL_STATE_REPLAY, 0, 0, 0, first, second, info, level);
    _levelAction_statistics(type, level, LEVEL_STATE_REPLAY);
}

void VorlundLevelStatistics::statistics_event_with_level(int type, int level) {
    _levelInfoEvent(type, level, LEVEL_STATE_START, 0, 0, 0, 0, 0, "", level);
}

void VorlundLevelStatistics::_levelAction_statistics(int levelType, int level, int kind) {
    LevelActionStatistics::getInstance()->levelActionHandle(levelType, level, kind);
}

void VorlundLevelStatistics::setLevelGameSpareForIndex(int index, int value) {
    if (static_cast<unsigned>(index) < _levelSpares.size()) _levelSpares[index] = value;
}

void VorlundLevelStatistics::setPlayerGameSpareForIndex(int index, int value) {
    if (static_cast<unsigned>(index) < _playerSpares.size()) _playerSpares[index] = value;
}

void VorlundLevelStatistics::_levelInfoEvent(int levelType, int level, int kind, int moves, int score, int star,
                                             int curLevelSkill, int skillLv, std::string record, int rl) {
    const int elapsed = _bookkeeping(level, kind, moves);
    if (!isLevelStatisticsUser()) {
        VorlundTool::AdLog("%s", kNotSampledLog);
        return;
    }
    _upload(levelType, level, kind, elapsed, moves, score, star, curLevelSkill, skillLv, std::move(record), rl);
}

/// The local side of a report; returns the elapsed seconds the event carries.
int VorlundLevelStatistics::_bookkeeping(int level, int kind, int moves) {
    VorlundFile* store = VorlundFile::getInstance();
    VorlundUserData* user = VorlundUserData::getInstance();
    gtuser2::GTUser* stats = gtuser2::GTUser::getInstance();
    const int now = VorlundTool::getInstance()->getCurTimeSec();
    if (kind == LEVEL_STATE_START) {
        store->aLSN();
        ad::AdUtils* ads = ad::AdUtils::shared();
        ads->setAdShowing(false);
        ads->setAdShowingVideo(false);
        stats->addStartLevel(level);
        ad::AdWorthRequestController::getInstance()->onLevelStart(level);
        if (ad::AdUtilsBanner* banner = ads->getBannerController();
            banner != nullptr && !banner->isFacebookRefreshWith120Second())
            banner->onLevelStartCheckIsShowOnlyInLevelReady();
        if (level > user->getMaxLevel()) stats->setMaxLv(level);
        store->setMaxLevel(level);
        user->setCurLevel(level);
        _enterLevelTime = now;
        VorlundSdk::getInstance()->levelStart(level);
        ad::AdTimeCountUtils::getInstance()->setLevelStartTime();
        return 0;
    }
    if (kind == LEVEL_STATE_FINISH) {
        store->aLFN();
        stats->addWinLevel(level, moves);
    } else if (kind == LEVEL_STATE_FAIL) {
        stats->addFailLevel(level);
    } else if (kind == LEVEL_STATE_QUIT) {
        stats->addQuitLevel(level);
    } else if (kind == LEVEL_STATE_REPLAY) {
        stats->addReplayLevel(level);
    }
    const bool won = kind == LEVEL_STATE_FINISH;
    if (won ? level >= user->getMaxLevel() : level > user->getMaxLevel()) stats->setMaxLv(won ? level + 1 : level);
    store->setMaxLevel(won ? level + 1 : level);
    user->setCurLevel(level);
    // An end with no open level (or a game restored from a save, which reports no start) has no duration.
    const int elapsed = _enterLevelTime == kNoLevelOpen ? 0 : now - _enterLevelTime;
    ad::AdTimeCountUtils::getInstance()->countLevelStartTime();
    if (won)
        VorlundSdk::getInstance()->levelEnd(level, kSdkEndWon);
    else if (kind == LEVEL_STATE_FAIL)
        VorlundSdk::getInstance()->levelEnd(level, kSdkEndFailed);
    else if (kind == LEVEL_STATE_QUIT)
        VorlundSdk::getInstance()->levelEnd(level, kSdkEndQuit);
    _enterLevelTime = kNoLevelOpen;
    ad::AdWorthEventDataUtils::getInstance()->updatetLastStartLevelTimeStampSeconds();
    if (kind == LEVEL_STATE_FAIL) store->addLevelFailNum(level);
    if (kind == LEVEL_STATE_QUIT) store->addLevelQuitNum(level);
    return elapsed;
}

void VorlundLevelStatistics::_upload(int levelType, int level, int kind, int elapsed, int moves, int score, int star,
                                     int curLevelSkill, int skillLv, std::string record, int rl) {
    VorlundFile* store = VorlundFile::getInstance();
    VorlundUserData* user = VorlundUserData::getInstance();
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    const int appVersion = user->getAppVersion();
    const int sinceFirstLaunch = VorlundTool::getInstance()->getIntervalSecForFirstLaunch();
    const int previous = level - 1;
    const int previousClicks = store->getLevelAdClick(previous);

    pz::Json::array f{level,
                      appVersion,
                      levelType,
                      kind,
                      store->getFirstLevelState(levelType, level, kind) ? 1 : 0,
                      elapsed,
                      sinceFirstLaunch,
                      moves,
                      score,
                      star,
                      curLevelSkill,
                      skillLv,
                      anyOf(store->getLevelFailNum(previous)),
                      previousClicks,
                      previousClicks > 0 && store->getLevelAdClickSend(previous) == 0 ? 1 : 0,
                      0,
                      anyOf(store->getLevelQuitNum(previous)),
                      0,
                      0,
                      0};
    for (int spare : _levelSpares)
        f.push_back(spare);

    pz::Json::array g{user->getRandomUUID(),
                      store->getMaxLevel(),
                      store->getTotalAdShowNum(),
                      store->getTotalInterstitialAdClickNum(),
                      skillLv,
                      appVersion,
                      sinceFirstLaunch,
                      0,
                      store->getTotalBannerAdClickNum(),
                      store->getTotalInterstitialAdValidClickNum(),
                      store->getTotalInterstitialAdValidClickNum_admob(),
                      store->getTotalInterstitialAdValidClickNum_facebook(),
                      store->getTotalInterstitialAdClickNum_admob()};
    for (int spare : _playerSpares)
        g.push_back(spare);
    g.push_back(static_cast<double>(getUpladReplayFirstTime()));
    g.push_back(levelType);
    g.push_back(user->getFirstAppVersion());
    g.push_back(store->getTotalInterstitialAdClickNum_facebook());
    g.push_back(0);

    if (store->isSendScreenRecordFinished(level))
        record.clear();
    else if (!record.empty())
        record = VorlundTool::getInstance()->compress(record);

    pz::Json::object body{{"f", f}, {"g", g}, {"p", platform->getPackageName()}, {"rl", rl}};
    if (!store->isDeviceInfoSendFinished_levelStatistics())
        body["h"] = pz::Json::array{user->getAndroidVersion(), user->getDeviceName(), user->getDeviceResolution(),
                                    user->getCurrentLanguageCode(), user->getCountryCode()};
    if (!record.empty()) body["r"] = record;

    VorlundNet::getInstance()->post(
        NET_ACT_LEVEL_STATISTICS, formBody(kLevelBodyStart, body),
        [levelType, level, kind](const std::string& reply) {
            std::string error;
            const pz::Json answer = pz::Json::parse(reply, error);
            if (!error.empty() || !answer["status"].is_number() || answer["status"].number_value() != 1) return;
            VorlundFile* acknowledged = VorlundFile::getInstance();
            acknowledged->setFirstLevelState(levelType, level, kind);
            acknowledged->setLevelAdClickSendFinished(level - 1);
            acknowledged->setLevelAdClick(level - 1, 0);
            acknowledged->setDeviceInfoSendFinish_levelStatistics(true);
        },
        kRetries, kRetryDelaySeconds);
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
}

int VorlundLevelStatistics::getUpladReplayFirstTime() {
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    if (const int stored = platform->getLongForKey(kReplayFirstTimeKey, 0); stored != 0) return stored;
    const engine::Clock& clock = engine::Clock::instance();
    const int64_t now = clock.nowSeconds();
    const int offset = clock.utcOffsetSeconds(now);
    int64_t local = now + offset;
    local -= ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    const int midnight = static_cast<int>(local - offset);
    platform->setLongForKey(kReplayFirstTimeKey, midnight);
    return midnight;
}

void VorlundLevelStatistics::statistics_uploadReplay(int a, int b, REPLAY_STATE state, std::string record, int i1,
                                                     int i2, int i3, int i4, int i5, int i6, int i7, int i8) {
    if (!isLevelStatisticsUser()) {
        VorlundTool::AdLog("%s", kNotSampledLog);
        return;
    }
    VorlundUserData* user = VorlundUserData::getInstance();
    pz::Json::array items{static_cast<double>(getUpladReplayFirstTime()),
                          user->getRandomUUID(),
                          user->getAppVersion(),
                          a,
                          b,
                          static_cast<int>(state),
                          i2,
                          i1,
                          i3,
                          i4,
                          i5,
                          i6,
                          i7,
                          i8};
    if (!record.empty()) record = VorlundTool::getInstance()->compress(record);
    const pz::Json body =
        pz::Json::object{{"p", VorlundPlatform::getInstance()->getPackageName()}, {"p_i", items}, {"r", record}};
    VorlundNet::getInstance()->post(
        NET_ACT_REPLAY_STATISTICS, formBody(kReplayBodyStart, body),
        [](const std::string& reply) {
            std::string error;
            pz::Json::parse(reply, error);
        },
        kRetries, kRetryDelaySeconds);
}
