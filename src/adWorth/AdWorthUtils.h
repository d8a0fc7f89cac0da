/// The value of ads: the player's country as used for ad value, the eCPM table of that country (stored from the
/// tracking server, else the built-in "ad_worth.json"), the bidders' default eCPMs, and what one ad show books.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdWorthUtils : public engine::Ref {
public:
    // Stored keys; the spelling must stay.
    static constexpr const char* kIpCountryKey = "awu_2oi2_ci1";
    static constexpr const char* kCountryKey2 = "awu_2oi2_ci2";
    static constexpr const char* kCountryKey3 = "awu_2oi2_ci3";
    static constexpr const char* kServerTableKey = "awu_2oi2_sc2";
    static constexpr const char* kLastVersionKey = "AdWorthUtils_last_version";
    static constexpr const char* kAssetName = "ad_worth.json";

    using Table = std::map<std::string, float>;
    using JsonMap = std::map<std::string, pz::Json>;

    /// The singleton; the first call loads the country and the tables.
    static AdWorthUtils* getInstance();

    /// The current country code; empty until known.
    const std::string& getCountry() const { return _country; }
    /// eCPM of an ad key: a bidder's statistic price, else the table value of the key or of the text after
    /// its first "_", else 0.
    float getEcpmForAdKey(const std::string& adKey);
    /// Default eCPM of a bidder's ad key for the current country; 0 for other keys.
    float getBidderDefaultEcpm(const std::string& adKey);
    /// Sets one table entry and stores the table.
    void setEcpmForAdKey(const std::string& adKey, float ecpm);
    /// The waterfall ad key whose eCPM is the highest strictly below a bidder's bid; the key itself otherwise.
    std::string getAdKeyPriceLessThanBidder(const std::string& adKey);
    /// Asks the tracking server for the country's eCPM table; nothing while the country is unknown.
    void readEcpmFromServer();
    /// Loads country and tables again; the argument is not used.
    void refreshOnCountryChanged(const std::string& country);

    /// One ad on screen: values it and books it everywhere (totals, value events, revenue, analytics).
    void hasDisplayPlacement(const std::string& adKey, int adType, const std::string& adTypeName);
    /// Where an ad key was shown: "banner", the page being shown, or "Unknown".
    std::string getAdShowTimingString(const std::string& adKey);
    /// Posts the encrypted price of a won Facebook bid to the log server.
    void _sendFacebookEncrptedCPMToKelServer(const std::string& price);
    /// The Firebase ad-show event behind the test switch "isSendGoogleAROTestFirebaseEvent".
    void _sendFirebaseGoogleAROTestEvent(const std::string& adKey, int adType, const std::string& timing, float ecpm);

    const Table& getEcpmTable() const { return _ecpm; }
    const Table& getBidderDefaultTable() const { return _bidderDefault; }

    // Steps of the initialisation.
    void _init();
    void _readCountry();
    void _getCountryFromIp1();
    void _onCountryReallyChanged(const std::string& country);
    bool _isAppVersonUpdate();
    JsonMap _readFromServerSaved();
    JsonMap _readWholeConfigFromApp();
    JsonMap _readFromApp(const JsonMap& whole);
    void _parseJsonObject(const JsonMap& map);
    void _compareWithBuiltInData(const JsonMap& builtIn);
    void _parseBidderDefaultEcpm(const JsonMap& whole);

private:
    AdWorthUtils() = default;
    void _storeTable();
    void _onEcpmReply(const std::string& body);

    std::string _country;
    Table _ecpm;
    Table _bidderDefault;
};

}  // namespace ad
