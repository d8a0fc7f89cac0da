// The country and eCPM table: the IP lookup, the stored sources, the server table and its merge, and the
// look-ups of an ad key's value.
#include <gtest/gtest.h>

#include "adWorth/AdWorthUtils.h"
#include "engine/io/UserDefault.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

class EcpmTableTest : public AdWorthJavaFixture {};

TEST_F(EcpmTableTest, FirstLaunchTakesTheIpCountryLoadsItsBuiltInTableAndAsksTheServer) {
    gateway.script(kCountryPath, {LoopbackGateway::ok("DE")});
    gateway.script(kEcpmPath, {LoopbackGateway::ok(R"({"b":{"admob_inter_1":8.5,"new_key":2}})")});
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    EXPECT_EQ(worth->getCountry(), "");
    settle();

    EXPECT_EQ(store()->getStringForKey(AdWorthUtils::kIpCountryKey), "DE");
    EXPECT_EQ(worth->getCountry(), "DE");
    const auto asked = gateway.requestsTo(kEcpmPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, std::string(kEcpmPath) + "?packagename=" + kTestPackage + "&country=DE");
    // The server's values win; the built-in keys it lacks keep theirs.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_inter_1"), 8.5f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("new_key"), 2.0f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_video_1"), 9.8f);
    EXPECT_FLOAT_EQ(worth->getBidderDefaultTable().at("pangle_video_bid_1"), 5.6f);
    const pz::Json stored = pz::Json::parse(store()->getStringForKey(AdWorthUtils::kServerTableKey));
    EXPECT_DOUBLE_EQ(stored["admob_inter_1"].number_value(), 8.5);
    EXPECT_TRUE(stored["admob_video_1"].is_number());
}

TEST_F(EcpmTableTest, AnIpAnswerOfNoneOrMoreThanThreeCharactersIsIgnored) {
    for (const char* answer : {"", "DEUX"}) {
        SCOPED_TRACE(answer);
        gateway.script(kCountryPath, {LoopbackGateway::ok(answer)});
        AdWorthUtils::getInstance()->refreshOnCountryChanged("");
        settle();
        EXPECT_FALSE(store()->hasKey(AdWorthUtils::kIpCountryKey));
        EXPECT_EQ(AdWorthUtils::getInstance()->getCountry(), "");
    }
    EXPECT_TRUE(gateway.requestsTo(kEcpmPath).empty());
}

TEST_F(EcpmTableTest, TheFirstNonEmptySourceDecidesSoTheCountryNeverFlips) {
    // The install source says US, the stored lookup says DE: passing over the source that equals the current
    // country used to let DE take over at the next refresh, and US at the one after.
    storeInstallSource("facebook", "US");
    store()->setStringForKey(AdWorthUtils::kIpCountryKey, "DE");
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    for (int refresh = 0; refresh < 3; ++refresh) {
        worth->refreshOnCountryChanged("");
        settle();
        EXPECT_EQ(worth->getCountry(), "US");
    }
    // Only the real change asked for the table; a source other than the country keeps the lookup quiet.
    EXPECT_EQ(gateway.requestsTo(kEcpmPath).size(), 1u);
    EXPECT_TRUE(gateway.requestsTo(kCountryPath).empty());
}

TEST_F(EcpmTableTest, TheLookupIsAskedWhileEverySourceIsEmptyOrTheCurrentCountry) {
    gateway.script(kCountryPath, {LoopbackGateway::ok("FR")});
    store()->setStringForKey(AdWorthUtils::kCountryKey3, "FR");
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    settle();
    EXPECT_EQ(worth->getCountry(), "FR");
    EXPECT_TRUE(gateway.requestsTo(kCountryPath).empty());
    worth->refreshOnCountryChanged("");
    settle();
    // The lookup answers the current country: stored, and no refresh loop follows.
    EXPECT_EQ(gateway.requestsTo(kCountryPath).size(), 1u);
    EXPECT_EQ(store()->getStringForKey(AdWorthUtils::kIpCountryKey), "FR");
}

TEST_F(EcpmTableTest, AnOutsideCountryIsEncodedInTheTableQuery) {
    store()->setStringForKey(AdWorthUtils::kCountryKey2, "D&x=1\r\nX");
    AdWorthUtils::getInstance();
    settle();
    const auto asked = gateway.requestsTo(kEcpmPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, std::string(kEcpmPath) + "?packagename=" + kTestPackage + "&country=D%26x%3D1%0D%0AX");
}

TEST_F(EcpmTableTest, TheServerMergeKeepsTheLastMemberAndTheOldKeys) {
    gateway.script(kEcpmPath, {LoopbackGateway::ok(R"({"a":{"k":1,"only_a":3},"b":{"k":2},"c":5})"),
                               LoopbackGateway::ok("{}"), LoopbackGateway::ok("not json")});
    store()->setStringForKey(AdWorthUtils::kIpCountryKey, "JP");
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    settle();
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("k"), 2.0f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("only_a"), 3.0f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_banner_1"), 0.99f);
    const size_t merged = worth->getEcpmTable().size();

    // An empty answer stores the table as it is; an unparsable one changes nothing.
    store()->deleteValueForKey(AdWorthUtils::kServerTableKey);
    worth->readEcpmFromServer();
    settle();
    EXPECT_EQ(pz::Json::parse(store()->getStringForKey(AdWorthUtils::kServerTableKey)).object_items().size(), merged);
    worth->setEcpmForAdKey("k", 7);
    worth->readEcpmFromServer();
    settle();
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("k"), 7.0f);
}

TEST_F(EcpmTableTest, AKeyMissingFromTheTableTakesTheValueOfTheTextAfterItsFirstUnderscore) {
    store()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
    store()->setStringForKey(AdWorthUtils::kServerTableKey, R"({"rest":1.5,"b_c":2.5,"plain":3})");
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    const struct {
        const char* key;
        float ecpm;
    } cases[] = {{"plain", 3}, {"x_rest", 1.5f}, {"a_b_c", 2.5f}, {"x_", 0}, {"unknown", 0}, {"x_plain_y", 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(worth->getEcpmForAdKey(c.key), c.ecpm) << c.key;
    // The stored table is preferred to the built-in one, whose keys join it only at the first load after an
    // install or update.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_inter_1"), 9.0f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("rest"), 1.5f);
}

}  // namespace
}  // namespace tembril::test
