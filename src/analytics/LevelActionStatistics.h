/// The local history of played levels: one row per level play, kept in SQLite, and the average play time of the
/// last five levels that the banner bidders read.
#pragma once

class LevelActionStatistics {
public:
    static LevelActionStatistics* getInstance();

    /// Parks a provisional copy of the open level record, so that a level the process does not outlive is still
    /// stored at the next start.
    void onPause();
    /// The average play time in whole seconds of the last five finished levels.
    float getLastFiveLevelAverageTime();
};
