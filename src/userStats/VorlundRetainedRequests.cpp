/// The retention requests: logins and seconds as the app comes and goes, the server-date request, the daily
/// report and the full record, the Java layer's custom events, and the platform bridge's entry points.
#include "adWorth/AdWorthUtils.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"
#include "userStats/AdWorthFigures.h"
#include "userStats/GTUser.h"
#include "userStats/ServerSendController.h"
#include "userStats/Thousandths.h"
#include "userStats/VorlundRetained.h"
#include "util/PzStr.h"

namespace {

constexpr int kSecondsPerDay = 86400;
/// A return within this many seconds of the last pause is no new login.
constexpr int kNewLoginSeconds = 120;
constexpr int kMaxStaySeconds = 86399;
constexpr int kServerDateRetries = 1;
constexpr int kServerDateDelay = 3;
constexpr int kDailyRetries = 1;
constexpr int kRetryDelay = 5;
/// Element of the full record that carries the device identifier.
constexpr size_t kDeviceIdElement = 20;
constexpr size_t kZeroElements = 11;

// The Java layer's custom events; the spellings must stay.
constexpr const char* kNetworkOnChange = "NetworkOnChange";
constexpr const char* kResetSendDay = "resetSendDay";
constexpr const char* kHandSendRequest = "handSendRequest";
constexpr const char* kResetAndSend = "resetSendDayAndhandSendRequest";

int64_t nowSeconds() {
    return engine::Clock::instance().nowSeconds();
}

bool accepted(const std::string& reply) {
    const pz::Json json = pz::Json::parse(reply);
    const pz::Json& status = json["status"];
    return status.is_number() && status.number_value() == 1;
}

std::string eventText(engine::EventCustom* event) {
    const std::string* text = event->payload<std::string>();
    return text != nullptr ? *text : std::string();
}

}  // namespace

void VorlundRetained::registerEvents() {
    if (_eventsRegistered) return;
    _eventsRegistered = true;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener(kNetworkOnChange, [this](engine::EventCustom* event) {
        if (string2Int(eventText(event)) == 1 && isIntervalSendDayFinished()) sendRequest(false);
    });
    dispatcher->addCustomEventListener(kResetSendDay, [this](engine::EventCustom*) { resetSendDay(); });
    dispatcher->addCustomEventListener(kHandSendRequest, [this](engine::EventCustom*) { handSendRequest(); });
    dispatcher->addCustomEventListener(kResetAndSend, [this](engine::EventCustom*) {
        resetSendDay();
        handSendRequest();
    });
}

// ---- Life cycle ----

void VorlundRetained::applicationOnResume() {
    if (isIntervalSendDayFinished()) {
        if (getServerLoginDate() != 0) {
            sendRequest(true);
        } else {
            saveTimeForServer();
        }
    }
    enterGame();
}

void VorlundRetained::applicationOnPause() {
    exitGame();
    if (isIntervalSendDayFinished()) sendRequest(true);
}

void VorlundRetained::enterGame() {
    const int64_t now = nowSeconds();
    _enterSec = now;
    const int day = static_cast<int>(now / kSecondsPerDay);
    if (_lastLoginDay == 0) setLastLoginDay(day);
    if (day != _lastLoginDay) sendEverydayRequest();
    if (now - _exitSec > kNewLoginSeconds) addLoginNumForDay(day);
}

void VorlundRetained::exitGame() {
    const int64_t now = nowSeconds();
    _exitSec = now;
    setLongForKey("ReturnExitGameSec", static_cast<int>(now));
    const int stay = static_cast<int>(_exitSec - _enterSec);
    if (stay >= 1 && stay <= kMaxStaySeconds) addUseSecForDay(static_cast<int>(now / kSecondsPerDay), stay);
}

void VorlundRetained::handSendRequest() {
    if (isIntervalSendDayFinished()) sendRequest(true);
}

// ---- Requests ----

void VorlundRetained::saveTimeForServer() {
    if (_serverDatePending) return;
    _serverDatePending = true;
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_RETENTION_TIME, "",
        [this](const std::string& reply) {
            const pz::Json json = pz::Json::parse(reply);
            const pz::Json& data = json["data"];
            putServerLoginDate(data.is_number() ? data.int_value() : 0);
            sendRequest(true);
            _serverDatePending = false;
        },
        kServerDateRetries, kServerDateDelay);
}

void VorlundRetained::sendEverydayRequest() {
    const int day = static_cast<int>(nowSeconds() / kSecondsPerDay);
    const int reported = _lastLoginDay;
    const int64_t serverDate = getServerLoginDate();
    if (serverDate == 0) return;
    const pz::Json::array items{
        day,
        static_cast<double>(serverDate + static_cast<int64_t>(kSecondsPerDay) * (reported - _clientLoginDay)),
        getUseSecForDay(reported),
        getLoginNumForDay(reported),
        _group,
    };
    const pz::Json payload(pz::Json::object{{"i", items}, {"p", VorlundPlatform::getInstance()->getPackageName()}});
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_RETENTION_DAILY, payload.dump() + "]&test=1",
        [this, day](const std::string& reply) {
            if (accepted(reply)) setLastLoginDay(day);
        },
        kDailyRetries, kRetryDelay);
}

