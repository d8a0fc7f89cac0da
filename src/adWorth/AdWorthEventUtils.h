/// Loads the value events from "ad_worth_event.json", checks them every 3 s while a network is available,
/// reports the due ones, and sends the queued Facebook ad-value events one a tick through the Java layer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdWorthEvent;

class AdWorthEventUtils : public engine::Ref {
public:
    // Stored keys, asset and timer names; the spelling must stay.
    static constexpr const char* kAssetName = "ad_worth_event.json";
    static constexpr const char* kIndexListKey = "eventIndexVectorSaveKey_list";
    static constexpr const char* kValueListKey = "eventSendWorthFloatSaveKey_list";
    static constexpr const char* kTimerKey = "AdWorthDataUtils_ScheduleCountTimeInGameForEvent";
    static constexpr float kTickSeconds = 3.0f;
    static constexpr const char* kStartUpEventType = "eventType5";

    static AdWorthEventUtils* getInstance();
    static void destroyInstance();
    void init();

    /// The start-up send of the "eventType5" events that ask for it.
    void sendTotalWorthForEventByGame();

    /// Queues one Facebook ad-value event (index and value).
    void addFacebookEvent(int index, float value);

    std::vector<int> readUserDafaultByVector(const std::string& key, char separator);
    void saveUserDafaultByVector(const std::string& key, const std::vector<int>& list, char separator);

    void _read();
    void _readEventIndexVector();
    void _checkFacebookEventVector();
    void _scheduler();
    void _tick();
    void _sendEvent();
    void _sendFackBookEvent();
    void _saveEventIndexVector();

    const std::vector<AdWorthEvent*>& events() const { return _events; }
    const std::vector<int>& facebookIndexes() const { return _facebookIndexes; }
    const std::vector<float>& facebookValues() const { return _facebookValues; }

    ~AdWorthEventUtils() override;

private:
    AdWorthEventUtils() = default;

    std::vector<AdWorthEvent*> _events;
    std::vector<int> _facebookIndexes;
    std::vector<float> _facebookValues;
    std::map<std::string, pz::Json> _eventConfig;
};

}  // namespace ad
