/// The one entry point through which the games report the life of a level: a start, a finish, a fail, a quit
/// or a replay. Each report fans out to the SDK store's counters, the user statistics, the SDK's level hooks and
/// the ad bookkeeping, is posted to the maker's level gateway for sampled users, and then opens or closes the
/// level's record in the level-action history.
#pragma once

#include <array>
#include <string>

/// The kinds of level report.
enum LEVEL_STATE {
    LEVEL_STATE_START = 1,
    LEVEL_STATE_FINISH = 2,
    LEVEL_STATE_FAIL = 3,
    LEVEL_STATE_QUIT = 4,
    LEVEL_STATE_REPLAY = 5,
};

/// The state of a replay report; the caller gives the values their meaning, the number travels.
enum REPLAY_STATE : int {};

class VorlundLevelStatistics {
public:
    static constexpr int kLevelSpareCount = 10;
    static constexpr int kPlayerSpareCount = 6;

    static VorlundLevelStatistics* getInstance();

    /// The Unix second at which the current level was entered; -1 while no level is open.
    int getCurEnterLevelTimeSec() const { return _enterLevelTime; }
    void setCurEnterLevelTimeSec(int seconds) { _enterLevelTime = seconds; }

    void levelStart_statistics(int type, int level);
    void levelFinish_statistics(int type, int level, int moves, int score, int star, int curLevelSkill, int skillLv,
                                const std::string& info);
    void levelFail_statistics(int type, int level, int first, int second, const std::string& info);
    void levelQuit_statistics(int type, int level, int first, int second, const std::string& info);
    void levelReplay_statistics(int type, int level, int first, int second, const std::string& info);
    /// A start event with no history record.
    void statistics_event_with_level(int type, int level);

    const std::array<int, kLevelSpareCount>& getLevelGameSpareList() const { return _levelSpares; }
    void setLevelGameSpareForIndex(int index, int value);
    const std::array<int, kPlayerSpareCount>& getPlayerGameSpareList() const { return _playerSpares; }
    void setPlayerGameSpareForIndex(int index, int value);

    /// The local midnight of the first day a level event was built, stored once.
    int getUpladReplayFirstTime();
    /// The replay report; the eight further ints travel in the order i2, i1, i3 ... i8.
    void statistics_uploadReplay(int a, int b, REPLAY_STATE state, std::string record, int i1, int i2, int i3, int i4,
                                 int i5, int i6, int i7, int i8);

private:
    VorlundLevelStatistics() = default;
    void _levelInfoEvent(int levelType, int level, int kind, int moves, int score, int star, int curLevelSkill,
                         int skillLv, std::string record, int rl);
    int _bookkeeping(int level, int kind, int moves);
    void _upload(int levelType, int level, int kind, int elapsed, int moves, int score, int star, int curLevelSkill,
                 int skillLv, std::string record, int rl);
    void _levelAction_statistics(int levelType, int level, int kind);

    std::array<int, kLevelSpareCount> _levelSpares{};
    std::array<int, kPlayerSpareCount> _playerSpares{};
    int _enterLevelTime = -1;
};
