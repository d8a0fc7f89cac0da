/// The user-behaviour counters and their three scrambled uploads: the user report, the out-of-game report and
/// the level-play report.
#include "analytics/UserBehaviorData.h"

#include <algorithm>
#include <new>
#include <vector>

#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundUserData.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace {

constexpr int kRetries = 1;
constexpr int kRetryDelaySeconds = 5;
constexpr const char* kTestSuffix = "&test=1";
constexpr const char* kSkipAnimTimer = "ClickSkipAnimTime";
/// Players past this level send no out-of-game or level-play reports.
constexpr int kMaxReportedLevel = 10;
constexpr int kNoLevelOpen = -1;
constexpr int kPlaysPerLevelKey = 10000;
constexpr float kAreaResetMin = 10000;
constexpr int kSecondsPerDay = 86400;
constexpr int kTwoDayUnset = -2;

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? "," : "") + parts[i];
    return text;
}

std::string numbers(std::initializer_list<int> values) {
    std::vector<std::string> parts;
    for (int value : values)
        parts.push_back(format("%d", value));
    return joined(parts);
}

}  // namespace

UserBehaviorData* UserBehaviorData::getInstance() {
    static UserBehaviorData* instance = new (std::nothrow) UserBehaviorData();
    return instance;
}

void UserBehaviorData::setStartButtonTimeMsec(int ms) {
    if (_startButtonMs == -1) _startButtonMs = ms;
}

void UserBehaviorData::addClickNumBeforeStartButton() {
    if (_startButtonMs == -1) ++_clicksBeforeStart;
}

void UserBehaviorData::setSkipStartAnimPosition(int position) {
    _skipPosition = position;
    _skipMs = VorlundTool::getInstance()->getIntervalTimeMsecForStart(kSkipAnimTimer);
}

void UserBehaviorData::addCurMoveTimeMsecString(int ms) {
    _moveTimes += format("%d", ms) + ",";
}

void UserBehaviorData::resetCurAreaVer2() {
    _areaMin = engine::Vec2(kAreaResetMin, kAreaResetMin);
    _areaMax = engine::Vec2(0, 0);
}

void UserBehaviorData::setCurAreaVec2(const engine::Vec2& point) {
    _areaMin.x = std::min(_areaMin.x, point.x);
    _areaMin.y = std::min(_areaMin.y, point.y);
    _areaMax.x = std::max(_areaMax.x, point.x);
    _areaMax.y = std::max(_areaMax.y, point.y);
}

void UserBehaviorData::addLevelInfoForShootStep(int level, int play, const std::string& record) {
    _shotRecords[level + play * kPlaysPerLevelKey] += record;
}

std::string UserBehaviorData::getLevelInfoForShootStep(int level, int play) {
    return _shotRecords[level + play * kPlaysPerLevelKey] + "@";
}

bool UserBehaviorData::allowed() const {
    return VorlundSdk::getInstance()->isUserBehaviorData() && _gameLevelType == kReportedLevelType;
}

int UserBehaviorData::twoDayFlag() {
    VorlundFile* store = VorlundFile::getInstance();
    const int stored = store->getIs2DayLoginUser();
    if (stored != kTwoDayUnset) return stored;
    const int days =
        VorlundTool::getInstance()->getCurTimeSec() / kSecondsPerDay - store->getFirstLaunchSec() / kSecondsPerDay;
    if (days <= 0) return 0;
    const int flag = days == 1 ? 1 : 0;
    store->setIs2DayLoginUser(flag);
    return flag;
}

void UserBehaviorData::upload(int act, const std::string& json, bool acknowledgesDeviceInfo) {
    const std::string data = VorlundTool::getInstance()->encrypt(json) + kTestSuffix;
    VorlundNet::getInstance()->sendHttp(
        act, data,
        [acknowledgesDeviceInfo](const std::string& reply) {
            std::string error;
            const pz::Json answer = pz::Json::parse(reply, error);
            if (!acknowledgesDeviceInfo || !error.empty()) return;
            VorlundFile* store = VorlundFile::getInstance();
            if (answer["status"].is_number() && answer["status"].number_value() == 1 &&
                !store->isDeviceInfoSendFinished())
                store->setDeviceInfoSendFinish(true);
        },
        kRetries, kRetryDelaySeconds);
}

void UserBehaviorData::sendUserInfo() {
    if (!allowed()) return;
    VorlundFile* store = VorlundFile::getInstance();
    VorlundUserData* user = VorlundUserData::getInstance();
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    const int now = VorlundTool::getInstance()->getCurTimeSec();
    const int firstLaunch = store->getFirstLaunchSec();
    pz::Json::object report{
        {"createTime", firstLaunch},
        {"firstVersion", user->getFirstAppVersion()},
        {"packname", platform->getPackageName()},
        {"usInfo", numbers({now, user->getLoginGameNum(), now - firstLaunch, user->getGameTotalTimeSec(),
                            user->getLevelTotalTimeSec(), store->getMaxLevel(), twoDayFlag()})},
        {"uuid", store->getRandomUUID()},
    };
    if (!store->isDeviceInfoSendFinished())
        report["deviceInfo"] =
            joined({platform->getDeviceName(), platform->getDeviceResolution(), platform->getAndroidVersion(),
                    VorlundTool::getCurrentLanguageCode(), platform->getCountryCode()});
    const std::string json = pz::Json(report).dump();
    VorlundTool::AdLog("UserBehaviorData登入数据:%s", json.c_str());
    upload(NET_ACT_USER_INFO, json, true);
}

void UserBehaviorData::sendGameOutInfo(bool atStart) {
    if (!allowed()) return;
    if (atStart) {
        if (VorlundFile::getInstance()->getMaxLevel() > kMaxReportedLevel) return;
        _gameOutArmed = true;
    } else if (!_gameOutArmed) {
        return;
    }
    VorlundUserData* user = VorlundUserData::getInstance();
    const pz::Json report = pz::Json::object{
        {"createTime", user->getCurLoginGameTimeSec()},
        {"loginId", user->getLoginGameNum()},
        {"loginInfo",
         numbers({_startButtonMs, _clicksBeforeStart, _skipPosition, _skipMs, user->getCurPlayGameTimeSec()})},
        {"packname", VorlundPlatform::getInstance()->getPackageName()},
        {"uuid", VorlundFile::getInstance()->getRandomUUID()},
    };
    const std::string json = report.dump();
    VorlundTool::AdLog("UserBehaviorData游戏外数据:%s", json.c_str());
    upload(NET_ACT_USER_LEAVE, json, false);
}

void UserBehaviorData::sendPlayLevelInfo() {
    if (!allowed()) return;
    VorlundUserData* user = VorlundUserData::getInstance();
    const int level = user->getCurLevel();
    const int entered = user->getCurEnterLevelTimeSec();
    if (level > kMaxReportedLevel || entered == kNoLevelOpen) return;
    const int play = user->getPlayNumForLevel(level);
    const pz::Json report = pz::Json::object{
        {"createTime", entered},
        {"loginId", user->getLoginGameNum()},
        {"lvId", level},
        {"lvInfo", getLevelInfoForShootStep(level, play) +
                       numbers({_gameState, _levelSeconds, _stars, _shotItems, _remainingItems})},
        {"packname", VorlundPlatform::getInstance()->getPackageName()},
        {"playId", play},
        {"uuid", VorlundFile::getInstance()->getRandomUUID()},
    };
    const std::string json = report.dump();
    VorlundTool::AdLog("UserBehaviorData游戏内数据:%s", json.c_str());
    upload(NET_ACT_USER_LEVELS, json, false);
}
