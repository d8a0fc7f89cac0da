/// One day of the user statistics record: uses, play time, level counts, the levels played, the uses'
/// interrupted levels, ad placement counters, purchases and gems. Saved and uploaded as one positional text of
/// 14 comma-separated fields, whose list fields hold "|"-separated items of "*"-separated parts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace gtuser2 {

class GTDataDay : public engine::Ref {
public:
    struct LevelInfo {
        int level = 0;
        int state = 0;  ///< 0 not ended, 1 won, 2 failed, 3 replayed, 4 quit
        int seconds = 0;
    };

    struct AdPlacement {
        std::string name;
        int shouldDisplay = 0;
        int netShouldDisplay = 0;
        int displayed = 0;
        int clicked = 0;
        int houseDisplayed = 0;
    };

    /// An empty day, autoreleased; a holder takes its own reference.
    static GTDataDay* create();
    /// A day read from its text, autoreleased.
    static GTDataDay* create(const std::string& text);

    bool init();
    /// Reads a day text; a text without exactly 14 fields gives an empty day that is not logged in.
    bool init(const std::string& text);

    void loginGame() { _loggedIn = true; }
    bool isLoggedIn() const { return _loggedIn; }

    /// The day text, "" while the day is not logged in.
    std::string toJsonString() const;
    /// Appends the day text, so that a whole record is built without copies.
    void appendJsonString(std::string& out) const;

    /// The name without "*", "|" and ",", which would break the text.
    static std::string _checkPlacementName(const std::string& name);

    // Placement counters; each marks the day logged in.
    void shouldDisplayPlacement(const std::string& name);
    void netShouldDisplayPlacement(const std::string& name);
    /// Should-display - 1 while above 0; the entry is made either way.
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name);
    void clickPlacement(const std::string& name);
    void vorlundDisplayPlacement(const std::string& name);

    // The day's values; the counting rules live with GTUser.
    int playSeconds = 0;
    int uses = 0;
    int levelsStarted = 0;
    int levelsWon = 0;
    int levelsFailed = 0;
    int levelsReplayed = 0;
    int levelsQuit = 0;
    std::vector<LevelInfo> levels;
    std::vector<LevelInfo> interrupted;
    std::map<std::string, AdPlacement> placements;
    float paySum = 0;
    int payCount = 0;
    int gemsCost = 0;

    std::string _levelListToString() const;
    std::string _placementMapToString() const;
    std::string _interruptedLeveltoString() const;

private:
    GTDataDay() = default;
    AdPlacement& placement(const std::string& name);
    void appendLevelList(std::string& out) const;
    void appendPlacementList(std::string& out) const;
    void appendInterruptedList(std::string& out) const;

    bool _loggedIn = false;
};

}  // namespace gtuser2
