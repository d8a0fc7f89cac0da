/// Small JSON log records of ad, level, attribution and app events, one per event with a numeric kind. The
/// records are built and dropped: nothing is kept or sent. The one lasting effect is the stored last country.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdWorthLogSender : public engine::Ref {
public:
    // Stored keys; the spelling must stay.
    static constexpr const char* kLastCountryKey = "adwls_w12";
    static constexpr const char* kRegisteredKey = "adwls_w10";
    static constexpr const char* kLogIndexKey = "adwls_w11";

    /// Record kinds ("id").
    static constexpr int kRegistUser = 1;
    static constexpr int kCountryGot = 2;
    static constexpr int kLevelStart = 3;
    static constexpr int kAdLoad = 4;
    static constexpr int kAdShow = 5;
    static constexpr int kAdClicked = 6;
    static constexpr int kAdSourceGot = 7;
    static constexpr int kAdShouldShow = 8;
    static constexpr int kAppResume = 9;
    static constexpr int kAppPause = 10;
    static constexpr int kIpAndServerTime = 11;

    static AdWorthLogSender* getInstance();
    void init();

    void onAdWorthCountryGot(const std::string& country);
    void onLevelStart(int level);
    void onAdLoadSuccessed(const std::string& adKey);
    void onAdLoadFailed(const std::string& adKey, bool failureFlag, const std::string& message);
    void onAdShow(const std::string& adKey);
    void onAdClicked(const std::string& adKey);
    void onAdSourceGot(const std::string& api, const std::string& channel, const std::string& subChannelFrom,
                       const std::string& subChannelCreative, const std::string& country, const std::string& info,
                       float price);
    void onAdShouldShow_Banner();
    void onAdShouldShow_Interstitial();
    void onAppResume();
    void onAppPause();
    void onGotIPAndServerTime(const std::string& ip, int serverTime);

    void _registUser();
    int _logIndex();
    std::string _localTime();
    void _postDataToServer(const std::string& url, const std::string& body, const std::function<void()>& onSuccess,
                           const std::function<void()>& onFailure);
    void _addOneLog(const pz::Json& record);
    void _sendLogsToServer();

    /// Called with every record built; tests watch the records through it. Empty by default.
    using RecordObserver = std::function<void(const pz::Json&)>;
    void setRecordObserver(RecordObserver observer) { _observer = std::move(observer); }

private:
    AdWorthLogSender() = default;
    void _build(pz::Json::object record);

    std::vector<pz::Json> _pending;
    RecordObserver _observer;
};

}  // namespace ad
