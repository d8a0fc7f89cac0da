/// A few constants shared by the line game and the jigsaw mode: a short delay and the custom event names.
#pragma once

#include <string>

struct CGConst {
    /// Before a jigsaw board starts its guide.
    float shortDelay = 1.0f / 58;
    std::string eventEnterBackground = "appEnterBackground";
    std::string eventEnterForeground = "appEnterForeground";
    /// Nothing sends or hears it.
    std::string eventTodayRankGot = "todayRankGot";
    /// The first and third are joined by the line game's level-score report.
    std::string text1;
    std::string text2;
    std::string text3;

    static CGConst* instance();
};

/// Set by the start-up.
extern CGConst* g_const;
