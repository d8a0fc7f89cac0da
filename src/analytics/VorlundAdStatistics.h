/// The maker's ad statistics: the per-show report of ad positions and the one-time report of a player who
/// clicks many interstitials.
#pragma once

#include <string>

class VorlundAdStatistics {
public:
    static VorlundAdStatistics* getInstance();

    /// Once per install, after more than nine interstitial clicks, reports the player to the maker's server.
    void sendAdVipUser();
    /// The per-show report of the ad position; does nothing unless enabled.
    void sendAdPositionShow(std::string position);
};
