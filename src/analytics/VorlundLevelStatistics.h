/// Level statistics: starts, fails and finishes of a game, by play group.
#pragma once

#include <string>

class VorlundLevelStatistics {
public:
    static VorlundLevelStatistics* getInstance();
    void levelStart_statistics(int group, int level);
    void levelFail_statistics(int group, int level, int a, int b, const std::string& text);
    void levelFinish_statistics(int group, int level, int moves, int score, int stageOrLevel, int a, int b,
                                const std::string& text);
    void statistics_event_with_level(int event, int level);
};
