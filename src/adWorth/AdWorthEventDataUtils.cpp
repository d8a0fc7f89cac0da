/// The counters the value events decide on, with their stored values and the country thresholds.
#include "adWorth/AdWorthEventDataUtils.h"

#include <algorithm>

#include "adWorth/AdWorthStatistic.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundFile.h"
#include "userStats/GameTimeDataMonitor.h"

namespace ad {

namespace {

// Stored keys of the older event system; the spelling must stay.
constexpr const char* kCopyFlagPrefix = "isHaveCopyWorthKey";
constexpr const char* kOldOverDayKey = "oldEventSystemToNewSystemOverDay";
constexpr const char* kOldCheckedKey = "isCheckCompletForFirstRun";
constexpr const char* kOld5DayDaysKey = "login5DaysDaysNumSaveKeyFor5Days";
constexpr const char* kOld5DayLast30Key = "oldDaysInGame30minslasttimeSaveKeyFor5Days";
constexpr const char* kOld5DayPlayKey = "login5DaysingametimeSaveKeyFor5Days";
constexpr const char* kOld5DayTodayOverKey = "login5DaysTodayisoverSaveKeyFor5Days";
constexpr const char* kOld7DayIndexKey = "oldDaysIndexSaveKeyInGameFor7Days";
constexpr const char* kOld7DayDaysKey = "loginDaysNumSaveKeyFor7Days";
constexpr const char* kOld7DayStartKey = "oldDaysStartTimeInGameSaveKeyFor7Days";
constexpr const char* kOld7DayMinusKey = "isHasMinusLoginDayForFirstRun";
constexpr const char* kPlayTimer = "GameTotalTime";
constexpr const char* kFirebaseCommonSwitch = "tembril_android_events";
constexpr const char* kLogin48hSwitch = "event_48h5dayslogin_open";
constexpr int kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;
// The age is in whole hours, so 0 to 23 covers the full first 24 hours.
constexpr int kLastFirstDayHour = 23;
// Compared with >, so level 3 takes ten shows, the same number as level 2, which is compared with
// >=.
constexpr int kWorthLevel3Shows = 9;
constexpr int kWorthLevel2Shows = 10;
// These are worth keys, not stored suffixes: key 0 is stored under the bare prefix and key 6 with
// the suffix "7".
constexpr int kCopyFrom = 0;
constexpr int kCopyTo = 6;

// Total worth, in money, at which the one-time country event fires.
const std::map<std::string, float> kCountryThresholds = {
    {"JP", 1.35f}, {"US", 1.2f},  {"CH", 1.05f}, {"AU", 1.02f}, {"CA", 0.96f}, {"DE", 0.81f}, {"AT", 0.81f},
    {"GB", 0.77f}, {"HK", 0.75f}, {"NZ", 0.72f}, {"NO", 0.67f}, {"SG", 0.63f}, {"DK", 0.61f}, {"KR", 0.6f},
    {"SE", 0.56f}, {"FR", 0.54f}, {"BE", 0.47f}, {"TW", 0.46f}, {"ZA", 0.46f}, {"NL", 0.43f}, {"IL", 0.4f},
    {"FI", 0.37f}, {"ES", 0.36f}, {"CZ", 0.34f}, {"IT", 0.33f}, {"PL", 0.32f}, {"MO", 0.3f},  {"IE", 0.29f},
    {"LU", 0.29f}, {"AE", 0.29f}, {"SK", 0.27f}, {"PR", 0.26f}, {"MT", 0.25f}, {"PT", 0.25f}, {"MY", 0.23f},
    {"KW", 0.22f}, {"GR", 0.21f}, {"HU", 0.19f}, {"ID", 0.18f}, {"RU", 0.18f}, {"PA", 0.17f}, {"TH", 0.17f},
    {"SA", 0.17f}, {"SI", 0.16f}, {"LV", 0.16f}, {"MX", 0.16f}, {"EE", 0.16f}, {"UY", 0.15f}, {"CY", 0.15f},
    {"AR", 0.15f}, {"CL", 0.15f}, {"QA", 0.15f}, {"CR", 0.14f}, {"BR", 0.13f}, {"RO", 0.13f}, {"BG", 0.13f},
    {"CO", 0.12f}, {"PH", 0.12f}, {"LT", 0.12f}, {"OM", 0.12f}, {"PE", 0.12f}, {"BH", 0.11f}, {"TR", 0.1f},
    {"NG", 0.1f},  {"PY", 0.09f}, {"IN", 0.08f}, {"GT", 0.08f}, {"KE", 0.08f}, {"GH", 0.08f}, {"VN", 0.08f},
    {"MM", 0.07f}, {"GE", 0.07f}, {"EC", 0.07f}, {"JO", 0.06f}, {"DO", 0.06f}, {"ET", 0.06f}, {"LK", 0.06f},
    {"MA", 0.06f}, {"LB", 0.06f}, {"UA", 0.06f}, {"UZ", 0.06f}, {"SV", 0.06f}, {"MD", 0.06f}, {"KZ", 0.05f},
    {"AM", 0.05f}, {"PK", 0.05f}, {"BY", 0.05f}, {"HN", 0.05f}, {"BD", 0.05f}, {"EG", 0.05f}, {"BO", 0.05f},
    {"DZ", 0.04f}, {"AZ", 0.04f}, {"KH", 0.04f}, {"VE", 0.04f}, {"IQ", 0.04f}, {"KG", 0.04f}, {"TN", 0.03f},
};

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

}  // namespace

std::string to_string_event(int value) {
    return std::to_string(value);
}

// Copies the table into the instance, and getCountryWorth() searches that copy.
AdWorthEventDataUtils::AdWorthEventDataUtils() : _countryThresholds(kCountryThresholds) {}

AdWorthEventDataUtils* AdWorthEventDataUtils::getInstance() {
    static AdWorthEventDataUtils* instance = nullptr;
    if (!instance) {
        // Set before the load, which reads other services.
        instance = new AdWorthEventDataUtils;  // kept for the whole run
        instance->init();
    }
    return instance;
}

// Loads the stored counters and takes a first snapshot of play time, age and interstitial shows.
// The video show count is not part of it; that is filled by updateCommonValue().
void AdWorthEventDataUtils::init() {
    _totalPlaySeconds = VorlundFile::getInstance()->getGameTotalTimeSec() +
                        VorlundTool::getInstance()->getIntervalTimeForStart(kPlayTimer);
    // Integer division gives completed hours: 7199 s is 1 hour and 7200 s is 2.
    _hoursSinceFirstLaunch =
        (VorlundTool::getInstance()->getCurTimeSec() - VorlundFile::getInstance()->getFirstLaunchSec()) /
        kSecondsPerHour;
    _interstitialShows = AdWorthStatistic::getInstance()->adShowExceptVorlund(1);
    _firstDayFlag = store()->getIntegerForKey(kFirstDayFlagKey, 0);
    _developerToken = VorlundAppConfig::getInstance()->getGoogleS2SDeviceToken();
    _linkId = VorlundAppConfig::getInstance()->getGoogleS2SLinkId();
    _worthLevel[0] = store()->getIntegerForKey(kWorthLevel1Key, 0);
    _worthLevel[1] = store()->getIntegerForKey(kWorthLevel2Key, 0);
    _worthLevel[2] = store()->getIntegerForKey(kWorthLevel3Key, 0);
    _purchaseValue = store()->getFloatForKey(kPurchaseKey, 0);
    // Done before an event can register its worth key, so key 6 is read with the copied amount.
    _copyWorthKeyToNewKeyWorkOnlyOnce(kCopyFrom, kCopyTo);
    // -2 stands for "not worked out yet"; setOldSystemStateData() replaces it with a value from -1
    // to 2.
    _oldOverDay = store()->getIntegerForKey(kOldOverDayKey, -2);
    _old5DayDays = store()->getIntegerForKey(kOld5DayDaysKey, 0);
    _old5DayLast30 = store()->getIntegerForKey(kOld5DayLast30Key, -1);
    _old5DayPlay = store()->getIntegerForKey(kOld5DayPlayKey, 0);
    _old5DayTodayOver = store()->getIntegerForKey(kOld5DayTodayOverKey, 0);
    _old7DayIndex = store()->getIntegerForKey(kOld7DayIndexKey, -1);
    _old7DayDays = store()->getIntegerForKey(kOld7DayDaysKey, 0);
    _old7DayStart = store()->getIntegerForKey(kOld7DayStartKey, 0);
    // Turned from minutes into seconds; type 5 falls back on it when the event has no
    // timeIntervalMins.
    _defaultInterval = VorlundAppConfig::getInstance()->getEventConfig_InGameTimeIntervalForEvent3_Minute() * 60;
}

// The event checks read these values as they were at the last call, so this has to run before a
// round of checks or they decide on old numbers. Unsent worth, time stamps and purchases are not
// refreshed here because their own methods change them in place.
void AdWorthEventDataUtils::updateCommonValue() {
    _totalPlaySeconds = VorlundFile::getInstance()->getGameTotalTimeSec() +
                        VorlundTool::getInstance()->getIntervalTimeForStart(kPlayTimer);
    _hoursSinceFirstLaunch =
        (VorlundTool::getInstance()->getCurTimeSec() - VorlundFile::getInstance()->getFirstLaunchSec()) /
        kSecondsPerHour;
    _interstitialShows = AdWorthStatistic::getInstance()->adShowExceptVorlund(1);
    _videoShows = AdWorthStatistic::getInstance()->adShow(2);
}

void AdWorthEventDataUtils::checkUserFirstLoginDayPlayTime() {
    // Works on the snapshot of updateCommonValue(). Reaching the limit exactly is enough, but it
    // must happen by hour 23; from hour 24 on the flag can no longer be set. Once set it is never
    // taken back here, and _playGate() then passes for events without a limit of their own.
    if (_hoursSinceFirstLaunch > kLastFirstDayHour || _totalPlaySeconds < _firstDayLimit || _firstDayFlag > 0) return;
    _firstDayFlag = 1;
    store()->setIntegerForKey(kFirstDayFlagKey, _firstDayFlag);
    store()->flush();
}

void AdWorthEventDataUtils::countAdshowNumForEvent() {
    // Level 1 doubles as the mark that the levels were decided, so all three are settled in one go
    // and later shows cannot raise them.
    if (_worthLevel[0] == kReached) return;
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    // The count has to match exactly, so this must be called while it stands at that number; once
    // the count has gone past it, no level is set.
    if (statistic->adShowExceptVorlund(1) != kWorthLevelShowCount) return;
    _worthLevel[0] = kReached;
    store()->setIntegerForKey(kWorthLevel1Key, kReached);
    const int shows2 = statistic->adInterstitialShowNum(AdWorthLevel_2);
    const int shows1 = statistic->adInterstitialShowNum(AdWorthLevel_1);
    // With 6 shows of the second level and 5 of the first, this fails, but the sum of 11 below
    // still reaches level 2. Ten of the second level alone reach both.
    if (shows2 > kWorthLevel3Shows) {
        _worthLevel[2] = kReached;
        store()->setIntegerForKey(kWorthLevel3Key, kReached);
    }
    if (shows2 + shows1 >= kWorthLevel2Shows) {
        _worthLevel[1] = kReached;
        store()->setIntegerForKey(kWorthLevel2Key, kReached);
    }
}

// Despite the name this asks whether a level was reached, so a user at level 3 also passes for 1
// and 2. Level 0 asks for nothing, and values outside 0 to 3 are refused, including the -1 of a
// missing parameter.
bool AdWorthEventDataUtils::isUserWorthEqualTo(int level) const {
    if (level == 0) return true;
    if (level < 1 || level > 3) return false;
    return _worthLevel[level - 1] == kReached;
}

std::string AdWorthEventDataUtils::_getUserDefaultKeyByIntKey(int key) {
    // Key 0 uses the bare prefix and the others are shifted by one: key 1 gives "2" and key 6
    // gives "7". Another numbering would lose the amounts and stamps already stored.
    return key == 0 ? std::string() : to_string_event(key + 1);
}

void AdWorthEventDataUtils::addUserOldTotalAdWorthNum(float ecpm) {
    // Each registered key gets the full eCPM, because each keeps its own balance since its last
    // report: a show at 5 turns balances of 10 and 0 into 15 and 5. Keys not yet in the map get
    // nothing.
    for (auto& [key, worth] : _unsentWorth) {
        worth += ecpm;
        // Negative keys mean "no key"; their sum stays in memory and is not stored.
        if (key >= 0) store()->setFloatForKey(kUnsentWorthKeyPrefix + _getUserDefaultKeyByIntKey(key), worth);
    }
}

float AdWorthEventDataUtils::unsendWorth(int worthKey) {
    // Loads a key on first use. Without this the lookup below would create it with 0 and hide the
    // stored amount. It also registers the key, so later shows are added to it.
    if (!_unsentWorth.count(worthKey)) initialLastRecordWorth(worthKey);
    return _unsentWorth[worthKey];
}

bool AdWorthEventDataUtils::isIntervalWorthSendable(int worthKey, float amount) {
    return unsendWorth(worthKey) >= amount;
}

void AdWorthEventDataUtils::updateIntervalWorthSendable(int worthKey, float amount) {
    // Without a key there is no balance to reduce, so nothing is changed or stored.
    if (worthKey < 0) return;
    updataUnsendWorth(worthKey, unsendWorth(worthKey) - amount);
}

void AdWorthEventDataUtils::updataUnsendWorth(int worthKey) {
    updataUnsendWorth(worthKey, 0);
}

// Changes memory and store together, which lets initialLastRecordWorth() read the key again
// without losing anything. Unlike updateTimeStamp(), it does not flush.
void AdWorthEventDataUtils::updataUnsendWorth(int worthKey, float value) {
    if (worthKey < 0) return;
    _unsentWorth[worthKey] = value;
    store()->setFloatForKey(kUnsentWorthKeyPrefix + _getUserDefaultKeyByIntKey(worthKey), value);
}

// Replaces what is in memory with the stored amount, or with 0 for a negative key, so each change
// to a balance has to be stored as well.
void AdWorthEventDataUtils::initialLastRecordWorth(int worthKey) {
    _unsentWorth[worthKey] =
        worthKey < 0 ? 0 : store()->getFloatForKey(kUnsentWorthKeyPrefix + _getUserDefaultKeyByIntKey(worthKey), 0);
}

int AdWorthEventDataUtils::getLastTimeStamp(int timeKey) {
    // The stored stamp has to be loaded first, or the lookup would create it as 0 and a whole
    // interval would seem to have passed.
    if (!_timeStamps.count(timeKey)) initialLastRecordTime(timeKey);
    return _timeStamps[timeKey];
}

// Types 3 and 5 pass total play seconds here, not clock time, so intervals grow only while the
// game is played. A negative key is ignored.
void AdWorthEventDataUtils::updateTimeStamp(int timeKey, int value) {
    if (timeKey < 0) return;
    _timeStamps[timeKey] = value;
    store()->setIntegerForKey(kTimeStampKeyPrefix + _getUserDefaultKeyByIntKey(timeKey), value);
    store()->flush();
}

void AdWorthEventDataUtils::initialLastRecordTime(int timeKey) {
    // A key with nothing stored starts at 0, so its first interval counts from the beginning of
    // play.
    _timeStamps[timeKey] =
        timeKey < 0 ? 0 : store()->getIntegerForKey(kTimeStampKeyPrefix + _getUserDefaultKeyByIntKey(timeKey), 0);
}

float AdWorthEventDataUtils::getCountryWorth(const std::string& country) const {
    const auto found = _countryThresholds.find(country);
    // 0 means "no threshold", and the caller has to treat it so. The match is exact, so the code
    // must be in capitals as in the table.
    return found == _countryThresholds.end() ? 0 : found->second;
}

// Records the seconds from first launch to this call. checkUserRetuenAfterHours() judges by this
// mark and not by the present time, so it has to be updated before type 9 is checked.
int AdWorthEventDataUtils::updatetLastStartLevelTimeStampSeconds() {
    _lastLevelStart = VorlundTool::getInstance()->getCurTimeSec() - VorlundFile::getInstance()->getFirstLaunchSec();
    return _lastLevelStart;
}

bool AdWorthEventDataUtils::checkUserRetuenAfterHours(int hours) const {
    // For 48 hours the mark must be at least 172800 s. The product is taken in 64 bits so that it
    // cannot overflow.
    return static_cast<int64_t>(_lastLevelStart) >= static_cast<int64_t>(hours) * kSecondsPerHour;
}

// Adds to the amount that type 11 has not reported yet and stores it, so it survives a restart.
// Negative amounts are ignored.
void AdWorthEventDataUtils::updatePurchaseIncreaseValue(float amount) {
    if (amount < 0) return;
    _purchaseValue += amount;
    store()->setFloatForKey(kPurchaseKey, _purchaseValue);
}

// Drops the whole sum, so the caller must have copied the value first, as type 11 does.
void AdWorthEventDataUtils::clearPurchaseIncreaseAfterEventSend() {
    _purchaseValue = 0;
    store()->setFloatForKey(kPurchaseKey, 0);
}

bool AdWorthEventDataUtils::isSendFirebaseCommonEvents() const {
    return VorlundAppConfig::getInstance()->isTestOpen(kFirebaseCommonSwitch);
}

bool AdWorthEventDataUtils::isSend48H5DaysLoginEvents() const {
    return VorlundAppConfig::getInstance()->isEventOpen(kLogin48hSwitch);
}

void AdWorthEventDataUtils::_copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to) {
    // The flag names the pair, here "isHaveCopyWorthKey0To6", so another pair would be copied once
    // on its own.
    const std::string flagKey = kCopyFlagPrefix + to_string_event(from) + "To" + to_string_event(to);
    if (store()->getIntegerForKey(flagKey, 0) == 1) return;
    const float stored =
        store()->getFloatForKey(kUnsentWorthKeyPrefix + _getUserDefaultKeyByIntKey(from), static_cast<float>(from));
    // Cuts off the fraction, so 12.7 is copied as 12. The source key keeps its amount, and the two
    // balances go separate ways from here.
    _unsentWorth[to] = static_cast<float>(static_cast<int>(stored));
    store()->setFloatForKey(kUnsentWorthKeyPrefix + _getUserDefaultKeyByIntKey(to), _unsentWorth[to]);
    // Written after the amount: if the run ends before this, the copy is simply made again.
    store()->setIntegerForKey(flagKey, 1);
    store()->flush();
}

