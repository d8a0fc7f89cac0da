/// The shared ad statistics of the user statistics and retention records.
#include "userStats/AdWorthFigures.h"

#include "adWorth/AdWorthStatistic.h"
#include "userStats/Thousandths.h"

namespace gtuser2 {

namespace {

// Show kinds.
constexpr int kBanner = 0;
constexpr int kInterstitial = 1;
constexpr int kVideo = 2;

}  // namespace

std::array<int, kAdWorthFigureCount> adWorthFigures() {
    ad::AdWorthStatistic* s = ad::AdWorthStatistic::getInstance();
    return {
        s->adShow(std::string("vorlund")),
        f2i_1000(s->adWorth(std::string("vorlund"))),
        s->adShow_Max(kInterstitial, "admob"),
        s->adShow_Max(kVideo, "admob"),
        s->adShow_Max(kInterstitial, "facebook"),
        s->adShow_Max(kVideo, "facebook"),
        s->adShow(kInterstitial, "facebook"),
        f2i_1000(s->adWorth(kInterstitial, "facebook")),
        s->adShow(kVideo, "facebook"),
        f2i_1000(s->adWorth(kVideo, "facebook")),
        s->adShow(kBanner, "admob"),
        f2i_1000(s->adWorth(kBanner, "admob")),
        s->adShow(kInterstitial, "admob"),
        f2i_1000(s->adWorth(kInterstitial, "admob")),
        s->adShow(kVideo, "admob"),
        f2i_1000(s->adWorth(kVideo, "admob")),
        s->adShow(kBanner),
        f2i_1000(s->adWorth(kBanner)),
        s->adShow(kInterstitial),
        f2i_1000(s->adWorth(kInterstitial)),
        s->adShow(kVideo),
        f2i_1000(s->adWorth(kVideo)),
        s->adShow_All(),
        f2i_1000(s->adWorth_All()),
    };
}

}  // namespace gtuser2
