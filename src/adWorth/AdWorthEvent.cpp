/// One value event: reads its parameters and targets, decides whether it is due against the counters, and
/// reports it.
#include "adWorth/AdWorthEvent.h"

#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthEventUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/KelGoogleAnalytics.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"
#include "userStats/GTUser.h"
#include "userStats/GameTimeDataMonitor.h"

namespace ad {

std::set<int> AdWorthEvent::_checkTimeKeyIsExist;
std::set<int> AdWorthEvent::_checkWorthKeyIsExist;
// Filled by _init() from the send parameters and shared by all events;
// _checkIsCanSendCustomEvent() answers from this set and the Firebase one.
std::set<int> AdWorthEvent::_FacebookEvents;
std::set<int> AdWorthEvent::_FirebaseEvents;

namespace {

constexpr int kSecondsPerMinute = 60;
// An eCPM is the price of a thousand shows, so a sum of eCPMs divided by 1000 is money: shows at
// 400, 500 and 300 add up to 1200, which is 1.2.
constexpr float kMoneyPerWorth = 1000.0f;
// Type 5 divides by this for the Firebase value as well as for the Facebook one.
constexpr float kFacebookWorthDivisor = 10.0f;
// Conversion types known only by the hashes of their names in the configuration.
constexpr uint64_t kFirstOpenTypeHash = 0xd2eb6f6cdd427a7fULL;
constexpr uint64_t kCustomTypeHash = 0x27777d110364eacaULL;

const pz::Json& member(const std::map<std::string, pz::Json>& parameters, const char* name) {
    static const pz::Json kNull;
    const auto found = parameters.find(name);
    return found == parameters.end() ? kNull : found->second;
}

int nowSeconds() {
    return VorlundTool::getInstance()->getCurTimeSec();
}

}  // namespace

// Only parameters that are present overwrite the defaults, so -1 or an empty string keeps meaning
// "no such target" for the checks and for sendMsgToPlatform().
needSendPlatform needSendPlatform::fromParameters(const std::map<std::string, pz::Json>& parameters) {
    needSendPlatform targets;
    if (parameters.count("sendGoogle")) targets.googleType = member(parameters, "sendGoogle").string_value();
    if (parameters.count("sendFacebook")) targets.facebookIndex = member(parameters, "sendFacebook").int_value();
    if (parameters.count("sendFirebase")) targets.firebaseType = member(parameters, "sendFirebase").int_value();
    if (parameters.count("sendCostom")) targets.customName = member(parameters, "sendCostom").string_value();
    if (parameters.count("sendGoogleValue"))
        targets.purchaseValue = static_cast<float>(member(parameters, "sendGoogleValue").number_value());
    // Writes the same field as sendGoogleValue, so sendPurchase wins when both are configured.
    if (parameters.count("sendPurchase"))
        targets.purchaseValue = static_cast<float>(member(parameters, "sendPurchase").number_value());
    if (parameters.count("sendFirebaseValue"))
        targets.firebaseValue = static_cast<float>(member(parameters, "sendFirebaseValue").number_value());
    return targets;
}

// The event is handed out autoreleased; a caller that keeps it must retain it.
AdWorthEvent* AdWorthEvent::create(const Parameters& parameters, const std::string& eventType) {
    auto* event = new AdWorthEvent;
    event->_init(parameters, eventType);
    return static_cast<AdWorthEvent*>(event->autorelease());
}

// Events that already exist are not changed and can still be checked and sent. Until new events
// are created, _checkIsCanSendCustomEvent() answers false for each index.
void AdWorthEvent::resetRegistry() {
    _checkTimeKeyIsExist.clear();
    _checkWorthKeyIsExist.clear();
    _FacebookEvents.clear();
    _FirebaseEvents.clear();
}

// The counters singleton has to be fetched before the keys are registered below. Its first use
// also runs the one-time copy between worth keys, so the amounts read here already include it.
void AdWorthEvent::_init(const Parameters& parameters, const std::string& eventType) {
    _parameters = parameters;
    _eventType = eventType;
    _counters = AdWorthEventDataUtils::getInstance();
    _targets = needSendPlatform::fromParameters(parameters);
    if (_has("timeKey")) _timeKey = _int("timeKey");
    if (_has("worthKey")) _worthKey = _int("worthKey");
    if (_timeKey != -1) {
        _counters->initialLastRecordTime(_timeKey);
        _checkTimeKeyIsExist.insert(_timeKey);
    }
    if (_worthKey != -1) {
        // Needed for more than loading: addUserOldTotalAdWorthNum() adds a show only to keys
        // already in the map, so an unregistered key would collect nothing. Events with the same
        // worth key share one balance, and a report by one lowers it for the others.
        _counters->initialLastRecordWorth(_worthKey);
        _checkWorthKeyIsExist.insert(_worthKey);
    }
    if (_has("sendFacebook")) _FacebookEvents.insert(_targets.facebookIndex);
    if (_has("sendFirebase")) _FirebaseEvents.insert(_targets.firebaseType);
    if (_has("isSendWithGameStart")) _sendWithGameStart = _bool("isSendWithGameStart");
    if (_has("minContinuousSendingInterval")) _minSendInterval = _int("minContinuousSendingInterval");
}

bool AdWorthEvent::_has(const char* name) const {
    return _parameters.count(name) != 0;
}

// A missing number reads -1, and the checks rely on it. A missing showInterstitialAd is met by 0
// shows, while a missing userLevel is refused by isUserWorthEqualTo(), so type 1 then stays
// closed.
int AdWorthEvent::_int(const char* name) const {
    return _has(name) ? member(_parameters, name).int_value() : -1;
}

float AdWorthEvent::_float(const char* name) const {
    return _has(name) ? static_cast<float>(member(_parameters, name).number_value()) : -1.0f;
}

bool AdWorthEvent::_bool(const char* name) const {
    return _has(name) && member(_parameters, name).bool_value();
}

std::string AdWorthEvent::_text(const char* name) const {
    return _has(name) ? member(_parameters, name).string_value() : std::string();
}

void AdWorthEvent::_setEventNameAndEventValue() {
    _eventName = _text("eventName");
    // The stored state is read once, while still unloaded; later calls use the value in memory. An
    // event with nothing stored starts as open.
    if (_state == EVENT_STATE_UNLOADED) _state = engine::UserDefault::getInstance()->getIntegerForKey(_eventName, 0);
}

void AdWorthEvent::updateEventStatus(int state) {
    // The name is filled in by _setEventNameAndEventValue(), so a call made before the first
    // one-time check changes nothing.
    if (_eventName.empty()) return;
    _state = state;
    engine::UserDefault::getInstance()->setIntegerForKey(_eventName, state);
    // Flushed at once so that a one-time event is not reported again if the run ends soon after.
    engine::UserDefault::getInstance()->flush();
}

// Shared tests -----------------------------------------------------------------------------------------------

bool AdWorthEvent::_playGate() const {
    // Passes on enough first-day play or on total play strictly above playTimeMins. With 30
    // configured, 1800 s fails and 1801 s passes; a missing value gives -60 s, which a total of 0
    // already exceeds. The product is taken in 64 bits so that large settings cannot overflow.
    return isFirstDayPlayTimeOverLimitMins() || static_cast<int64_t>(_counters->totalPlaySeconds()) >
                                                    static_cast<int64_t>(_int("playTimeMins")) * kSecondsPerMinute;
}

bool AdWorthEvent::isFirstDayPlayTimeOverLimitMins() const {
    // Without a limit of its own, the event relies on the stored flag that
    // checkUserFirstLoginDayPlayTime() sets.
    if (!_has("timeLimitMins")) return _counters->firstDayFlag() > 0;
    const int limit = _int("timeLimitMins");
    // The flag proves at least firstDayLimit() seconds of play on the first day, so it also
    // answers for smaller limits. If that were 1800 s, a limit of 20 minutes would pass here,
    // while 45 would go on to the recorded play time of day 0.
    if (limit <= _counters->firstDayLimit() / kSecondsPerMinute && _counters->firstDayFlag() > 0) return true;
    return GameTimeDataMonitor::getInstance()->getPlayTimeInDaySec(0) / kSecondsPerMinute >= limit;
}

bool AdWorthEvent::isInterAdOrPurchaseOK() const {
    if (_int("showInterstitialAd") <= _counters->interstitialShows()) return true;
    // The presence test is essential: a missing purchaseSum would read -1, and a user who paid
    // nothing would pass.
    return _has("purchaseSum") && _float("purchaseSum") <= gtuser2::GTUser::getInstance()->getUserTotalPaySum();
}

// Has to come first in the one-time checks, because it also loads the name under which
// updateEventStatus() later stores the done state.
bool AdWorthEvent::_isOneTimeOpen() {
    _setEventNameAndEventValue();
    return _state != EVENT_STATE_DONE;
}

// Due test ---------------------------------------------------------------------------------------------------

bool AdWorthEvent::checkEventSend() {
    // Tested before the type checks because a check that succeeds marks the event done or moves
    // its counters. _lastSend starts at -1 and is kept in memory only, so the interval does not
    // carry over a restart. The 64-bit cast guards the subtraction.
    if (static_cast<int64_t>(nowSeconds()) - _lastSend < _minSendInterval) return false;
    switch (hash_(_eventType.c_str())) {
        case hash_("eventType1"): return _checkType1();
        case hash_("eventType2"): return _checkType2();
        case hash_("eventType3"): return _checkType3();
        case hash_("eventType4"): return _checkType4();
        case hash_("eventType5"): return _checkType5();
        case hash_("eventType6"): return _checkType6();
        case hash_("eventType7"): return _checkType7();
        case hash_("eventType8"): return _checkType8();
        case hash_("eventType9"): return _checkType9();
        case hash_("eventType10"): return _checkType10();
        case hash_("eventType11"): return _checkType11();
        default: return false;
    }
}

bool AdWorthEvent::_checkType1() {
    if (!_isOneTimeOpen() || !_playGate() || !isInterAdOrPurchaseOK()) return false;
    if (!_counters->isUserWorthEqualTo(_int("userLevel"))) return false;
    // Marked done here and not when reporting, so a caller that gets true must go on to
    // sendMsgToPlatform() or the report is lost for good. The other one-time types work the same
    // way.
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType2() {
    if (!_isOneTimeOpen()) return false;
    // Compares total play time directly, so the first-day shortcut of _playGate() does not apply
    // to this type.
    if (static_cast<int64_t>(_counters->totalPlaySeconds()) <=
        static_cast<int64_t>(_int("playTimeMins")) * kSecondsPerMinute)
        return false;
    if (!isInterAdOrPurchaseOK()) return false;
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType3() {
    const int64_t interval = static_cast<int64_t>(_int("timeIntervalMins")) * kSecondsPerMinute;
    const int stamp = _counters->getLastTimeStamp(_timeKey);
    if (_counters->totalPlaySeconds() - static_cast<int64_t>(stamp) < interval) return false;
    if (_has("timeLimitHour") && _counters->hoursSinceFirstLaunch() >= _int("timeLimitHour")) return false;
    // The stamp moves by one interval and not to the present, so missed intervals are caught up,
    // one per successful check. With an interval of 600 s, a stamp of 0 and 1300 s played, it goes
    // to 600, the next check finds 700 s and moves it to 1200, and then 100 s is too little.
    _counters->updateTimeStamp(_timeKey, static_cast<int>(stamp + interval));
    return true;
}

bool AdWorthEvent::_checkType4() {
    // In the unit of the eCPM sum, unlike type 6, which takes worthInterval in money.
    const float step = _float("worthInterval");
    if (!_counters->isIntervalWorthSendable(_worthKey, step)) return false;
    if (_has("timeLimitHour") && _counters->hoursSinceFirstLaunch() >= _int("timeLimitHour")) return false;
    // Takes off one step and keeps the rest: 250 with a step of 100 leaves 150, so the event is
    // due again at the next check. The time limit is tested first so that an expired event spends
    // nothing.
    _counters->updateIntervalWorthSendable(_worthKey, step);
    if (_targets.firebaseType != -1) _targets.firebaseValue = step / kMoneyPerWorth;
    return true;
}

// Needs both an elapsed interval and some unsent worth. The tests all come before the first
// change, so a refusal leaves the stamp and the worth as they were and the event stays due.
bool AdWorthEvent::_checkType5() {
    const int64_t interval = _has("timeIntervalMins")
                                 ? static_cast<int64_t>(_int("timeIntervalMins")) * kSecondsPerMinute
                                 : _counters->defaultInterval();
    if (_counters->totalPlaySeconds() - static_cast<int64_t>(_counters->getLastTimeStamp(_timeKey)) < interval)
        return false;
    if (!(_counters->unsendWorth(_worthKey) > 0)) return false;
    // The play and ad conditions count only when both parameters are configured; with just one of
    // them, neither is tested.
    if (_has("showInterstitialAd") && _has("playTimeMins") && (!_playGate() || !isInterAdOrPurchaseOK())) return false;
    // Set to the present total, so that intervals missed in the meantime are not made up, in
    // contrast to type 3.
    _counters->updateTimeStamp(_timeKey, _counters->totalPlaySeconds());
    const float worth = _counters->unsendWorth(_worthKey);
    // Follows the reading of worth, which it resets. With 40 reported as 4 and 10 more earned, the
    // next report is 1; with isNeedWorthRetain the balance stays and the next report is 5.
    if (!_bool("isNeedWorthRetain")) _counters->updataUnsendWorth(_worthKey);
    if (_targets.facebookIndex != -1) _targets.eventValue = worth / kFacebookWorthDivisor;
    if (_targets.firebaseType != -1) _targets.firebaseValue = worth / kFacebookWorthDivisor;
    return true;
}

bool AdWorthEvent::_checkType6() {
    const float worth = _counters->unsendWorth(_worthKey);
    // worthInterval is money: 0.5 asks for an eCPM sum of 500. A balance of 620 is then reported
    // as 0.62 and cleared whole, so the 120 above the threshold is not carried over as in type 4.
    if (!(worth >= _float("worthInterval") * kMoneyPerWorth)) return false;
    if (_targets.firebaseType != -1) _targets.firebaseValue = worth / kMoneyPerWorth;
    _counters->updataUnsendWorth(_worthKey);
    return true;
}

bool AdWorthEvent::_checkType7() {
    if (!_isOneTimeOpen() || !_playGate()) return false;
    if (_counters->videoShows() < _int("showVideoAd")) return false;
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType8() {
    if (!_isOneTimeOpen()) return false;
    const std::string& country = AdWorthUtils::getInstance()->getCountry();
    // With no country yet the event stays open and is tried again at a later check.
    if (country.empty()) return false;
    const float threshold = _counters->getCountryWorth(country);
    // A country without an entry gives 0 and must stop here, since a total of 0 would otherwise
    // reach the threshold.
    if (!(threshold > 0)) return false;
    // Uses the total since install, which reports never reduce. For "US" at 1.2 the eCPM sum has
    // to reach about 1200.
    if (!(AdWorthDataUtils::getInstance()->getUserTotalAdWorth() / kMoneyPerWorth >= threshold)) return false;
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType9() {
    if (!_isOneTimeOpen() || !_playGate() || !isInterAdOrPurchaseOK()) return false;
    if (!_counters->checkUserRetuenAfterHours(_int("timeLimitHour"))) return false;
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType10() {
    if (!_isOneTimeOpen()) return false;
    const int days = _int("loginDay");
    int played = 0;
    for (int day = 0; day < days; ++day)
        played += gtuser2::GTUser::getInstance()->isOneDayUserLoginAndPlay(day) ? 1 : 0;
    // Each of the days 0 to loginDay - 1 has to count: with loginDay 3, days 0, 1 and 2 are asked
    // for, and two out of three is not enough.
    if (played < days || !_playGate() || !isInterAdOrPurchaseOK()) return false;
    updateEventStatus(EVENT_STATE_DONE);
    return true;
}

bool AdWorthEvent::_checkType11() {
    // Copied before the counter is cleared below. Purchases add up between checks, so 0.99 and
    // 1.99 go out as one report of 2.98.
    const float value = _counters->unsentPurchaseValue();
    if (!(value > 0)) return false;
    if (_targets.facebookIndex != -1) _targets.eventValue = value;
    // The switch here is a configured sendFirebaseValue of 0 or more, not the Firebase type as in
    // the other checks; the configured number itself is replaced.
    if (_targets.firebaseValue >= 0) _targets.firebaseValue = value;
    _counters->clearPurchaseIncreaseAfterEventSend();
    return true;
}

// Reporting --------------------------------------------------------------------------------------------------

int AdWorthEvent::_changeToS2SEventType(const std::string& name) {
    // Names are matched by hash alone, which lets two of them be known only by their hash. An
    // unknown name gives S2SEVENT_NONE, and sendMsgToPlatform() passes that on.
    switch (hash_(name.c_str())) {
        case hash_("IN_APP_PURCHASE"): return S2SEVENT_IN_APP_PURCHASE;
        case hash_("VIEW_ITEM_LIST"): return S2SEVENT_VIEW_ITEM_LIST;
        case hash_("VIEW_ITEM"): return S2SEVENT_VIEW_ITEM;
        case hash_("ADD_TO_CART"): return S2SEVENT_ADD_TO_CART;
        case hash_("SESSION_START"): return S2SEVENT_SESSION_START;
        case hash_("VIEW_SEARCH_RESULTS"): return S2SEVENT_VIEW_SEARCH_RESULTS;
        case hash_("ECOMMERCE_PURCHASE"): return S2SEVENT_ECOMMERCE_PURCHASE;
        case kFirstOpenTypeHash: return S2SEVENT_FIRST_OPEN;
        case kCustomTypeHash: return S2SEVENT_CUSTOM;
        default: return S2SEVENT_NONE;
    }
}

// Does not test again whether the event is due. It sends the values that the last successful check
// left in _targets, so checkEventSend() has to come first.
void AdWorthEvent::sendMsgToPlatform() {
    _lastSend = nowSeconds();
    const std::string& token = _counters->developerToken();
    const std::string& link = _counters->linkId();
    if (!_targets.googleType.empty())
        SendGoogleEvent(token, link, nullptr, static_cast<S2SEVENT_TYPE>(_changeToS2SEventType(_targets.googleType)));
    if (_targets.facebookIndex >= 0)
        AdWorthEventUtils::getInstance()->addFacebookEvent(_targets.facebookIndex, _targets.eventValue);
    auto* analytics = kelAnalytics::KelGoogleAnalytics::getInstance();
    const auto kind = static_cast<kelAnalytics::ANA_LOG_EVENT_TYPE>(_targets.firebaseType);
    // One Firebase report at most: a positive value goes out as a purchase, and otherwise a
    // configured type goes out without parameters.
    if (_targets.firebaseValue > 0) {
        analytics->onKelAnalyticsEventPurchase(kind, _targets.firebaseValue);
    } else if (_targets.firebaseType >= 0) {
        analytics->onKelAnalyticsEventNoParam(kind);
    }
    if (!_targets.customName.empty()) SendCustomEvent(token, link, _targets.customName, nullptr);
    if (_targets.purchaseValue > 0) SendGoogleEventInAppPurchase(token, link, nullptr, _targets.purchaseValue);
}

// This and the sends below go out at once: they look at neither the due test nor the event's
// targets, and they leave _lastSend alone.
void AdWorthEvent::sendStandardEventToFacebook(int index, float value) {
    VorlundPlatform::getInstance()->UserAdWorthEventAllIn1(index, value);
}

void AdWorthEvent::sendStandardEventToFirebase(int type) {
    kelAnalytics::KelGoogleAnalytics::getInstance()->onKelAnalyticsEventNoParam(
        static_cast<kelAnalytics::ANA_LOG_EVENT_TYPE>(type));
}

void AdWorthEvent::sendStandardEventToFirebase(int type, float value) {
    kelAnalytics::KelGoogleAnalytics::getInstance()->onKelAnalyticsEventPurchase(
        static_cast<kelAnalytics::ANA_LOG_EVENT_TYPE>(type), value);
}

void AdWorthEvent::sendCustomEventToFacebook(const std::string& name, const Parameters& parameters) {
    VorlundPlatform::getInstance()->UserLogCustomerEvent(name, parameters);
}

void AdWorthEvent::sendCustomEventToFirebase(const std::string& name, const Parameters& parameters) {
    std::map<std::string, std::string> texts;
    // Strings are taken as they are because dump() would put JSON quotes around them; other values
    // become their JSON text, so the number 3 becomes "3".
    for (const auto& [key, value] : parameters)
        texts[key] = value.is_string() ? value.string_value() : value.dump();
    kelAnalytics::KelGoogleAnalytics::getInstance()->onKelANACustomEvent(name, texts);
}

bool AdWorthEvent::_checkIsCanSendCustomEvent(int index, const std::string& platform) {
    if (platform == "firebase") return _FirebaseEvents.count(index) != 0;
    if (platform == "facebook") return _FacebookEvents.count(index) != 0;
    return false;
}

}  // namespace ad