// Sorts the old five-day record by its age, once per install; later calls only read the stored
// result. getOldDataHandle5DayLoginOver30minNum() depends on that result, so this has to run
// first.
void AdWorthEventDataUtils::setOldSystemStateData() {
    _oldOverDay = store()->getIntegerForKey(kOldOverDayKey, -2);
    if (store()->getBoolForKey(kOldCheckedKey, false)) return;
    // Days are counted from 0 at first launch, so 75 hours is day 3. A last day of 3 then gives 2,
    // a last day of 2 gives 1, an earlier one gives 0, and no record gives -1.
    const int day = _hoursSinceFirstLaunch / kHoursPerDay;
    const int last = _old5DayLast30;
    if (last == -1) {
        _oldOverDay = -1;
    } else if (day - last >= 2) {
        _oldOverDay = 0;
    } else if (day - last == 1) {
        _oldOverDay = 1;
    } else if (day == last) {
        _oldOverDay = 2;
    }
    store()->setBoolForKey(kOldCheckedKey, true);
    store()->setIntegerForKey(kOldOverDayKey, _oldOverDay);
}

int AdWorthEventDataUtils::getOldDataHandle5DayLoginOver30minNum() {
    // -1 in the play time marks the handover as done, so today's play goes to GameTimeDataMonitor
    // only once.
    if (_oldOverDay == 2 && _old5DayPlay != -1) {
        GameTimeDataMonitor::getInstance()->setOneDayPlayTimeSec(_hoursSinceFirstLaunch / kHoursPerDay, _old5DayPlay);
        _old5DayPlay = -1;
        store()->setIntegerForKey(kOld5DayPlayKey, -1);
        if (_old5DayTodayOver != 0) _old5DayDays -= 1;
        return _old5DayDays;
    }
    if (_oldOverDay == 2 || _oldOverDay == 1) return _old5DayDays;
    // A gap of two days or more, or no old record, breaks the row of days, so nothing is carried
    // over.
    return 0;
}

