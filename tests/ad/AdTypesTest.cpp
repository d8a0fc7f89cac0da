// The code tables: kind, every predicate and the network number of each code, and the two name-to-code tables.
#include <gtest/gtest.h>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdGlobalData.h"
#include "ad/AdTypes.h"

namespace ad {
namespace {

// Compares the ad code functions with two tables: one gives the kind, predicate answers and
// network number of each code, the other the unit and bidder codes for a kind and a network name.
// One test walks each table, with a trace that names the failing row. Both tables also hold codes
// and names that nothing recognises, since the functions must answer for those as well. The last
// test reads a process-wide stamp and needs it untouched.
struct CodeRow {
    AdType code;
    AdShowType kind;
    // banner, interstitial, video, Facebook, AdMob, Pangle, bidder
    const char* predicates;
    // 999 does not mean that the code is unknown: 102 is an interstitial and still has no network
    // number of its own.
    int platform;
};

// "b i v f a p d": a letter where the predicate answers yes, '-' where it answers no.
const CodeRow kCodes[] = {
    {100, 1, "-i--a--", 0},     {101, 1, "-i-f---", 1},     {102, 1, "-i-----", 999},   {103, 1, "-i-----", 999},
    {104, 1, "-i-----", 999},   {105, 1, "-------", 5},     {106, 999, "-------", 999}, {107, 1, "-i-----", 999},
    {108, 999, "-------", 999}, {109, 1, "---f--d", 1},     {110, 1, "------d", 999},   {111, 1, "-i---p-", 12},
    {112, 1, "-i---pd", 12},    {206, 1, "-i-----", 999},   {300, 2, "--v-a--", 0},     {301, 2, "--vf---", 1},
    {302, 999, "-------", 999}, {303, 999, "-------", 999}, {304, 2, "--v----", 999},   {305, 2, "--v----", 5},
    {306, 2, "--v----", 999},   {307, 2, "--v----", 999},   {308, 2, "--v----", 999},   {309, 2, "---f--d", 1},
    {310, 2, "--v--p-", 12},    {311, 2, "--v--pd", 12},    {400, 0, "b---a--", 0},     {401, 0, "b--f---", 1},
    {402, 0, "------d", 999},   {403, 0, "b--f--d", 1},     {404, 999, "-------", 999}, {405, 0, "b------", 11},
    {406, 0, "b------", 999},   {407, 0, "b----p-", 12},    {408, 0, "b----pd", 12},    {500, 1, "----a--", 999},
    {999, 999, "-------", 999}, {0, 999, "-------", 999},   {-1, 999, "-------", 999},
};

TEST(AdTypes, EveryCodeHasTheKindPredicatesAndPlatformOfTheTable) {
    for (const CodeRow& row : kCodes) {
        SCOPED_TRACE(row.code);
        // Kind and predicates are separate answers. 109 has kind 1 but fails the interstitial
        // predicate, and 105 has kind 1 with no predicate at all, so one cannot stand in for the
        // other.
        EXPECT_EQ(getAdShowTypeByAdType(row.code), row.kind);
        // Joined into one text in the order of the table, so a mismatch shows all seven answers at
        // once. Code 112 gives "-i---pd".
        const std::string answers =
            std::string(isAdTypeBannerAd(row.code) ? "b" : "-") + (isAdTypeIntersitialAd(row.code) ? "i" : "-") +
            (isAdTypeVideoAd(row.code) ? "v" : "-") + (isAdTypeFacebookAd(row.code) ? "f" : "-") +
            (isAdTypeAdmobAd(row.code) ? "a" : "-") + (isAdTypePangleAd(row.code) ? "p" : "-") +
            (isAdBidder(row.code) ? "d" : "-");
        EXPECT_EQ(answers, row.predicates);
        EXPECT_EQ(getAdPlatform(row.code), row.platform);
    }
}

TEST(AdTypes, KindTextsKeepTheirSpelling) {
    EXPECT_EQ(getAdshowTypeString(kAdShowTypeBanner), "banner");
    EXPECT_EQ(getAdshowTypeString(kAdShowTypeInterstitial), "interstitial");
    // The capital is part of the value; code that compares these texts must match it.
    EXPECT_EQ(getAdshowTypeString(kAdShowTypeVideo), "Video");
    EXPECT_EQ(getAdshowTypeString(kAdShowTypeUnknown), "unknown");
    EXPECT_EQ(getAdshowTypeString(7), "unknown");
    // Goes by the kind of the code, so 500 reads as an interstitial although its interstitial
    // predicate says no.
    EXPECT_EQ(getAdshowTypeStringForAdType(500), "interstitial");
    EXPECT_EQ(getAdshowTypeStringForAdType(300), "Video");
    EXPECT_EQ(getAdshowTypeStringForAdType(999), "unknown");
}

struct NameRow {
    AdShowType kind;
    const char* name;
    // The code of an ordinary unit, 999 when the network has none for this kind. Criteo, for one,
    // appears only as a bidder.
    AdType waterfall;
    AdType bidder;
};

// House ads get 206 for kinds 0 to 2, though 206 itself has kind 1, so the kind asked for cannot
// be recovered from the code. The last rows differ in case, end in a space, are empty or have a
// kind out of range; all give 999, as names are neither trimmed nor case-folded.
const NameRow kNames[] = {
    {0, "admob", 400, 999},      {1, "admob", 100, 999},      {2, "admob", 300, 999},      {0, "facebook", 401, 403},
    {1, "facebook", 101, 109},   {2, "facebook", 301, 309},   {0, "pangle", 407, 408},     {1, "pangle", 111, 112},
    {2, "pangle", 310, 311},     {0, "criteo", 999, 402},     {1, "criteo", 999, 110},     {2, "criteo", 999, 999},
    {0, "vorlund", 206, 999},    {1, "vorlund", 206, 999},    {2, "vorlund", 206, 999},    {3, "vorlund", 999, 999},
    {0, "admob_open", 999, 999}, {1, "admob_open", 500, 999}, {1, "unity", 105, 999},      {2, "unity", 305, 999},
    {0, "unity", 999, 999},      {1, "ironsource", 107, 999}, {2, "ironsource", 307, 999}, {1, "vungle", 104, 999},
    {2, "vungle", 999, 999},     {0, "smaato", 405, 999},     {1, "smaato", 999, 999},     {0, "applovin", 406, 999},
    {0, "Facebook", 999, 999},   {1, "facebook ", 999, 999},  {1, "", 999, 999},           {-1, "admob", 999, 999},
    {999, "facebook", 999, 999},
};

TEST(AdTypes, NetworkNamesGiveCodesOnlyWhenSpelledExactly) {
    for (const NameRow& row : kNames) {
        SCOPED_TRACE(std::string(row.name) + " kind " + std::to_string(row.kind));
        // The same name and kind can give two codes: "facebook" with kind 1 is 101 as a unit and
        // 109 as a bidder.
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(row.kind, row.name), row.waterfall);
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(row.kind, row.name), row.bidder);
    }
}

TEST(AdTypes, NoInterstitialHasClosedBeforeTheFirstStamp) {
    // Zero stands for "none closed yet", so this must be read before anything in the process sets
    // the stamp.
    EXPECT_EQ(AdGlobalData::getInstance()->getLastInstersitialAdShowTime(), 0);
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    EXPECT_GT(AdGlobalData::getInstance()->getLastInstersitialAdShowTime(), 0);
}

}  // namespace
}  // namespace ad
