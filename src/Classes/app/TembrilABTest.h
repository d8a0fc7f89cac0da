/// The play group and the feature switches of the line game.
#pragma once

class TembrilABTest {
public:
    int playGroup = 1;
    bool showScore2 = true;
    bool jigsaw = false;
    bool rank = false;
    bool rankHighScore = false;

    int getGTUserGroup() const { return playGroup; }
    /// Scores by stage: every group but 1 and 3.
    bool is5ScoreType() const { return playGroup != 1 && playGroup != 3; }
    /// Next lines from the rating workers.
    bool isNewNextLineType() const { return playGroup == 3; }
    bool show2Score() const { return showScore2; }
    bool hasJigsaw() const { return jigsaw; }
    bool hasRank() const { return rank; }
    bool rankForHighScore() const { return rankHighScore; }
};

extern TembrilABTest g_TBTest;
