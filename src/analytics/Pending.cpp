/// Bodies that stand in until the analytics and the level statistics are built: they record nothing.
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundLevelStatistics.h"

kelAnalytics::KelGoogleAnalytics* g_rga = nullptr;

namespace kelAnalytics {

KelGoogleAnalytics* KelGoogleAnalytics::getInstance() {
    static KelGoogleAnalytics instance;
    return &instance;
}

void KelGoogleAnalytics::onKelANACustomEvent(std::string, std::map<std::string, std::string>) {}

}  // namespace kelAnalytics

VorlundLevelStatistics* VorlundLevelStatistics::getInstance() {
    static VorlundLevelStatistics instance;
    return &instance;
}

void VorlundLevelStatistics::levelStart_statistics(int, int) {}
void VorlundLevelStatistics::levelFinish_statistics(int, int, int, int, int, int, int, std::string) {}
void VorlundLevelStatistics::levelFail_statistics(int, int, int, int, std::string) {}
void VorlundLevelStatistics::levelQuit_statistics(int, int, int, int, std::string) {}
void VorlundLevelStatistics::levelReplay_statistics(int, int, int, int, std::string) {}
