/// The per-event methods of the analytics event log: each builds the parameters of one event kind, sometimes
/// after a check against a stored value, and sends them through the common send path.
#include <cstdlib>
#include <cstring>

#include "analytics/KelGoogleAnalytics.h"
#include "analytics/Utf8Prefix.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "sdk/VorlundUserData.h"
#include "userStats/Thousandths.h"

namespace kelAnalytics {
namespace {

// Turns level, ad, session and purchase reports into sets of named values and hands each set, with
// its event kind, to addOtherEventInfoAndSend. The country and IP reports first compare with the
// settings store and write it after sending, so a repeated value stays silent; the IDFA report
// compares with a member instead. Resume and pause share _sessionStartMs, from which the session
// length comes. Custom events take a detour through sendCustomEvent, which prefixes the name and
// the keys. The key texts go out with the event, so renaming one changes the data sent.
constexpr const char* kCustomEventPrefix = "ANA_kce_";
constexpr const char* kCustomKeyPrefix = "kelctm_";
constexpr int kMillisPerSecond = 1000;

/// A house-ad placement id as a number; 0 when it is not one.
int placementNumber(const std::string& placementId) {
    // atoi stops at the first character that is no digit, so "12" and "12a" both give 12 and "abc"
    // gives 0.
    return std::atoi(placementId.c_str());
}

/// The item counts of a purchase event as the JSON text of an object keyed by the decimal item ids.
std::string itemsText(const std::map<int, int>& items) {
    // Object keys must be text, hence to_string on the ids. Distinct ids give distinct keys, so no
    // count overwrites another: {3: 2, 10: 1} becomes an object with "3" holding 2 and "10"
    // holding 1.
    pz::Json::object object;
    for (const auto& [item, count] : items)
        object[std::to_string(item)] = count;
    return pz::Json(object).dump();
}

// An empty map adds no "items" key at all, rather than the text of an empty object. The value is a
// string that holds JSON, not a nested object.
void addItems(KelGoogleAnalytics::Params& params, const std::map<int, int>& items) {
    if (!items.empty()) params["items"] = itemsText(items);
}

}  // namespace

void KelGoogleAnalytics::onLevelStart(int level) {
    Params params{{"level_id", level}};
    addOtherEventInfoAndSend(ANA_kLevelStart, params);
}

void KelGoogleAnalytics::onLevelEnd(int level, ANA_LEVEL_END_TYPE endType, int levelTime, int moves) {
    Params params{{"level_id", level}, {"end_type", static_cast<int>(endType)}, {"level_time", levelTime}};
    // The move count goes out only for a win; for other end types the key is absent, not 0,
    // whatever the caller passed.
    if (endType == ANA_LEVEL_END_WIN) params["moves"] = moves;
    addOtherEventInfoAndSend(ANA_kLevelEnd, params);
}

void KelGoogleAnalytics::onAdShouldShow(int adType, std::string timing, int level) {
    Params params{{"ad_type", adType}, {"timing", timing}, {"level", level}};
    addOtherEventInfoAndSend(ANA_kAdShouldShow, params);
}

// The ecpm passes through f2i_1000 here, while onBannerShowOrRefresh sends the same key as an
// unscaled double, so the two events' values can't be compared directly.
void KelGoogleAnalytics::onAdShow(std::string adKey, float ecpm, int adType, std::string adPlatform,
                                  std::string lessAdKey, std::string timing, std::string fbEncryptedCpm) {
    Params params{{"ad_id", adKey},
                  {"ecpm", f2i_1000(ecpm)},
                  {"ad_type", adType},
                  {"ad_platform", adPlatform},
                  {"less_adkey", lessAdKey},
                  {"timing", timing},
                  {"fb_encrypted_cpm", fbEncryptedCpm}};
    addOtherEventInfoAndSend(ANA_kAdShow, params);
}

void KelGoogleAnalytics::onAdClicked(std::string adId) {
    Params params{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kAdClick, params);
}

void KelGoogleAnalytics::onInternetOKShouldShowAd(std::string adId) {
    Params params{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kAdShouldShowNetOk, params);
}

void KelGoogleAnalytics::onFacebookBannerBid(int oldTime, int levelTime) {
    Params params{{"old_time", oldTime}, {"last_lvl_time", levelTime}};
    addOtherEventInfoAndSend(ANA_kOnFacebookBannerBid, params);
}

void KelGoogleAnalytics::onBannerShowOrRefresh(std::string adKey, float ecpm, int showingTime, int oldTime,
                                               int nowTime) {
    Params params{{"ad_id", adKey},
                  {"ecpm", static_cast<double>(ecpm)},
                  {"showing_time", showingTime},
                  {"showing_oldtime", oldTime},
                  {"showing_nowtime", nowTime}};
    addOtherEventInfoAndSend(ANA_kOnBannerShowOrRefresh, params);
}

// Sends the country only when it differs from the stored one. With "US" stored, a second "US"
// returns early, while "DE" is sent and then replaces it. An empty stored text counts as nothing
// stored, so it never suppresses a report.
void KelGoogleAnalytics::onAdWorthCountryGot(const std::string& country) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string stored = store->getStringForKey(kCountryKey, "");
    // Compared as zero-terminated texts, as the stored value always was.
    if (!stored.empty() && std::strcmp(stored.c_str(), country.c_str()) == 0) return;
    Params params{{"country", country}};
    addOtherEventInfoAndSend(ANA_kUpdateCountry, params);
    // Written after the send call, so a run that ends between the two reports the country again
    // next time.
    store->setStringForKey(kCountryKey, country);
}

