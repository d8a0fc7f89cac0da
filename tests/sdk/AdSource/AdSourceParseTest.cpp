// Referrer labels, deep-link fields and the shortened deep link.
#include <gtest/gtest.h>

#include "app/BuildSettings.h"
#include "engine/core/Ref.h"
#include "sdk/AdSource/AdSource.h"
#include "sdk/AdSource/AdSourceParse.h"

namespace tembril::test {
namespace {

using namespace adsource;

// Feeds tables of referrer and link text to the parsing functions, then builds records to see how
// a long deep link is shortened. Default BuildSettings are installed before each test, and the
// inputs take their prefix from deepLinkPrefix() instead of a literal. Records are left to the
// autorelease pool, which is drained when the test ends, so a test can use the pointers freely
// until then.
class AdSourceParse : public ::testing::Test {
protected:
    void SetUp() override { BuildSettings::install(BuildSettings()); }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
    static std::string link(const std::string& query) { return deepLinkPrefix() + "/?" + query; }
};

// The name is matched as plain text followed by "=", whatever stands before it, so "xpid=7"
// answers for pid while "p" finds nothing in "pid=x". The value keeps any further "=": "pid=a=b&"
// gives "a=b".
TEST_F(AdSourceParse, ReadUrlParamFindsTheKeyAnywhereAndStopsAtTheNextAmpersand) {
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"a=1&pid=x&b=2", "pid", "x"}, {"pid=", "pid", ""}, {"pid=x", "p", ""},
        {"xpid=7&c=1", "pid", "7"},    {"", "pid", ""},     {"pid=a=b&", "pid", "a=b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readUrlParam(c.text, c.name), c.value) << c.text;
}

// An earlier rule wins only if it yields something: the empty utm_source falls through to
// mat_click_id. The gclid rule needs the key at the very start, so "x=1&gclid=abc" has no label. A
// deep link with a pid counts as facebook only under the configured prefix, and a utm_source in it
// is preferred.
TEST_F(AdSourceParse, ReferrerLabelsFollowTheirRulesInOrder) {
    const struct {
        std::string referrer;
        const char* label;
    } cases[] = {
        {"", ""},
        {"utm_source=google-play&utm_medium=organic", "google-play"},
        {"utm_source=&mat_click_id=5", "mat_click_id"},
        {"gclid=abc", "gclid"},
        {"x=1&gclid=abc", ""},
        {deepLinkPrefix() + "/?utm_source=unityads", "unityads"},
        {deepLinkPrefix() + "/?pid=1", "facebook"},
        {"kelgame://elsewhere/?pid=1", ""},
        {"q=adsplayload=CAE1", "adsplayload"},
        {"campaigntype=a&network=x", "campaigntype=a"},
        {"pcampaignid=inline|youtubeads", "youtubeads"},
        {"pcampaignid=inline", ""},
    };
    for (const auto& c : cases) {
        // Both entry points must give the same label for the same text, so each row is run through
        // the two of them.
        EXPECT_EQ(parseGoogleReferrerBoradcast(c.referrer), c.label) << c.referrer;
        EXPECT_EQ(parseGoogleReferrerApi(c.referrer), c.label) << c.referrer;
    }
}

TEST_F(AdSourceParse, ADeepLinkFillsTheFieldsOfItsKind) {
    std::string from, creative, country, campaign, deepLink;
    float price = 0;
    const std::string creativeLink = link("pid=fb1&creative_name=c1&ecpm=2.5&country=BR&campaign_id=77");
    parseFacebookApiReferrer(creativeLink, from, creative, country, price, campaign, deepLink);
    EXPECT_EQ(from, "fb1");
    EXPECT_EQ(creative, "c1");
    EXPECT_EQ(country, "BR");
    EXPECT_FLOAT_EQ(price, 2.5f);
    EXPECT_EQ(campaign, "77");
    EXPECT_EQ(deepLink, creativeLink);

    // A link with video instead of creative_name takes its price from price, not ecpm, and leaves
    // the deep link argument as it was.
    std::string videoDeepLink = "kept";
    // The variables still hold the first link's values, which is how the emptied from shows that a
    // missing parameter overwrites. The price "1.5x" reads up to the x.
    parseFacebookApiReferrer(link("video=clip&price=1.5x"), from, creative, country, price, campaign, videoDeepLink);
    EXPECT_EQ(creative, "clip");
    EXPECT_FLOAT_EQ(price, 1.5f);
    EXPECT_EQ(from, "") << "absent parameters are assigned too";
    EXPECT_EQ(videoDeepLink, "kept");
}

TEST_F(AdSourceParse, AnyOtherTextChangesNothing) {
    std::string from = "f", creative = "c", country = "n", campaign = "m", deepLink = "d";
    float price = 4;
    // The second text stops short of the full prefix. The third has the right parameters behind a
    // foreign scheme, so the prefix alone must decide.
    for (const char* text : {"", "kelgame:/", "https://x/?pid=1&creative_name=2"}) {
        parseFacebookApiReferrer(text, from, creative, country, price, campaign, deepLink);
        EXPECT_EQ(from + creative + country + campaign + deepLink, "fcnmd") << text;
        EXPECT_EQ(price, 4) << text;
    }
}

TEST_F(AdSourceParse, PricesReadTheLeadingDecimalAndNeverAnInfinity) {
    // Reading stops at the first character that cannot continue a decimal: "0x10" gives 0 and "3e"
    // gives 3. 1e99 and -1e39 lie beyond the range of a float and become 0 instead of an infinity.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2.5", 2.5f}, {" -1e2x", -100}, {"1e99", 0},  {"-1e39", 0}, {"inf", 0}, {"nan", 0},
        {"0x10", 0},   {"", 0},          {".5", 0.5f}, {"5.", 5},    {"3e", 3},  {"e5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingFloat(c.text), c.value) << c.text;
    std::string from, creative, country, campaign, deepLink;
    float price = 0;
    parseFacebookApiReferrer(link("video=v&price=1e99"), from, creative, country, price, campaign, deepLink);
    EXPECT_EQ(price, 0);
}

AdSource* deepLinkRecord(const std::string& link, const std::string& from, const std::string& creative) {
    AdSource* record = AdSource::create();
    record->init(FACEBOOK_API, "facebook", from, creative, "", 0, "", link);
    return record;
}

TEST_F(AdSourceParse, AShortDeepLinkComesBackWholeAndALongOneIsShortenedStepByStep) {
    const std::string hundred = std::string(100, 'a');
    EXPECT_EQ(deepLinkRecord(hundred, "", "")->getProcessedFbDeeplink(), hundred);
    // The limit and the cut differ by one: 100 bytes pass whole, while 101 bytes are cut to 99.
    EXPECT_EQ(deepLinkRecord(hundred + "b", "", "")->getProcessedFbDeeplink(), std::string(99, 'a'));

    // Without its prefix it fits, so its creative and pid stay.
    const std::string query = "?pid=p1&creative_name=c1&" + std::string(70, 'z');
    const std::string longLink = deepLinkPrefix() + query;
    // Guards the case itself: the query alone is 25 + 70 = 95 bytes, so only the prefix takes the
    // link over 100.
    ASSERT_GT(longLink.size(), 100u);
    EXPECT_EQ(deepLinkRecord(longLink, "p1", "c1")->getProcessedFbDeeplink(), query);

    // Still too long: the creative goes, then the pid.
    const std::string longer = deepLinkPrefix() + "?pid=p1&creative_name=c1&" + std::string(80, 'z');
    // The query is 25 + 80 = 105 bytes; dropping the 17 bytes of "creative_name=c1&" leaves 88,
    // which fits, so the pid stays.
    EXPECT_EQ(deepLinkRecord(longer, "p1", "c1")->getProcessedFbDeeplink(), "?pid=p1&" + std::string(80, 'z'));
    const std::string longest = deepLinkPrefix() + "?pid=p1&creative_name=c1&" + std::string(95, 'z');
    // Here 120 bytes shrink to 103 without the creative, still over 100. Removing "pid=p1" leaves
    // 97, and its "&" remains behind the "?".
    EXPECT_EQ(deepLinkRecord(longest, "p1", "c1")->getProcessedFbDeeplink(), "?&" + std::string(95, 'z'));
}

TEST_F(AdSourceParse, TheCutNeverSplitsACharacter) {
    // 98 ASCII bytes, then three-byte characters: the 99-byte cut falls inside the first of them.
    const std::string text = std::string(98, 'a') + "美国美国";
    const std::string cut = deepLinkRecord(text, "", "")->getProcessedFbDeeplink();
    EXPECT_EQ(cut, std::string(98, 'a'));
    // The first character ends exactly at byte 99 (96 + 3), so it is kept whole and only the
    // second goes.
    EXPECT_EQ(cutAtCharacter(std::string(96, 'a') + "美国", 99), std::string(96, 'a') + "美");
    EXPECT_EQ(cutAtCharacter(std::string(120, 'a'), 99), std::string(99, 'a')) << "ASCII keeps its 99 bytes";
}

}  // namespace
}  // namespace tembril::test
