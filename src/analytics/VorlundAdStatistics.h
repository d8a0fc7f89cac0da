/// The maker's ad statistics: the one-time report of a player who clicks many interstitials, and, behind a
/// switch, the per-show reports of the ad page and of the shows per launch day.
#pragma once

#include <map>
#include <string>

class VorlundAdStatistics {
public:
    static VorlundAdStatistics* getInstance();

    /// Turns the position and day reports on; they are off at creation.
    void setOpenAdPositionShowAdStatistics() { _positionReports = true; }
    /// The per-show report of the ad position and the previous launch day's show count; nothing unless enabled.
    void sendAdPositionShow(const std::string& position);
    /// Once per install, after more than nine interstitial clicks, reports the player to the maker's server.
    void sendAdVipUser();

private:
    VorlundAdStatistics() = default;
    void sendDayReport(const std::string& packageName, int day, int last);
    void sendPositionReport(const std::string& packageName, const std::string& position);

    bool _positionReports = false;
    std::map<std::string, int> _showsPerPosition;
};
