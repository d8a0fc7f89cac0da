/// Bodies of the level statistics until the analytics land: the reports go nowhere.
#include "analytics/VorlundLevelStatistics.h"

VorlundLevelStatistics* VorlundLevelStatistics::getInstance() {
    static VorlundLevelStatistics instance;
    return &instance;
}
void VorlundLevelStatistics::levelStart_statistics(int, int) {}
void VorlundLevelStatistics::levelFail_statistics(int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::levelFinish_statistics(int, int, int, int, int, int, int, const std::string&) {}
void VorlundLevelStatistics::statistics_event_with_level(int, int) {}
