/// The maker's level statistics: level starts, wins, failures, quits and replays, with the play time of each.
#pragma once

#include <string>

class VorlundLevelStatistics {
public:
    static VorlundLevelStatistics* getInstance();

    void levelStart_statistics(int type, int level);
    void levelFinish_statistics(int type, int level, int moves, int score, int star, int curLevelSkill, int skillLv,
                                std::string info);
    void levelFail_statistics(int type, int level, int first, int second, std::string info);
    void levelQuit_statistics(int type, int level, int first, int second, std::string info);
    void levelReplay_statistics(int type, int level, int first, int second, std::string info);
};
