// Floor prices from the tracking server: when a level start may ask, what the answer writes into the eCPM
// table, and the floor record.
#include <gtest/gtest.h>

#include "ad/AdPool.h"
#include "adWorth/AdWorthRequestController.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefault.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthRequestController;
using ad::AdWorthUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// The floor endpoint answers with base64 text around the JSON, unlike the country and eCPM
// endpoints, so a scripted floor has to be wrapped first.
LoopbackGateway::Answer encoded(const std::string& json) {
    return LoopbackGateway::ok(engine::base64::encode(json));
}

class FloorsTest : public AdWorthJavaFixture {
protected:
    void SetUp() override {
        AdWorthJavaFixture::SetUp();
        // Country and table have to be stored before a test first fetches the singletons, which
        // read them when they are created. With each listed key worth 1, a floor that was written
        // shows up as a different value.
        store()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
        store()->setStringForKey(AdWorthUtils::kServerTableKey, R"({"sm_1":1,"pg_1":1,"pg_2":1})");
        gateway.script(kFloorPath, {encoded(R"({"banner":0.8})")});
    }
};

TEST_F(FloorsTest, ALevelStartAsksAtMostOnceIn181SecondsAndFiveLevelsHigher) {
    AdWorthRequestController* floors = AdWorthRequestController::getInstance();
    // Both conditions are measured from the last start that asked. Level 8 at second 181 passes
    // because it is 5 above level 3 and 181 seconds after it; level 7 is one short. The refused
    // level 20 at second 100 leaves no trace, or level 8 could not pass.
    const struct {
        int64_t second;
        int level;
        bool asks;
    } starts[] = {{0, 3, true},     {100, 20, false}, {181, 7, false}, {181, 8, true},
                  {300, 13, false}, {362, 2, false},  {362, 13, true}};
    // The gateway keeps its requests across the loop, so the expected number is a running total.
    size_t expected = 0;
    for (const auto& start : starts) {
        setNow(kStart + start.second);
        floors->onLevelStart(start.level);
        settle();
        expected += start.asks ? 1 : 0;
        EXPECT_EQ(gateway.requestsTo(kFloorPath).size(), expected) << "level " << start.level << " at " << start.second;
    }
    EXPECT_EQ(gateway.requestsTo(kFloorPath)[0].target,
              std::string(kFloorPath) + "?country=US&packagename=" + kTestPackage);
}

TEST_F(FloorsTest, WithoutACountryNothingIsAskedOrRecorded) {
    store()->deleteValueForKey(AdWorthUtils::kIpCountryKey);
    // The failed lookup keeps the country unknown during the first start; an answer would supply
    // one.
    gateway.script(kCountryPath, {LoopbackGateway::status(500)});
    AdWorthRequestController::getInstance()->onLevelStart(10);
    store()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
    // The table object already exists with an empty country, so it has to be refreshed to take up
    // the one just stored. The second start has the same level and time as the first, and would be
    // refused on both counts had the first been recorded.
    AdWorthUtils::getInstance()->refreshOnCountryChanged("");
    AdWorthRequestController::getInstance()->onLevelStart(10);
    settle();
    EXPECT_EQ(gateway.requestsTo(kFloorPath).size(), 1u) << "the first start recorded nothing";
}

TEST_F(FloorsTest, AKindFloorSetsTheFirstUnitOfThePoolNamedByThePlatform) {
    AdWorthRequestController* floors = AdWorthRequestController::getInstance();
    const ad::PoolItems banners = {ad::AdPoolItem::create("adm_1", "admob", 1),
                                   ad::AdPoolItem::create("sm_1", "smaato", 2),
                                   ad::AdPoolItem::create("sm_2", "smaato", 1)};
    // The platform name picks the pool, so adm_1 is passed over although it heads the list, and
    // sm_1 is set as the first smaato unit. Then sm_2 reads 0 because neither it nor the text
    // after its underscore is in the table.
    floors->setEcpmDataByID(banners, "smaato", 0.8f);
    EXPECT_FLOAT_EQ(AdWorthUtils::getInstance()->getEcpmForAdKey("sm_1"), 0.8f);
    EXPECT_FLOAT_EQ(AdWorthUtils::getInstance()->getEcpmForAdKey("sm_2"), 0);

    // The banner floor is recorded under platform and kind. The two negative floors leave no
    // entry.
    floors->setDataFromServer("smaato", 0.8f, -1, -999);
    EXPECT_EQ(floors->getFloorRecord(), (std::map<std::string, float>{{"smaato_banner", 0.8f}}));
    const pz::Json stored = pz::Json::parse(store()->getStringForKey(AdWorthRequestController::kFloorRecordKey));
    EXPECT_FLOAT_EQ(static_cast<float>(stored["smaato_banner"].number_value()), 0.8f);
}

TEST_F(FloorsTest, PerKeyFloorsSetTheirKeysAndSkipNegativeAndNonNumberValues) {
    gateway.script(kFloorPath,
                   {encoded(R"({"banner":-1,"floor_prices":{"banners":{"pg_1":0.6,"pg_2":-3},"videos":{"v":"x"}}})")});
    AdWorthRequestController::getInstance()->onLevelStart(1);
    settle();
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    // A floor replaces the table's value even when it is lower, here 1 by 0.6.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("pg_1"), 0.6f);
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("pg_2"), 1) << "a negative floor is skipped";
    // The table is searched directly because a look-up would give 0 for a missing key as well as
    // for a stored zero.
    EXPECT_FALSE(worth->getEcpmTable().count("v"));
    EXPECT_EQ(AdWorthRequestController::getInstance()->getFloorRecord(),
              (std::map<std::string, float>{{"pg_1", 0.6f}}));
}

TEST_F(FloorsTest, AnUndecodableAnswerChangesNoUnitOutsideTheMarkedPoolsAndKeepsTheStoredRecord) {
    // The record is read when the controller is created, so it must be in the store before
    // getInstance.
    store()->setStringForKey(AdWorthRequestController::kFloorRecordKey, R"({"old":1.5})");
    gateway.script(kFloorPath, {LoopbackGateway::ok("%%%")});
    AdWorthRequestController* floors = AdWorthRequestController::getInstance();
    EXPECT_EQ(floors->getFloorRecord().size(), 1u) << "read back at creation";
    floors->onLevelStart(1);
    settle();
    EXPECT_TRUE(floors->getFloorRecord().empty()) << "cleared in memory";
    // The stored text outlives the cleared memory, so a controller created later would read the
    // old record back.
    EXPECT_EQ(store()->getStringForKey(AdWorthRequestController::kFloorRecordKey), R"({"old":1.5})");
    EXPECT_FLOAT_EQ(AdWorthUtils::getInstance()->getEcpmForAdKey("sm_1"), 1);
}

TEST_F(FloorsTest, AnOutsideCountryIsEncodedInTheFloorQuery) {
    store()->setStringForKey(AdWorthUtils::kIpCountryKey, "U S");
    AdWorthRequestController::getInstance()->onLevelStart(1);
    settle();
    ASSERT_EQ(gateway.requestsTo(kFloorPath).size(), 1u);
    // The space becomes a plus sign, as in form encoding.
    EXPECT_EQ(gateway.requestsTo(kFloorPath)[0].target,
              std::string(kFloorPath) + "?country=U+S&packagename=" + kTestPackage);
}

}  // namespace
}  // namespace tembril::test