void KelGoogleAnalytics::onGotIPAndServerTime(std::string ip, int) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The missing key reads as an empty text, so an empty ip with nothing stored also returns here
    // and sends nothing.
    if (store->getStringForKey(kIpKey, "") == ip) return;
    Params params{{"ip", ip}};
    addOtherEventInfoAndSend(ANA_kGotIP, params);
    store->setStringForKey(kIpKey, ip);
}

// The repeat check reads the member _lastSentIdfa, not the settings store; the store is only
// written here. Both are updated before the event goes out, unlike the country and IP reports,
// which store last.
void KelGoogleAnalytics::onGotUserIDFA(std::string idfa) {
    if (idfa == _lastSentIdfa) return;
    _lastSentIdfa = idfa;
    engine::UserDefault::getInstance()->setStringForKey(kIdfaKey, idfa);
    Params params{{"user_idfa", idfa}};
    addOtherEventInfoAndSend(ANA_kGotUserIDFA, params);
}

void KelGoogleAnalytics::onAdSourceGot(std::string api, std::string channel, std::string subChannelFrom,
                                       std::string subChannelCreative, std::string country, float price,
                                       std::string campaignId, std::string fbDeeplink) {
    // Campaign names hold Chinese, so the cut must not split a character.
    if (subChannelFrom.size() > kMaxSubChannelBytes) subChannelFrom = utf8Prefix(subChannelFrom, kMaxSubChannelBytes);
    // Built after the cut above, so the event carries the shortened sub-channel; only that text is
    // limited, the other strings go out whole.
    Params params{{"api", api},
                  {"channel", channel},
                  {"sub_channel_from", subChannelFrom},
                  {"sub_channel_creative", subChannelCreative},
                  {"country", country},
                  {"price", f2i_1000(price)},
                  {"campaign_Id", campaignId},
                  {"fb_deeplink", fbDeeplink}};
    addOtherEventInfoAndSend(ANA_kAdSourceGot, params);
}

void KelGoogleAnalytics::onAppResume() {
    // Starts the span that onAppPause measures, so this must run when the app comes back;
    // otherwise the time spent in the background counts as session time.
    _sessionStartMs = engine::Clock::instance().nowMillis();
    Params params;
    addOtherEventInfoAndSend(ANA_kAppOnResume, params);
}

void KelGoogleAnalytics::onAppPause() {
    const int64_t now = engine::Clock::instance().nowMillis();
    // The division drops the fraction: a pause 12,999 ms after the resume reports 12 seconds. The
    // subtraction is done on 64-bit milliseconds and only the seconds are narrowed to int.
    Params params{{"session_time", static_cast<int>((now - _sessionStartMs) / kMillisPerSecond)}};
    // Moving the start to now keeps a second pause without a resume between from counting the same
    // time twice: pauses at 10 s and 13 s after a resume report 10 and 3.
    _sessionStartMs = now;
    addOtherEventInfoAndSend(ANA_kAppOnPause, params);
}

void KelGoogleAnalytics::onGetInternalAdConfig(const std::string& placementId, std::string adIds) {
    Params params{{"type", placementNumber(placementId)}, {"ad_id", adIds}};
    addOtherEventInfoAndSend(ANA_kInternalAdConfig, params);
}

void KelGoogleAnalytics::onDownloadInternalAd(const std::string& placementId, std::string adsId) {
    Params params{{"type", placementNumber(placementId)}, {"ad_id", adsId}};
    addOtherEventInfoAndSend(ANA_kInternalAdDownload, params);
}

void KelGoogleAnalytics::onInternalAdInterstitialShow(const std::string& placementId, std::string adId, int index) {
    // The index travels under the key "result", and the placement id as a number under "type", as
    // in the two internal-ad events above.
    Params params{{"type", placementNumber(placementId)}, {"ad_id", adId}, {"result", index}};
    addOtherEventInfoAndSend(ANA_kInternalAdInterstitialShow, params);
}

void KelGoogleAnalytics::onMapInternalAdShow(std::string adId) {
    Params params{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kMapIconShow, params);
}

