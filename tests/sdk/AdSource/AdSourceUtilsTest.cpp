// The attribution controller with the Java layer and the loopback gateway: the answers of each source, the
// priority rule, the server's replies, the snapshot upload and the start-version gate.
#include <gtest/gtest.h>

#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdMobNetWork.h"
#include "sdk/AdSource/AdSourceData.h"
#include "sdk/AdSource/AdSourceNetStates.h"
#include "sdk/AdSource/AdSourceParse.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/AttributionTestSupport.h"
#include "sdk/AdSource/IDFATool.h"
#include "sdk/VorlundPlatform.h"
#include "support/AdWorthFixture.h"

namespace tembril::test {
namespace {

using namespace adsource;

// Drives AdSourceUtils the way the game and the Java layer do, and checks the results in the
// stored records, the request slots, the recorded Java calls and the requests that reached the
// loopback gateway. An answer passes from a platform callback or a scripted reply into the record
// of its kind, and replaces the best source only if it ranks higher. Slots keep a request from
// being sent twice, while finished flags are kept in the store. Replies must be scripted before
// the call that fetches them, and frames must run before a result is checked.
AdSourceData* data() {
    return AdSourceData::getInstance();
}
AdSourceNetStates* slots() {
    return AdSourceNetStates::getInstance();
}
engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

class AdSourceUtilsTest : public AdWorthJavaFixture {
protected:
    // The base has to be set up first. The Java calls are cleared last, so that calls made during
    // setup do not enter the counts below.
    void SetUp() override {
        AdWorthJavaFixture::SetUp();
        connectSettingsStore();
        clearJavaCalls();
    }
    // Puts the same identifier under both keys: the server request and the snapshot are tested
    // with it present. Tests that need it missing simply do not call this.
    static void storeIdentifiers() {
        store()->setStringForKey(AdSourceUtils::kIdfaKey, "ad-5");
        store()->setStringForKey(IDFATool::kIdentifierKey, "ad-5");
    }
    // The fields are pasted in as ready JSON, so callers supply their own quotes and commas. The
    // status is the number 1; the text "1" counts as a failure.
    static std::string serverReply(const std::string& fields) { return R"({"status":1,"data":[)" + fields + "]}"; }
    AdSourceUtils* controller = AdSourceUtils::getInstance();
};

TEST_F(AdSourceUtilsTest, ANullDeepLinkFinishesWithoutARecordAndAnEmptyReferrerStillMakesOne) {
    controller->requestAllSource();
    EXPECT_EQ(countJavaCalls("callFacebookApi_strata"), 1);
    EXPECT_EQ(countJavaCalls("callGoogleReferrerApi"), 1);
    EXPECT_EQ(slots()->getState(NET_FACEBOOK_API), NET_STATE_SENDING);
    // The deep link slot is still sending, so the second round skips it, while the broadcast has
    // no such guard.
    controller->requestAllSource();
    EXPECT_EQ(countJavaCalls("callFacebookApi_strata"), 1) << "a request in flight is not sent twice";
    EXPECT_EQ(countJavaCalls("requestGoogleReferrerBroadcast"), 2) << "the broadcast is asked every time";

    // The Java layer answers "null" and an empty referrer in a later frame.
    ASSERT_TRUE(framesUntil([] { return data()->isSourceRequestFinished(GOOGLE_REFERRER); }));
    EXPECT_TRUE(data()->isSourceRequestFinished(FACEBOOK_API));
    // "null" ends the request without a record, whereas the empty referrer below is stored with
    // its kind and an empty channel. With priority 1 against 0 it even becomes the best source.
    EXPECT_EQ(data()->getSource(FACEBOOK_API)->fromType, NONE);
    EXPECT_EQ(slots()->getState(NET_FACEBOOK_API), NET_STATE_DONE);
    EXPECT_TRUE(data()->isSourceRequestFinished(GOOGLE_REFERRER));
    EXPECT_EQ(data()->getSource(GOOGLE_REFERRER)->fromType, GOOGLE_REFERRER);
    EXPECT_EQ(data()->getMaxPrioritySource()->fromType, GOOGLE_REFERRER) << "anything beats no source";
    EXPECT_FALSE(data()->isLogSynched());
}

TEST_F(AdSourceUtilsTest, AFacebookReferrerTiesWithTheDeepLinkAndIsOnlyStored) {
    const std::string link = deepLinkPrefix() + "/?pid=fb1&creative_name=c1&ecpm=2.5&country=BR";
    controller->platformCallback_onFacebookApiGot(link);
    EXPECT_EQ(controller->getCurrentChannel(), "facebook");
    EXPECT_EQ(data()->getMaxPrioritySource()->fbDeeplink, link);
    EXPECT_EQ(countJavaCalls("sendUserRetain"), 1);
    // This referrer reads as facebook and so ranks 3, equal to the deep link already held. A tie
    // keeps the earlier winner: fb1 stays current, no second sendUserRetain goes out, and fb2 is
    // found only in the record of its own kind.
    controller->platformCallback_onGoogleReferrerBroadcastGot(deepLinkPrefix() + "/?pid=fb2&video=v&price=1");
    EXPECT_EQ(controller->getCurrentSubChannelFrom(), "fb1");
    EXPECT_EQ(countJavaCalls("sendUserRetain"), 1);
    AdSource* referrer = data()->getSource(GOOGLE_REFERRER);
    EXPECT_EQ(referrer->channel, "facebook");
    EXPECT_EQ(referrer->subChannelFrom, "fb2");
    EXPECT_FLOAT_EQ(referrer->price, 1);
    EXPECT_FALSE(data()->isSourceRequestFinished(GOOGLE_REFERRER)) << "the broadcast marks nothing";
}

TEST_F(AdSourceUtilsTest, NoIdentifierNoServerRequest) {
    // The call returns before it takes the slot or writes a log entry, so a later call can still
    // go out once an identifier is known.
    controller->callS2SApi();
    settle();
    EXPECT_TRUE(gateway.requestsTo(kServerPath).empty());
    EXPECT_EQ(slots()->getState(NET_S2S), NET_STATE_IDLE);
    EXPECT_EQ(data()->getSourceLogString(), "");
}

TEST_F(AdSourceUtilsTest, AServerReplyOfAnotherLengthBlocksTheRequestForTheRun) {
    storeIdentifiers();
    // Seven fields fit neither the nine-field reply nor the six-field one used in the other tests.
    // The slot then stays at sending, and the second call is turned away as if a request were
    // still in flight.
    gateway.script(kServerPath, {LoopbackGateway::ok(serverReply(R"("a","b","c","d","e","f","g")"))});
    controller->callS2SApi();
    settle();
    controller->callS2SApi();
    settle();
    EXPECT_EQ(gateway.requestsTo(kServerPath).size(), 1u);
    EXPECT_EQ(slots()->getState(NET_S2S), NET_STATE_SENDING);
    EXPECT_FALSE(data()->isSourceRequestFinished(S2S));
}

TEST_F(AdSourceUtilsTest, AFailedServerReplyIsAskedAgainAndAShortOneWithoutChannelStillFinishes) {
    storeIdentifiers();
    // The replies are used in order: a status given as text, a body that is not JSON, then a valid
    // six-field reply with an empty channel.
    gateway.script(kServerPath, {LoopbackGateway::ok(R"({"status":"1","data":[]})"), LoopbackGateway::ok("<html>"),
                                 LoopbackGateway::ok(serverReply(R"("","pid","cmp","rec","game","1699000123")"))});
    // A failed slot, unlike a sending one, lets the next call through, so each round uses up one
    // scripted reply.
    for (int attempt = 0; attempt < 2; ++attempt) {
        controller->callS2SApi();
        settle();
        EXPECT_EQ(slots()->getState(NET_S2S), NET_STATE_FAILED) << attempt;
    }
    controller->callS2SApi();
    settle();
    EXPECT_EQ(gateway.requestsTo(kServerPath).size(), 3u);
    EXPECT_TRUE(data()->isSourceRequestFinished(S2S));
    EXPECT_EQ(data()->getSource(S2S)->fromType, NONE) << "no channel, no record";
    // The install time is the last field and is saved even though the empty channel prevents a
    // record.
    EXPECT_EQ(store()->getIntegerForKey(AdSourceUtils::kInstallTimeKey), 1699000123);
    EXPECT_NE(data()->getSourceLogString().find("@@_@@callS2SApi_finish@_@{\"status\":1"), std::string::npos);
}

TEST_F(AdSourceUtilsTest, AHugeServerPriceReadsAsZero) {
    storeIdentifiers();
    // The fifth of the nine fields is the price, sent as text. Being out of range costs only the
    // price; the channel is still taken.
    gateway.script(kServerPath, {LoopbackGateway::ok(serverReply(R"("net","p","c","DE","1e99","a","b","g","1")"))});
    controller->callS2SApi();
    settle();
    EXPECT_EQ(controller->getCurrentChannel(), "net");
    EXPECT_EQ(controller->getCurrentPrice(), 0);
}

TEST_F(AdSourceUtilsTest, TheSnapshotWaitsForTheIdentifierAndTheServerDate) {
    data()->addAndSaveLog("x");
    // Without an identifier nothing can be sent. The second call has one but no server date, so it
    // asks the Java layer for the date and again sends nothing; the entry stays due.
    controller->sendLogs();
    store()->setStringForKey(IDFATool::kIdentifierKey, "ad-5");
    controller->sendLogs();
    EXPECT_EQ(countJavaCalls("requestServerDate"), 1);
    settle();
    EXPECT_TRUE(gateway.requestsTo(kSnapshotPath).empty());
    EXPECT_FALSE(data()->isLogSynched());
}

TEST_F(AdSourceUtilsTest, ANewInstallsSnapshotCarriesEmptyRecords) {
    store()->setStringForKey(IDFATool::kIdentifierKey, "ad-5");
    // With the date already stored the upload can go out at once.
    VorlundPlatform::getInstance()->setLongForKey("ReturnServerLoginDate2", 20231114);
    data()->addAndSaveLog("callS2SApi_start");
    gateway.script(kSnapshotPath, {LoopbackGateway::ok(R"({"status":1})")});
    controller->sendLogs();
    settle();
    const auto sent = gateway.requestsTo(kSnapshotPath);
    ASSERT_EQ(sent.size(), 1u);
    const pz::Json fields = payloadOf(sent[0])["i"];
    ASSERT_EQ(fields.array_items().size(), 30u);
    // Records that do not exist still fill their places, so the snapshot keeps its 30 positions:
    // text places hold an empty string and number places hold 0, not null.
    for (size_t index : {3, 4, 5, 6, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 25, 26, 27})
        EXPECT_EQ(fields[index], pz::Json("")) << index;
    for (size_t index : {7, 15, 20, 24, 28})
        EXPECT_EQ(fields[index], pz::Json(0.0)) << index;
    EXPECT_TRUE(data()->isLogSynched());
    controller->sendLogs();
    settle();
    EXPECT_EQ(gateway.requestsTo(kSnapshotPath).size(), 1u) << "nothing new, nothing sent";
}

TEST_F(AdSourceUtilsTest, ASourceArrivingDuringAnUploadIsSentByTheNextOne) {
    storeIdentifiers();
    VorlundPlatform::getInstance()->setLongForKey("ReturnServerLoginDate2", 20231114);
    gateway.script(kSnapshotPath, {LoopbackGateway::ok(R"({"status":1})")});
    data()->addAndSaveLog("x");
    controller->sendLogs();
    // Makes sure the upload is really in flight; if it had already ended, the source below would
    // arrive too late to test anything.
    ASSERT_EQ(slots()->getState(NET_LOGS), NET_STATE_SENDING);
    // The new source makes the log due again while the older snapshot is under way. Its
    // acknowledgement may finish the slot but must not mark the log as sent, or "store2" would
    // never be uploaded.
    controller->platformCallback_onGoogleReferrerApiGot("utm_source=store2");
    settle();
    EXPECT_EQ(slots()->getState(NET_LOGS), NET_STATE_DONE);
    EXPECT_FALSE(data()->isLogSynched()) << "the acknowledged upload did not carry the new source";
    controller->sendLogs();
    settle();
    const auto sent = gateway.requestsTo(kSnapshotPath);
    ASSERT_EQ(sent.size(), 2u);
    // Position 3 carries the channel of the best source.
    EXPECT_EQ(payloadOf(sent[1])["i"][3].string_value(), "store2");
    EXPECT_TRUE(data()->isLogSynched());
}

TEST_F(AdSourceUtilsTest, ARefusedUploadStaysDue) {
    storeIdentifiers();
    VorlundPlatform::getInstance()->setLongForKey("ReturnServerLoginDate2", 20231114);
    // A valid reply with status 0 fails the slot and leaves the log due, so the next sendLogs()
    // repeats the upload and gets the second answer.
    gateway.script(kSnapshotPath, {LoopbackGateway::ok(R"({"status":0})"), LoopbackGateway::ok(R"({"status":1})")});
    data()->addAndSaveLog("x");
    controller->sendLogs();
    settle();
    EXPECT_EQ(slots()->getState(NET_LOGS), NET_STATE_FAILED);
    EXPECT_FALSE(data()->isLogSynched());
    controller->sendLogs();
    settle();
    EXPECT_EQ(gateway.requestsTo(kSnapshotPath).size(), 2u);
    EXPECT_TRUE(data()->isLogSynched());
}

TEST_F(AdSourceUtilsTest, TheIgnoreRequestGoesOutOnceABetterSourceHoldsAndStopsWhenAcknowledged) {
    storeIdentifiers();
    gateway.script(kServerPath, {LoopbackGateway::ok(serverReply(R"("net","p","c","DE","0.5","a","b","g","1")"))});
    // The first attempt meets a 500 and the second is acknowledged, which makes the two requests
    // counted below.
    gateway.script(kIgnorePath, {LoopbackGateway::status(500), LoopbackGateway::ok(R"({"status":1})")});
    controller->callS2SApi();
    settle();
    EXPECT_TRUE(gateway.requestsTo(kIgnorePath).empty()) << "the server's own source holds";
    // The deep link ranks 3 against the server's 2 and takes over, which is what makes the ignore
    // request due.
    controller->platformCallback_onFacebookApiGot(deepLinkPrefix() + "/?pid=f&video=v");
    play(20);  // the gateway client's retries
    EXPECT_TRUE(data()->isIgnoreS2SRequestSent());
    EXPECT_EQ(gateway.requestsTo(kIgnorePath).size(), 2u);
    // Another source arrives after the acknowledgement; the stored flag keeps the count at two.
    controller->platformCallback_onGoogleReferrerApiGot("utm_source=x");
    settle();
    EXPECT_EQ(gateway.requestsTo(kIgnorePath).size(), 2u);
}

TEST_F(AdSourceUtilsTest, AnInstallBeforeTheStartVersionGathersNothingButTheJavaLayerCanStillAskTheServer) {
    // A start version one above the running one places this install before it.
    store()->setIntegerForKey("VorlundAppConfig_adSourceFirstSaveVersion_no1", kTestAppVersion + 1);
    storeIdentifiers();
    gateway.script(kServerPath, {LoopbackGateway::ok(serverReply(R"("net","p","c","DE","0.5","a","b","g","1")"))});
    controller->requestAllSource();
    EXPECT_TRUE(javaCalls().empty() || countJavaCalls("callFacebookApi_strata") == 0);
    EXPECT_EQ(countJavaCalls("requestGoogleReferrerBroadcast"), 0);
    // The direct call is not held back by the version. The reply marks the source finished, but it
    // creates no record and no current channel.
    controller->callS2SApi();
    settle();
    EXPECT_EQ(gateway.requestsTo(kServerPath).size(), 1u);
    EXPECT_TRUE(data()->isSourceRequestFinished(S2S));
    EXPECT_EQ(data()->getSource(S2S)->fromType, NONE) << "the answer is not taken in";
    EXPECT_EQ(controller->getCurrentChannel(), "");
}

TEST_F(AdSourceUtilsTest, FourConversionErrorsStopTheFirstOpenForTheRun) {
    // One event on the stack is passed in four times, so the callback must not take ownership of
    // it or alter its result.
    AdMobResponseEvent error(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_ERROR);
    for (int result = 0; result < 3; ++result)
        google_s2_sapi_callback(&error);
    // No identifier is stored, so the accepted try shows up as one waiter in IDFATool instead of a
    // request.
    controller->callGoogleS2SAPI();
    EXPECT_EQ(IDFATool::getInstance()->waitingCount(), 1u) << "three errors still allow a try";
    google_s2_sapi_callback(&error);
    controller->callGoogleS2SAPI();
    // A second accepted try would have made this two. The fourth error stops it before it starts
    // waiting, and the source is not marked as finished.
    EXPECT_EQ(IDFATool::getInstance()->waitingCount(), 1u);
    EXPECT_FALSE(data()->isSourceRequestFinished(GOOGLE_S2S_API));
}

}  // namespace
}  // namespace tembril::test
