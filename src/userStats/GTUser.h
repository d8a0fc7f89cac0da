/// The per-user statistics record: days of use, placements, custom counters; uploaded when due.
#pragma once

namespace gtuser2 {

class GTUser {
public:
    static GTUser* getInstance();

    /// Stores the value under the key in the lifetime record's custom-int table.
    void updateCustomIntDic(int key, int value);
    void setCustomInt3(int value);
    void setCustomInt4(int value);
};

}  // namespace gtuser2

/// The user record, set by the game's start-up before any level runs; null before that.
extern gtuser2::GTUser* g_gt2;