void KelGoogleAnalytics::onLevelOverInternalAdTableShow(std::string adId) {
    Params params{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kLevelOverIconTableShow, params);
}

void KelGoogleAnalytics::onKelAnalyticsEventNoParam(ANA_LOG_EVENT_TYPE kind) {
    // The kind is passed twice: as a number among the parameters and as the event kind of the
    // send.
    Params params{{"event_type_int", static_cast<int>(kind)}};
    addOtherEventInfoAndSend(kind, params);
}

void KelGoogleAnalytics::onKelAnalyticsEventPurchase(ANA_LOG_EVENT_TYPE kind, float value) {
    Params params;
    // The parameters for this overload come from _addAdWorthEventArgs, which gets the kind as well
    // as the value, so it must run before the send. The overload without a kind sets its single
    // key itself.
    _addAdWorthEventArgs(kind, value, params);
    addOtherEventInfoAndSend(kind, params);
}

void KelGoogleAnalytics::onKelAnalyticsEventPurchase(float value) {
    Params params{{"kel_ad_purchase", static_cast<double>(value)}};
    addOtherEventInfoAndSend(ANA_kPurchase, params);
}

void KelGoogleAnalytics::onKelAnalyticsEventPurchase01(float value) {
    Params params{{"kel_ad_purchase", static_cast<double>(value)}};
    addOtherEventInfoAndSend(ANA_kKelGeneralEvent_AdWorth01, params);
}

void KelGoogleAnalytics::onKelAnalyticsEventPurchase001(float value) {
    Params params{{"kel_ad_purchase", static_cast<double>(value)}};
    addOtherEventInfoAndSend(ANA_kKelGeneralEvent_AdWorth001, params);
}

void KelGoogleAnalytics::onKelANACustomEvent(const std::string& name,
                                             const std::map<std::string, std::string>& params) {
    // Each text is wrapped as a JSON value so that both overloads can share sendCustomEvent.
    Params values;
    for (const auto& [key, value] : params)
        values[key] = value;
    sendCustomEvent(name, values);
}

void KelGoogleAnalytics::onKelANACustomEvent(const std::string& name, const std::map<std::string, pz::Json>& params) {
    sendCustomEvent(name, params);
}

// Prefixes the caller's keys with "kelctm_" and the event name with "ANA_kce_": the insert error
// of the level history goes out as "ANA_kce_LevelActionStatistics_database_insert_error" with the
// keys "kelctm_errorCode" and "kelctm_errorMsg". The kind stays ANA_kCustomEvent for all names, so
// the name text tells the events apart.
void KelGoogleAnalytics::sendCustomEvent(const std::string& name, const Params& params) {
    Params values{{"kelctm_event_name", name}};
    for (const auto& [key, value] : params)
        values[kCustomKeyPrefix + key] = value;
    // Set after the loop, so this value wins over a caller's key "firstver", which gets the same
    // prefixed spelling. A caller's "event_name", in contrast, replaces the name set before the
    // loop.
    values["kelctm_firstver"] = to_string_kelana(VorlundUserData::getInstance()->getFirstAppVersion());
    addOtherEventInfoAndSend(kCustomEventPrefix + name, ANA_kCustomEvent, values);
}

void KelGoogleAnalytics::getReward(int timing, int levelId, const std::map<int, int>& items) {
    Params params{{"timing", timing}, {"level_id", levelId}};
    addItems(params, items);
    addOtherEventInfoAndSend(ANA_kGetReward, params);
}

void KelGoogleAnalytics::initPurchase(int sku, int timing, int levelId) {
    Params params{{"sku", sku}, {"timing", timing}, {"level_id", levelId}};
    addOtherEventInfoAndSend(ANA_kInitPurchase, params);
}

void KelGoogleAnalytics::inAppPurchased(int sku, int levelId, int timing, const std::map<int, int>& items) {
    Params params{{"sku", sku}, {"level_id", levelId}, {"timing", timing}};
    addItems(params, items);
    addOtherEventInfoAndSend(ANA_kInAppPurchase, params);
}

void KelGoogleAnalytics::consume(int sku, int count, int levelId, const std::map<int, int>& items) {
    // The count is a parameter of its own and is not derived from the items, which may be empty.
    Params params{{"sku", sku}, {"count", count}, {"level_id", levelId}};
    addItems(params, items);
    addOtherEventInfoAndSend(ANA_kConsume, params);
}

void KelGoogleAnalytics::PaymentAction(int shopId, int timing, int action, int error) {
    // The four codes go out as given; error is included even when it is 0.
    Params params{{"shop_id", shopId}, {"timing", timing}, {"action", action}, {"error", error}};
    addOtherEventInfoAndSend(ANA_kPaymentAction, params);
}

}  // namespace kelAnalytics
