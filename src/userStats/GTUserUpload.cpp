/// The user statistics upload: day selection, the payload, the throttle and the acknowledgement's bookkeeping.
#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/GameToolNet.h"
#include "sdk/Tool/VorlundTool.h"
#include "userStats/DeviceIdUtils.h"
#include "userStats/GTDayNumbers.h"
#include "userStats/GTUser.h"
#include "userStats/ServerSendController.h"
#include "userStats/Thousandths.h"
#include "userStats/VorlundRetained.h"
#include "util/PzStr.h"

namespace gtuser2 {

namespace {

constexpr int kPayloadVersion = 203;
/// From day index 1 on, an accepted upload holds the next one back this long.
constexpr int kAcknowledgedGap = 120;
/// After this many accepted uploads in a day, only today is sent.
constexpr int kFullSendsPerDay = 5;
/// A past day is sent until its submit count passes this.
constexpr int kMaxSubmitCount = 2;
constexpr int kUploadDelaySeconds = 5;

}  // namespace

// Saves first and uploads last, with several ways out between. Once the record exists, its changes
// are saved whatever the throttle or the statistics check decides, so a skipped upload only delays
// the report: the next call builds its payload from the same record.
void GTUser::_sendDataToServer() {
    if (!_user) return;
    // Play time is brought up to date before the save, so that the file and the payload both
    // contain it.
    _checkUserTimeAndCount();
    _saveToFile();
    if (!_loadCurrentDayIndex()) return;
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER)) return;

    // Totals for other readers.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("gtu2128919_r_1", getUserTotalUseCount());
    store->setIntegerForKey("gtu2128919_r_2", getUserTotalUseDays());
    // The sum passes through whole thousandths: 2.5 becomes 2500 and is stored as 2.5.
    store->setFloatForKey("gtu2128919_r_3", static_cast<float>(f2i_1000(getUserTotalPaySum()) / 1000.0));
    store->setIntegerForKey("gtu2128919_r_4", getUserTotalPayCount());
    store->setIntegerForKey("gtu2128919_r_5", getUserTotalCostGems());
    store->setIntegerForKey("gtu2128919_r_6", getUserTotalGotGems());

    adsource::AdSourceUtils::getInstance()->requestAllSource();
    VorlundRetained::getInstance()->resetSendDay();
    VorlundRetained::getInstance()->handSendRequest();

    // The stored totals and the requests above are made for every user who passes the throttle;
    // only the upload below is limited to statistics users.
    if (!_isGTStatisticsUser()) return;

    // Chosen once and handed to the callback too, so that the acknowledgement counts exactly the
    // days this request asked for.
    const std::vector<int> days = _takeSendDayIndex();
    GTDataUser& user = *_user;
    adsource::AdSourceUtils* source = adsource::AdSourceUtils::getInstance();
    const int now = getTime();
    // "tm" is in minutes with a fraction, so 90 seconds give 1.5. "ci1" and "ci2" come from the ad
    // worth data, whereas "ci3" to "ci5" are entries 2 to 4 of the record's custom ints.
    const pz::Json::object payload{
        {"days", _makeSendDaysData(days)},
        {"pps", user.getPropsString()},
        {"dcl", user.getCustomIntsString()},
        {"flt", user.firstLoginTime},
        {"llt", now},
        {"di", DeviceIdUtils::getDeviceId()},
        {"ruid", user.randomUUID},
        {"lg", user.language},
        {"cnt", ad::AdWorthUtils::getInstance()->getCountry()},
        {"lv", user.maxLevel},
        {"up", user.userGroup},
        {"pck", user.packageName},
        {"fst", user.firstAppVersion},
        {"lst", user.appVersion},
        {"device", user.deviceName},
        {"screen", user.screen},
        {"osVersion", user.osVersion},
        {"channel", source->getCurrentChannel()},
        {"sc", source->getCurrentSubChannelFrom()},
        {"md", user.currentDayIndex},
        {"tm", user.totalPlaySeconds / 60.0},
        {"tuc", user.totalUseCount},
        {"tas", user.totalAdShow},
        {"v", kPayloadVersion},
        {"tp", user.paySum},
        {"tpc", user.payCount},
        {"fpl", user.firstPayLevel},
        {"gc", user.gemCount},
        {"tcg", user.gemsCost},
        {"ci1", ad::AdWorthDataUtils::getInstance()->getUserTotalAdShow()},
        {"ci2", f2i_1000(ad::AdWorthDataUtils::getInstance()->getUserTotalAdWorth())},
        {"ci3", user.customInts[2]},
        {"ci4", user.customInts[3]},
        {"ci5", user.customInts[4]},
        {"dbg", user.dbg},
    };
    std::string text = pz::Json(payload).dump();

    // On day index 0 there is no gap. Later, with an acknowledgement at second 1000, an upload at
    // 1100 is dropped and one at 1120 may go.
    const bool recent = _dayIndex > 0 && now - _lastAcknowledgedSec < kAcknowledgedGap;
    if (text == _acknowledgedText || recent) {
        _pendingText.clear();
        return;
    }
    VorlundTool::Log("sending gt2 saved data : %s", text.c_str());
    _pendingText = std::move(text);
    GameToolNet* net = GameToolNet::getInstance();
    // The callback's reference keeps this object alive until the reply has been handled.
    const engine::RefPtr<GTUser> self(this);
    // Copied because _dayIndex can move on before the reply arrives; _addSubmitCount compares this
    // copy with the day it finds then.
    const int dayIndex = _dayIndex;
    net->sendHttp(
        NET_ACT_SAVED_RECORD, net->encrypt(_pendingText),
        [self, dayIndex, days](const std::string& reply) { self->onAcknowledged(reply, dayIndex, days); }, 0,
        kUploadDelaySeconds);
}