void VorlundRetained::sendRequest(bool markDay) {
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED)) return;
    if (getServerLoginDate() == 0) {
        saveTimeForServer();
        return;
    }
    if (markDay) {
        createReturnArray();
    } else {
        freshReturnArray(getCurIntervalLoginDay());
    }
    const pz::Json::array items = makeRecordArray();
    const bool carriedDeviceId = !items[kDeviceIdElement].string_value().empty();
    const pz::Json payload(pz::Json::object{{"i", items}, {"p", VorlundPlatform::getInstance()->getPackageName()}});
    const std::string body = "act=304&data=[" + UrlEncodeHelper::url_encode(payload.dump()) + "]&test=1";
    VorlundNet::getInstance()->post(
        NET_ACT_RETENTION_RECORD, body,
        [this, markDay, carriedDeviceId](const std::string& reply) {
            onFullRecordReply(reply, markDay, carriedDeviceId);
        },
        _fullSendRetries, kRetryDelay);
}

void VorlundRetained::onFullRecordReply(const std::string& reply, bool markDay, bool carriedDeviceId) {
    if (!accepted(reply)) return;
    if (!isSendDeviceInfoFinished()) setSendDeviceInfoFinished();
    if (!isSendGoogleIdFinished() && carriedDeviceId) setSendGoogleIdFinished();
    if (markDay) setSendDay();
    ServerSendController::getInstance()->onSendSuccess(ServerSendController::SERVER_TYPE_RETAINED);
}

pz::Json::array VorlundRetained::makeRecordArray() {
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    VorlundFile* file = VorlundFile::getInstance();
    adsource::AdSourceUtils* source = adsource::AdSourceUtils::getInstance();
    gtuser2::GTUser* user = gtuser2::GTUser::getInstance();
    // The device facts go once; the device identifier until the server has it.
    const bool deviceInfoSent = isSendDeviceInfoFinished();
    const auto fact = [deviceInfoSent](const std::string& text) { return deviceInfoSent ? std::string() : text; };
    std::string country = platform->getCountryCode();
    if (country.empty()) country = platform->getDeviceCountryCode();

    pz::Json::array items;
    items.reserve(kRecordSize);
    items.emplace_back(getRandomUUID());
    items.emplace_back(static_cast<double>(getServerLoginDate()));
    for (const uint32_t word : _returnArray)
        items.emplace_back(static_cast<int32_t>(word));
    items.emplace_back(_firstVersionCode);
    items.emplace_back(platform->getAppVersion());
    items.emplace_back(fact(platform->getDeviceName()));
    items.emplace_back(fact(platform->getDeviceResolution()));
    items.emplace_back(fact(VorlundTool::getCurrentLanguageCode()));
    items.emplace_back(fact(country));
    items.emplace_back(fact(platform->getAndroidVersion()));
    items.emplace_back(source->getCurrentChannel());
    items.emplace_back(isSendGoogleIdFinished() ? std::string() : file->getDeviceId());
    items.emplace_back(source->getCurrentSubChannelFrom());
    items.emplace_back(source->getCurrentSubChannelCreative());
    items.emplace_back(source->getCurrentCountry());
    items.emplace_back(source->getCurrentPrice());
    items.emplace_back(ad::AdWorthUtils::getInstance()->getCountry());
    for (size_t i = 0; i < kZeroElements; ++i)
        items.emplace_back(0);
    for (const int figure : gtuser2::adWorthFigures())
        items.emplace_back(figure);
    items.emplace_back(user->getUserTotalUseCount());
    items.emplace_back(user->getUserTotalUseDays());
    items.emplace_back(f2i_1000(user->getUserTotalPaySum()));
    items.emplace_back(user->getUserTotalPayCount());
    items.emplace_back(user->getUserTotalCostGems());
    items.emplace_back(user->getUserTotalGotGems());
    items.emplace_back(file->gLSN());
    items.emplace_back(file->gLFN());
    items.emplace_back(file->gASSN());
    items.emplace_back(file->getTotalInterstitialAdClickNum());
    items.emplace_back(_deviceMemory);
    items.emplace_back(file->getGameTotalTimeSec());
    items.emplace_back(file->getMaxLevel());
    items.emplace_back(file->getTotalAdShowNum());
    items.emplace_back(_group);
    return items;
}

// ---- The platform bridge's entry points ----

void VorlundPlatform::setReturnIntSpareListForIndex(int index, int value) {
    VorlundRetained::getInstance()->setIntSpare(index, value);
}

void VorlundPlatform::handSendReturnRequest() {
    VorlundRetained::getInstance()->resetSendDay();
    VorlundRetained::getInstance()->handSendRequest();
}

void VorlundPlatform::setReturnLevelType(int type) {
    VorlundRetained::getInstance()->setLevelType(type);
}

void VorlundPlatform::resetReturnSendDay() {
    VorlundRetained::getInstance()->resetSendDay();
}
