/// Floor prices from the tracking server, asked at level starts (at most once in 181 s and only 5 or more
/// levels above the last request) and written into the eCPM table. Units of the "smaato" and "pangle" pools
/// that an answer's per-key floors do not cover are marked -999 and stay unused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "adWorth/AdPoolQueries.h"
#include "util/Json.h"

namespace ad {

class AdWorthRequestController {
public:
    // Stored key; the spelling must stay.
    static constexpr const char* kFloorRecordKey = "AdWorthRequestController_SaveKey_AdEcpmMap";
    static constexpr int kMinRequestGapSeconds = 180;
    static constexpr int kMinLevelStep = 5;
    /// The eCPM that keeps a unit from being used.
    static constexpr float kUnusedEcpm = -999.0f;

    static AdWorthRequestController* getInstance();

    void onLevelStart(int level);
    bool isCanRequest(int level) const;
    void sendRequestForEcpm(const std::string& platform);
    void setDataFromServer(const std::string& platform, float banner, float inter, float video);
    void setEcpmDataByID(const PoolItems& items, const std::string& poolName, float ecpm);
    void _parseAdFloor(const pz::Json& floors);
    void _checkPlatformAdIsExist();
    void _setAdEcpmMapValue(const std::string& key, float value);
    void _setEcpmDataByID(const std::string& adKey, float value);
    void saveAdEcpmMap();
    void readAdEcpmMap();
    static std::string base64DecodeOnly(const std::string& text);

    /// Handles one answer body (still Base64-encoded).
    void _onReply(const std::string& platform, const std::string& body);

    const std::map<std::string, float>& getFloorRecord() const { return _floors; }

private:
    AdWorthRequestController();

    int64_t _lastRequestTime = -kMinRequestGapSeconds;
    int _lastRequestLevel = 0;
    std::map<std::string, float> _floors;
};

}  // namespace ad