void GTUser::onAcknowledged(const std::string& reply, int dayIndex, const std::vector<int>& days) {
    VorlundTool::Log("GT2_Response: %s", reply.c_str());
    const pz::Json json = pz::Json::parse(reply);
    const pz::Json& status = json["status"];
    // A refusal leaves the submit counts, the acknowledged text and the gap's start as they were,
    // so it does not hold back the next upload.
    if (!status.is_number() || status.number_value() != 1) {
        _pendingText.clear();
        return;
    }
    // Has to run before _saveToFile, which then writes the raised submit counts along with the
    // record.
    _addSubmitCount(dayIndex, days);
    _acknowledgedText = _pendingText;
    _lastAcknowledgedSec = getTime();
    _saveToFile();
    ServerSendController::getInstance()->onSendSuccess(ServerSendController::SERVER_TYPE_GT_USER);
}

std::vector<int> GTUser::_takeSendDayIndex() const {
    // The comparison is strict: at a count of 5 the full list still goes out, and from 6 on only
    // today.
    if (_todaySendCount > kFullSendsPerDay) return {_dayIndex};
    std::vector<int> days;
    // The day index can grow past the submit count table, so the scan stops at the table's last
    // entry.
    const int last = std::min(_dayIndex, GTDataUser::kDayCount - 1);
    for (int i = 0; i <= last; ++i)
        if (_user->submitCounts[static_cast<size_t>(i)] <= kMaxSubmitCount) days.push_back(i);
    return days;
}

pz::Json GTUser::_makeSendDaysData(const std::vector<int>& days) const {
    pz::Json::object texts;
    for (const int index : days) {
        const GTDataDay* day = _user->day(index);
        // A chosen day without a record is left out. For days 0, 2 and 5 with no record for 2, the
        // object has only the keys "0" and "5".
        if (day == nullptr) continue;
        std::string text = day->toJsonString();
        if (text.size() >= 2) texts.emplace(std::to_string(index), std::move(text));
    }
    return pz::Json(std::move(texts));
}

void GTUser::_addSubmitCount(int dayIndex, const std::vector<int>& days) {
    // The day as it is now, not as the last lookup left it: midnight may have passed while the request flew.
    const int today = todayTo19000101() - localDayTo19000101(_user->firstLoginTime);
    // An upload answered on another day than it was built for changes no counts at all.
    if (today != dayIndex) return;
    // Only the day's first accepted upload raises the past days, so each gains at most one per
    // day. For days 0, 1 and 2 with today 2, the first acknowledgement raises 0 and 1, the second
    // none. A past day that reaches 3 is no longer chosen by _takeSendDayIndex.
    if (_todaySendCount == 0) {
        for (const int index : days)
            if (index != dayIndex && index >= 0 && index < GTDataUser::kDayCount)
                _user->submitCounts[static_cast<size_t>(index)] += 1;
    }
    // Raised after the test for the first upload, which would otherwise never see 0.
    _todaySendCount += 1;
    _saveTodaySendCount();
}

}  // namespace gtuser2
