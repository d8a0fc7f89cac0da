/// The maker's level statistics: level starts, wins, failures, quits and replays, with the play time of each.
#pragma once

#include <string>

class VorlundLevelStatistics {
public:
    static VorlundLevelStatistics* getInstance();

    /// The Unix second at which the current level was entered; -1 after a level has ended.
    int getCurEnterLevelTimeSec();

    void levelStart_statistics(int type, int level);
    void levelFinish_statistics(int type, int level, int moves, int score, int star, int curLevelSkill, int skillLv,
                                const std::string& info);
    void levelFail_statistics(int type, int level, int first, int second, const std::string& info);
    void levelQuit_statistics(int type, int level, int first, int second, const std::string& info);
    void levelReplay_statistics(int type, int level, int first, int second, const std::string& info);
    void statistics_event_with_level(int event, int level);
};
