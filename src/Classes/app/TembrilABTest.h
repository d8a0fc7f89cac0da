/// The play group and the feature switches of the line game, and the string constants several screens read.
/// The group and the jigsaw and rank switches come from the build settings; the per-install random draw is still
/// made and stored, but the group played is the build's.
#pragma once

#include <string>

class TembrilABTest {
public:
    // What a reader sees before `initABTest` has run; it sets group 1 and the level-weighted score.
    int playGroup = 0;
    bool showScore2 = false;
    bool jigsaw = false;
    bool rank = false;
    bool rankHighScore = false;

    /// Once at start-up: the one-time best-score reset for old installs, the build's switches, and the random
    /// group drawn and saved on the first start.
    void initABTest();
    /// Takes a positive remote "userGroup" as the play group and stores it; other values change nothing.
    void refreshUserGroupByFBRemoteConfig();

    int getGTUserGroup() const { return playGroup; }
    /// Scores by stage: every group but 1 and 3.
    bool is5ScoreType() const { return playGroup != 1 && playGroup != 3; }
    /// Next lines from the rating workers.
    bool isNewNextLineType() const { return playGroup == 3; }
    bool show2Score() const { return showScore2; }
    bool hasJigsaw() const { return jigsaw; }
    bool hasRank() const { return rank; }
    bool rankForHighScore() const { return rankHighScore; }
    /// The stored jigsaw unlock flag.
    int unlockJigsaw() const;
    bool isOrbelJewelStyle() const { return true; }
    int getJigsawSpeed() const { return 1; }
    bool hasGallery() const { return false; }
    bool isClassicJigsaw() const { return true; }

    /// The first install's version code below which the best score is reset once.
    static constexpr int kBestScoreResetBelowVersion = 8;
};

extern TembrilABTest g_TBTest;

/// The leaderboard identifier a build gets unless it sets its own.
inline constexpr const char* kDefaultLeaderboard = "TBRL-LEADERBOARD-1";

/// Ad page names and the leaderboard, in their fixed order.
struct SConst {
    std::string adBefore = "Before";
    std::string adAfter = "After";
    std::string adBack = "back";
    /// The build's leaderboard identifier ("ids.leaderboard").
    std::string leaderboard = kDefaultLeaderboard;
    std::string adRevive = "revive";
    std::string adLaunch = "lanuch";
    std::string adLaunch1 = "lanuch1";
};

extern SConst g_cst;
