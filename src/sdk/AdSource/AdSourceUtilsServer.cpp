/// The controller's requests to the maker's attribution server: the server-to-server attribution, the request
/// to ignore the server's own attribution once a better source holds, and the attribution snapshot upload.
#include <cstdlib>

#include "adWorth/UnityEventManager.h"
#include "analytics/KelGoogleAnalytics.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdSourceData.h"
#include "sdk/AdSource/AdSourceNetStates.h"
#include "sdk/AdSource/AdSourceParse.h"
#include "sdk/AdSource/AdSourcePlatformUtils.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/IDFATool.h"
#include "sdk/GameToolNet.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "util/Json.h"

namespace adsource {

namespace {

AdSourceData* data() {
    return AdSourceData::getInstance();
}

AdSourceNetStates* slots() {
    return AdSourceNetStates::getInstance();
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

constexpr int kRetries = 3;
constexpr int kRetryDelay = 5;

constexpr const char* kApiServer = "s2s";
/// The retention record's copy of the server's login date, in the Java layer's store.
constexpr const char* kServerDateKey = "ReturnServerLoginDate2";

// Shapes of the server's attribution reply.
constexpr size_t kFullReply = 9;
// The short reply is the full one without its positions 2 to 4. Full: channel, sub-channel from,
// creative, country, price, campaign id, game record id, game id, install time. Short: channel,
// sub-channel from, campaign id, game record id, game id, install time. From the campaign id on, a
// short index is therefore the full index minus 3, as with the install time at 8 and 5.
constexpr size_t kShortReply = 6;
constexpr size_t kSnapshotLength = 30;

/// "&data=[" JSON "]&test=1", the JSON as it is.
std::string plainPayload(const pz::Json& object) {
    return "&data=[" + object.dump() + "]&test=1";
}

/// The same with the JSON percent-encoded: it carries texts of referrers, deep links and servers, whose "&",
/// "#", spaces or line breaks would otherwise cut it or add parameters.
std::string encodedPayload(const pz::Json& object) {
    return "&data=[" + UrlEncodeHelper::url_encode(object.dump()) + "]&test=1";
}

/// Whether a reply is JSON whose "status" is the number 1.
bool accepted(const std::string& reply) {
    std::string error;
    const pz::Json json = pz::Json::parse(reply, error);
    // A "status" holding the text "1" is refused, as is a reply that does not parse. The three
    // reply handlers turn a refusal into the failed state of their slot.
    return error.empty() && json["status"].is_number() && json["status"].number_value() == 1;
}

double numberOfText(const std::string& text) {
    // Text without a leading number gives 0, and "12.5x" gives 12.5. strtod also reads "inf" and
    // "nan", which is why the price passes through finiteFloat before it enters a record.
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

void AdSourceUtils::callS2SApi() {
    if (data()->isSourceRequestFinished(S2S) || !slots()->isNetNeedSend(NET_S2S)) return;
    const std::string advertisingId = store()->getStringForKey(kIdfaKey, "");
    // Neither slot nor flag has been touched yet, so a pass made before the Java layer has written
    // the id leaves the source open for a later one.
    if (advertisingId.empty()) return;
    kelAnalytics::KelGoogleAnalytics::getInstance()->onGotUserIDFA(advertisingId);
    const pz::Json request = pz::Json::object{{"pn", VorlundPlatform::getInstance()->getPackageName()},
                                              {"ia", advertisingId},
                                              {"ud", VorlundFile::getInstance()->getRandomUUID()}};
    data()->addAndSaveLog("callS2SApi_start");
    slots()->onNetStateChanged(NET_S2S, NET_STATE_SENDING);
    // The callback captures the bare this pointer; that holds however late the reply comes,
    // because getInstance never frees the controller.
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_S2S_CALL, plainPayload(request), [this](const std::string& reply) { onS2SReply(reply); }, kRetries,
        kRetryDelay);
}

void AdSourceUtils::onS2SReply(const std::string& reply) {
    if (!accepted(reply)) {
        slots()->onNetStateChanged(NET_S2S, NET_STATE_FAILED);
        return;
    }
    // Parsed again because accepted gives back only a yes or no. The result must stay a named
    // local: fields is a reference that may point into it.
    const pz::Json parsed = pz::Json::parse(reply);
    const pz::Json::array& fields = parsed["data"].array_items();
    // A reply of another shape leaves the slot in flight for the rest of the run.
    if (fields.size() != kFullReply && fields.size() != kShortReply) return;
    const bool full = fields.size() == kFullReply;
    // Each field is read as text, the price and the install time included; those two are converted
    // afterwards.
    const auto text = [&](size_t index) { return fields[index].string_value(); };
    const std::string channel = text(0);
    const std::string campaignId = text(full ? 5 : 2);
    const std::string gameRecordId = text(full ? 6 : 3);
    const std::string gameId = text(full ? 7 : 4);
    const long long installTime = std::strtoll(text(full ? 8 : 5).c_str(), nullptr, 10);
    // An empty channel means the server has no attribution to give. No record is made then, but
    // the ids and the install time are still saved and the source still counts as finished.
    if (!channel.empty()) {
        AdSource* record = AdSource::create();
        record->init(S2S, channel, text(1), full ? text(2) : "", full ? text(3) : "",
                     full ? finiteFloat(numberOfText(text(4))) : 0.0f, campaignId, "");
        receiveAdSource(kApiServer, record);
    }
    // The install time and the ids are stored before the session event goes out, since the
    // ads-network events read the install time from this key.
    store()->setIntegerForKey(kInstallTimeKey, static_cast<int>(installTime));
    UnityEventManager::GetUnityEventManager()->SaveActData(campaignId, gameRecordId, gameId);
    UnityEventManager::GetUnityEventManager()->SendSessionEventByAuto();
    data()->addAndSaveLog("callS2SApi_finish", reply);
    data()->setSourceReuestFinished(S2S);
    slots()->onNetStateChanged(NET_S2S, NET_STATE_DONE);
}

// Called after each record taken in, and goes on only when the current source outranks the
// server's and the server has named a channel. Whichever of the two arrives second completes the
// condition.
void AdSourceUtils::ignoreS2SUser() {
    if (data()->isIgnoreS2SRequestSent() || !slots()->isNetNeedSend(NET_IGNORE_S2S)) return;
    // Equal priority is not enough, so nothing is sent while the server's own attribution is the
    // current source.
    if (_currentSource->getPriority() <= AdSource::getPriorityByFromType(S2S)) return;
    engine::RefPtr<AdSource> server(data()->getSource(S2S));
    if (server->channel.empty()) return;
    const std::string advertisingId = store()->getStringForKey(kIdfaKey, "");
    if (advertisingId.empty()) return;
    const pz::Json request = pz::Json::object{
        {"pn", VorlundPlatform::getInstance()->getPackageName()}, {"ia", advertisingId}, {"cn", server->channel}};
    data()->addAndSaveLog("ignoreS2SUser_start");
    slots()->onNetStateChanged(NET_IGNORE_S2S, NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_SKIP_USER, encodedPayload(request), [this](const std::string& reply) { onIgnoreReply(reply); },
        kRetries, kRetryDelay);
}

void AdSourceUtils::onIgnoreReply(const std::string& reply) {
    data()->addAndSaveLog("ignoreS2SUser_finish", reply);
    // Only an accepted reply sets the stored mark. After a refusal the mark stays unset, so a
    // later record can lead to another request when the slot allows it.
    if (accepted(reply)) {
        data()->onIgnoreS2SRequestSent();
        slots()->onNetStateChanged(NET_IGNORE_S2S, NET_STATE_DONE);
    } else {
        slots()->onNetStateChanged(NET_IGNORE_S2S, NET_STATE_FAILED);
    }
}

// The fields are identified by position alone, so none may be added, dropped or moved. Positions 0
// to 7 hold the date, two ids and the current source, 8 to 11 are blank, 12 to 15 the deep link,
// 16 to 20 the server's source with its channel, 21 to 24 the reserved kind, 25 to 28 the referrer
// and 29 is blank: 30 in all.
std::string AdSourceUtils::logsPayload() {
    const int serverDate = VorlundPlatform::getInstance()->getLongForKey(kServerDateKey, 0);
    pz::Json::array fields;
    fields.reserve(kSnapshotLength);
    fields.emplace_back(serverDate);
    fields.emplace_back(VorlundFile::getInstance()->getRandomUUID());
    fields.emplace_back(store()->getStringForKey(IDFATool::kIdentifierKey, ""));
    fields.emplace_back(_currentSource->channel);
    fields.emplace_back(_currentSource->subChannelFrom);
    fields.emplace_back(_currentSource->subChannelCreative);
    fields.emplace_back(_currentSource->country);
    fields.emplace_back(_currentSource->price);
    // These blanks keep the per-source groups starting at position 12.
    for (int unused = 0; unused < 4; ++unused)
        fields.emplace_back("");
    for (AdSourceFromType kind : {FACEBOOK_API, S2S, RESERVED_2, GOOGLE_REFERRER}) {
        engine::RefPtr<AdSource> stored(data()->getSource(kind));
        // The deep link's channel is always "facebook" and the referrer's is not sent either.
        if (kind == S2S) fields.emplace_back(stored->channel);
        fields.emplace_back(stored->subChannelFrom);
        fields.emplace_back(stored->subChannelCreative);
        fields.emplace_back(stored->country);
        fields.emplace_back(stored->price);
    }
    fields.emplace_back("");
    const pz::Json snapshot =
        pz::Json::object{{"i", std::move(fields)}, {"p", VorlundPlatform::getInstance()->getPackageName()}};
    return encodedPayload(snapshot);
}

void AdSourceUtils::sendLogs() {
    if (data()->isLogSynched()) return;
    if (slots()->getState(NET_LOGS) == NET_STATE_SENDING) {
        logChangedWhileSending = true;
        return;
    }
    // Returning here leaves the log unsynched, so a later call tries again once the identifier is
    // stored.
    if (store()->getStringForKey(IDFATool::kIdentifierKey, "").empty()) return;
    // Zero stands for a date not yet known. The call only asks for it; the upload itself waits for
    // a later sendLogs that finds the date in the store.
    if (VorlundPlatform::getInstance()->getLongForKey(kServerDateKey, 0) == 0) {
        AdSourcePlatformUtils::requestServerDate();
        return;
    }
    // The snapshot is fixed at this point. A record taken in after the slot changes to sending is
    // not part of it, and receiveAdSource notes that in logChangedWhileSending.
    const std::string payload = logsPayload();
    slots()->onNetStateChanged(NET_LOGS, NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_ATTRIBUTION_LOG, payload, [this](const std::string& reply) { onLogsReply(reply); }, kRetries,
        kRetryDelay);
}

void AdSourceUtils::onLogsReply(const std::string& reply) {
    if (!accepted(reply)) {
        slots()->onNetStateChanged(NET_LOGS, NET_STATE_FAILED);
        return;
    }
    slots()->onNetStateChanged(NET_LOGS, NET_STATE_DONE);
    // Suppose an upload is out and a new record arrives: the flag is set, and this acknowledgement
    // covers only the older snapshot. The flag is cleared, the log stays unsynched, and the next
    // sendLogs uploads the newer state.
    if (logChangedWhileSending) {
        logChangedWhileSending = false;
        return;
    }
    data()->setLogSynched(true);
}

}  // namespace adsource