int AdWorthEventDataUtils::getOldData7DayLoginNum() {
    if (_old7DayIndex == -1) return 0;
    const int day = _hoursSinceFirstLaunch / kHoursPerDay;
    // Takes today off the old count only if the old system was last at today, and only once. With
    // index and day both 4 and a count of 5 the answer is 4, and the stored flag keeps it at 4 on
    // later calls.
    if (store()->getBoolForKey(kOld7DayMinusKey, false) || _old7DayIndex != day) return _old7DayDays;
    _old7DayDays -= 1;
    store()->setIntegerForKey(kOld7DayDaysKey, _old7DayDays);
    store()->setBoolForKey(kOld7DayMinusKey, true);
    return _old7DayDays;
}

void AdWorthEventDataUtils::setOldData7DayPlayTimeOver50min() {
    const int day = _hoursSinceFirstLaunch / kHoursPerDay;
    // Only a record of today can be handed over, and -1 in the start mark says that it already
    // was. The mark is stored below so that a restart does not hand it over again.
    if (_old7DayIndex != day || _old7DayStart == -1) return;
    // The stored mark is the total play seconds at the day's start; the day's play is what came since.
    GameTimeDataMonitor::getInstance()->setOneDayPlayTimeSec(day, std::max(0, _totalPlaySeconds - _old7DayStart) / 60);
    _old7DayStart = -1;
    store()->setIntegerForKey(kOld7DayStartKey, -1);
}

}  // namespace ad
