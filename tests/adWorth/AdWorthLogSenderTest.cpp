// The ad event log records: their members, and the one stored effect, the last country.
#include <gtest/gtest.h>

#include <vector>

#include "adWorth/AdWorthLogSender.h"
#include "engine/io/UserDefault.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthLogSender;

// An observer copies each record into records, in call order, so the tests can check records that
// are not sent anywhere.
class AdWorthLogSenderTest : public AdWorthJavaFixture {
protected:
    void SetUp() override {
        AdWorthJavaFixture::SetUp();
        AdWorthLogSender::getInstance()->setRecordObserver(
            [this](const pz::Json& record) { records.push_back(record); });
    }
    void TearDown() override {
        // The sender is a singleton and outlives the test, while the observer points into this
        // fixture. It is detached before the fixture goes away.
        AdWorthLogSender::getInstance()->setRecordObserver(nullptr);
        AdWorthJavaFixture::TearDown();
    }
    std::vector<pz::Json> records;
};

// Each country is compared with the last one stored, so the second US adds nothing and DE adds the
// second record. Going back to an earlier country would count as new again.
TEST_F(AdWorthLogSenderTest, ACountryRecordIsBuiltOnlyForANewCountry) {
    AdWorthLogSender* log = AdWorthLogSender::getInstance();
    log->onAdWorthCountryGot("US");
    log->onAdWorthCountryGot("US");
    log->onAdWorthCountryGot("DE");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].dump(), R"({"country":"US","id":2})");
    EXPECT_EQ(records[1]["country"].string_value(), "DE");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(AdWorthLogSender::kLastCountryKey), "DE");
}

TEST_F(AdWorthLogSenderTest, ALoadFailureCarriesItsMessageOnlyWithoutTheFlag) {
    AdWorthLogSender* log = AdWorthLogSender::getInstance();
    // With the flag set the result is 2 and the message is left out, although one is passed.
    // Without it the result is 3 and the message appears as err_msg.
    log->onAdLoadFailed("k", true, "no fill");
    log->onAdLoadFailed("k", false, "timeout");
    log->onAdShouldShow_Interstitial();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].dump(), R"({"ad_id":"k","id":4,"result":2})");
    EXPECT_EQ(records[1].dump(), R"({"ad_id":"k","err_msg":"timeout","id":4,"result":3})");
    EXPECT_EQ(records[2].dump(), R"({"ad_type":2,"id":8})");
}

TEST_F(AdWorthLogSenderTest, NoEntryPointSendsOrStoresAnythingElse) {
    AdWorthLogSender* log = AdWorthLogSender::getInstance();
    log->onLevelStart(7);
    log->onAdLoadSuccessed("k");
    log->onAdShow("k");
    log->onAdClicked("k");
    log->onAdSourceGot("s2s", "unityads", "f", "c", "US", "", 1.5f);
    log->onAppPause();
    log->onAppResume();
    // Frames run before the count is read, so that a request sent late would still be seen.
    settle();
    EXPECT_EQ(records.size(), 7u);
    // Index 4 is the fifth call, onAdSourceGot. It carries a country too, yet must not store it as
    // the last one.
    EXPECT_EQ(records[4]["price"].number_value(), 1.5);
    EXPECT_EQ(gateway.requestCount(), 0u);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(AdWorthLogSender::kLastCountryKey));
}

TEST_F(AdWorthLogSenderTest, TheRecordCounterStartsAgainAfterItsLimit) {
    auto* store = engine::UserDefault::getInstance();
    // The stored number is the last one used. From 2147483644 the counter gives 2147483645, its
    // highest value, then 0 and 1, so it wraps before the int range ends at 2147483647.
    store->setIntegerForKey(AdWorthLogSender::kLogIndexKey, 2147483644);
    AdWorthLogSender* log = AdWorthLogSender::getInstance();
    EXPECT_EQ(log->_logIndex(), 2147483645);
    EXPECT_EQ(log->_logIndex(), 0);
    EXPECT_EQ(log->_logIndex(), 1);
}

}  // namespace
}  // namespace tembril::test
