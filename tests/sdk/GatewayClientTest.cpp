// The SDK's gateway client against the loopback gateway: endpoints and hosts, the answer rules, resends in
// game time, the single final "NETWORK_FAIL", POST bodies and downloads.
#include "sdk/VorlundNet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/net/Downloader.h"
#include "sdk/GatewayFixture.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::LoopbackGateway;

// Sends real requests through the shared VorlundNet client to a loopback gateway and checks what
// the caller hears. A test scripts answers for a path, sends with a listener and drives frames
// until a text arrives; the recorded requests and arrival times then show how many tries were made
// and how far apart. A try that fails or is not accepted is repeated after a wait, and the caller
// hears one text at the end. Downloads differ: they report progress texts first, are not resent by
// themselves, and run in two lanes.
constexpr const char* kShowPath = "/newPush/www/wwwroot/gateway.php?act=105&data=";
// The act number is the same as in the path above; only the folder tells the two apart.
constexpr const char* kConfigPath = "/adsaccount/www/gateway.php?act=105&data=";
// There is no query here, because a post carries its act and data in the body.
constexpr const char* kStatisticsPath = "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php";

class GatewayClientTest : public tembril::test::GatewayFixture {
protected:
    VorlundNet* net = VorlundNet::getInstance();
    Heard heard;

    sdk::GatewayCallback listener() {
        // The listener looks up the member when it is called, so a test can reset "heard" between
        // sends and use fresh listeners with the same record.
        return [this](const std::string& text) { heard(text); };
    }
    // Returns at the first text heard. A test that claims there is only one text has to run more
    // frames afterwards.
    bool driveUntilHeard() {
        return drive(net, [this] { return !heard.texts.empty(); });
    }
};

TEST_F(GatewayClientTest, AShowReportIsResentEveryFiveSecondsUntilTheStatusIsOne) {
    // Three answers fail in two ways, by HTTP status and by the status in the body. The fourth is
    // accepted, and it is also the last try that 3 resends allow.
    gateway.script(kShowPath, {LoopbackGateway::status(500), LoopbackGateway::ok("{\"status\":0}"),
                               LoopbackGateway::status(500), LoopbackGateway::ok("{\"status\":1,\"id\":7}")});
    net->sendHttp(NET_ACT_HOUSE_AD_SHOW, "abc-_=", listener(), 3, 5);
    ASSERT_TRUE(driveUntilHeard());

    EXPECT_EQ(heard.texts, std::vector<std::string>{"{\"status\":1,\"id\":7}"});
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        // The data is appended to the path as it stands, and each resend repeats the same target.
        EXPECT_EQ(request.target, std::string(kShowPath) + "abc-_=");
    }
    ASSERT_EQ(arrivals.size(), 4u);
    // The first try goes out at once; only the resends wait.
    EXPECT_DOUBLE_EQ(arrivals[0], kStart);
    // The wait ends on a frame and the request arrives in one, hence the tolerance of two frames
    // around the 5 seconds.
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 5.0, 2 * kFrame) << "between tries " << i << " and " << i + 1;
    // Each resend waits under a key of the act and five random letters or digits.
    EXPECT_EQ(resendKeys.size(), 3u);
    for (const std::string& key : resendKeys)
        EXPECT_TRUE(std::regex_match(key, std::regex("1_[a-z0-9]{5}"))) << key;
    // Nothing more is pending or sent afterwards.
    tembril::test::runFrames(60 * 6);
    EXPECT_EQ(gateway.requestCount(), 4u);
    EXPECT_EQ(heard.texts.size(), 1u);
}

TEST_F(GatewayClientTest, WhenEveryTryFailsTheCallerHearsNetworkFailOnce) {
    struct Case {
        const char* name;
        LoopbackGateway::Answer answer;
    };
    // Each answer fails for its own reason. The first has an accepted body behind a 500, so the
    // HTTP status must count too, and the last breaks off before its promised body is complete.
    const Case cases[] = {
        {"server-error", LoopbackGateway::status(500, "{\"status\":1}")},
        {"status-0", LoopbackGateway::ok("{\"status\":0}")},
        {"status-as-text", LoopbackGateway::ok("{\"status\":\"1\"}")},
        {"no-json", LoopbackGateway::ok("<html>busy</html>")},
        {"cut-off", LoopbackGateway::cutOff("{\"status\":1,\"padding\":\"............\"}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = {};
        // The gateway counts requests over all cases, so each case compares against the count at
        // its start.
        const size_t before = gateway.requestCount();
        gateway.script(kShowPath, {c.answer});
        net->sendHttp(NET_ACT_HOUSE_AD_SHOW, c.name, listener(), 3, 5);
        ASSERT_TRUE(driveUntilHeard());
        // At 60 frames a second this lasts six seconds, longer than the wait between tries, so a
        // further resend or a second final text would show up.
        tembril::test::runFrames(60 * 6);
        EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
        // One first try and 3 resends.
        EXPECT_EQ(gateway.requestCount() - before, 4u);
    }
}

TEST_F(GatewayClientTest, NoRetriesMeansOneTryAndAnEmptyCallbackIsStillSent) {
    gateway.script(kShowPath, {LoopbackGateway::status(500)});
    net->sendHttp(NET_ACT_HOUSE_AD_SHOW, "once", listener(), 0, 5);
    ASSERT_TRUE(driveUntilHeard());
    EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
    EXPECT_EQ(gateway.requestCount(), 1u);

    net->sendHttp(NET_ACT_HOUSE_AD_SHOW, "quiet", nullptr, 1, 5);
    // Without a callback there is no text to wait for, so the request count is watched instead:
    // one from before, then the quiet try and its single resend.
    ASSERT_TRUE(drive(net, [this] { return gateway.requestCount() == 3; }));
    // A request with a listener, answered after the quiet one, lets the quiet one's last answer drain.
    heard = {};
    net->sendHttp(NET_ACT_HOUSE_AD_SHOW, "probe", listener(), 0, 5);
    ASSERT_TRUE(driveUntilHeard());
    tembril::test::runFrames(30);
    // Three requests so far and the probe make four, so the quiet request was not sent a third
    // time.
    EXPECT_EQ(gateway.requestCount(), 4u);
}

TEST_F(GatewayClientTest, PlainActsTakeAnyOkAnswerEvenAnEmptyOne) {
    for (const std::string body : {"not json at all", ""}) {
        heard = {};
        gateway.script(kConfigPath, {LoopbackGateway::ok(body)});
        // A resend is allowed here, yet the two bodies lead to two requests in all, so each was
        // accepted at its first try.
        net->sendHttp(NET_ACT_SERVER_CONFIG, "q", listener(), 1, 5);
        ASSERT_TRUE(driveUntilHeard());
        EXPECT_EQ(heard.texts, std::vector<std::string>{body});
    }
    EXPECT_EQ(gateway.requestCount(), 2u);
}

TEST(GatewayAnswerRule, StatusActsNeedTheNumberOneAndTheOthersTakeAnything) {
    VorlundNet* net = VorlundNet::getInstance();
    struct Case {
        int act;
        const char* body;
        bool accepted;
    };
    // Acts 0, 1, 2, 3 and 23 are judged by the status, the others accept any body. The status has
    // to be the JSON number one: 1.0 passes, while the text "1", true, a missing field or an array
    // around the number do not. Act 24 passes even with a status of 0, since it is not looked at.
    const Case cases[] = {
        {0, "{\"status\":1}", true},
        {0, "{\"status\":0}", false},
        {0, "{\"status\":\"1\"}", false},
        {0, "{\"other\":1}", false},
        {0, "[1]", false},
        {0, "garbage", false},
        {0, "", false},
        {1, "{\"status\":1.0}", true},
        {2, "{\"status\":2}", false},
        {3, "{\"status\":1}", true},
        {23, "{\"status\":true}", false},
        {7, "garbage", true},
        {7, "", true},
        {11, "", true},
        {24, "{\"status\":0}", true},
        {13, "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net->checkResponeDataStatus(c.act, c.body), c.accepted) << "act " << c.act << ": " << c.body;
}

TEST_F(GatewayClientTest, EachActTakesItsOwnHostBeforeTheDefault) {
    // One act group has a host of its own and the rest do not, so both the specific and the
    // fallback choice are seen. Scheme and port come from the configured host.
    useHosts({{"host.default", "http://fallback:1"}, {"host.account", "https://account:2"}});
    EXPECT_EQ(net->getUrl(NET_ACT_SERVER_CONFIG), std::string("https://account:2") + kConfigPath);
    EXPECT_EQ(net->getUrl(NET_ACT_HOUSE_AD_CLICK), std::string("http://fallback:1") + kShowPath);
    // This address ends inside an open bracket, so whatever is appended becomes the contents of
    // the array.
    EXPECT_EQ(net->getUrl(NET_ACT_APP_FLOOR_LIST),
              "http://fallback:1/appfloor/selfpush/gameframe/www/wwwroot/gateway.php?act=203&data=[");
    // This query is already complete, with fixed data in it.
    EXPECT_EQ(net->getUrl(NET_ACT_RETENTION_TIME),
              "http://fallback:1/remain/www/wwwroot/gateway.php?act=303&data=1&test=1");
    // The statistics client's acts have no endpoint here.
    EXPECT_EQ(net->getUrl(NET_ACT_SAVED_RECORD), "");
    EXPECT_EQ(net->getUrl(NET_ACT_UNUSED), "");
}

TEST_F(GatewayClientTest, WithoutAnEndpointNothingIsSentAndTheCallerHearsNetworkFailInALaterFrame) {
    struct Case {
        const char* name;
        int act;
        const char* host;
        bool post;
    };
    const Case cases[] = {
        {"act without an endpoint", NET_ACT_SAVED_RECORD, "default", false},
        {"no host at all", NET_ACT_SERVER_CONFIG, "", false},
        {"post without a host", NET_ACT_LEVEL_STATISTICS, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host text in a case is only a switch: if it has a first character, the gateway's
        // address becomes the default host, otherwise no usable host is set.
        useHosts({{"host.default", *c.host ? gateway.host() : ""}});
        heard = {};
        // Gives the number of the frame in which the request was made, to be compared with the
        // frame of the answer below.
        const uint64_t sentIn = tembril::test::runInsideAFrame([&] {
            // The data is itself a valid address on the gateway. If the client joined it to a
            // missing endpoint, the result would be a working URL and the final request count
            // would not be 0.
            const std::string data = gateway.host() + "/taken-as-an-address";
            if (c.post) {
                net->post(c.act, data, listener(), 3, 5);
            } else {
                net->sendHttp(c.act, data, listener(), 3, 5);
            }
            // The callback may not run inside the call, so a caller can finish its own set-up
            // before it hears of the failure.
            EXPECT_TRUE(heard.texts.empty());
        });
        // At 60 frames a second this is 20 seconds, more than the 15 that 3 resends 5 seconds
        // apart would take, so repeated failures would be heard.
        tembril::test::runFrames(60 * 20);
        EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
        // The test stops here if nothing was heard, as the next line reads the first element.
        ASSERT_EQ(heard.frames.size(), 1u);
        EXPECT_GT(heard.frames[0], sentIn);
    }
    EXPECT_EQ(gateway.requestCount(), 0u);
}

TEST_F(GatewayClientTest, APostCarriesTheDataUpToItsFirstNulAsTheBody) {
    gateway.script(kStatisticsPath, {LoopbackGateway::status(503), LoopbackGateway::ok("thanks")});
    // The length has to be given, or the string would end at the NUL. It counts 29 characters
    // before the NUL, the NUL itself, the 6 of "hidden" and the literal's own terminator: 37.
    const std::string data("act=203&data=[{\"a\":1}]&test=1\0hidden", 37);
    net->post(NET_ACT_LEVEL_STATISTICS, data, listener(), 1, 5);
    ASSERT_TRUE(driveUntilHeard());
    EXPECT_EQ(heard.texts, std::vector<std::string>{"thanks"});
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        // The act goes into the body alone; the target carries no query.
        EXPECT_EQ(request.target, kStatisticsPath);
        // Checked for both tries: the resend is cut at the NUL in the same way as the first post.
        EXPECT_EQ(request.body, "act=203&data=[{\"a\":1}]&test=1");
    }
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 5.0, 2 * kFrame);
}

class GatewayDownloadTest : public GatewayClientTest {
protected:
    std::string target(const std::string& name) { return tembril::test::dataDir() + "downloads/" + name; }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty text, so a missing
    // download fails the comparison.
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(GatewayDownloadTest, ADownloadWithoutALengthReportsZeroProgressThenSuccess) {
    LoopbackGateway::Answer answer = LoopbackGateway::ok(std::string(3000, 'z'));
    // A chunked answer announces no total length, so there is nothing to work out a percentage
    // from and progress stays at 0.00.
    answer.chunked = true;
    gateway.script("/pack.zip", {answer});
    net->downloadFile(gateway.host() + "/pack.zip", target("pack.zip"), listener(), "");
    // Progress texts come first, so the wait looks at the last text and not at whether anything
    // was heard.
    ASSERT_TRUE(tembril::test::runFramesUntil(
        [this] { return !heard.texts.empty() && heard.texts.back() == sdk::kDownloadSuccess; }));
    ASSERT_GE(heard.texts.size(), 2u);
    // The last text is the success notice and is left out of the loop; the addition on the left
    // avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < heard.texts.size(); ++i)
        EXPECT_EQ(heard.texts[i], "DOWNLOAD_PROGRESS0.00");
    EXPECT_EQ(contents(target("pack.zip")), std::string(3000, 'z'));
}

TEST_F(GatewayDownloadTest, ProgressWithALengthIsAPercentage) {
    gateway.script("/sized", {LoopbackGateway::ok(std::string(4096, 'y'))});
    net->downloadFile(gateway.host() + "/sized", target("sized"), listener(), "");
    ASSERT_TRUE(tembril::test::runFramesUntil(
        [this] { return !heard.texts.empty() && heard.texts.back() == sdk::kDownloadSuccess; }));
    ASSERT_GE(heard.texts.size(), 2u);
    // The text just before the success notice. The assertion above makes sure the index does not
    // wrap around.
    EXPECT_EQ(heard.texts[heard.texts.size() - 2], "DOWNLOAD_PROGRESS100.00");
}

TEST_F(GatewayDownloadTest, ASecondRequestForTheSameUrlIsIgnoredAndAFailedOneMayBeRetried) {
    gateway.script("/busy", {LoopbackGateway::status(404), LoopbackGateway::ok("second time")});
    Heard second;
    const std::string url = gateway.host() + "/busy";
    net->downloadFile(url, target("busy"), listener(), "");
    // The URL is still being fetched, so this call is dropped: its listener hears neither progress
    // nor the failure.
    net->downloadFile(
        url, target("busy"), [&second](const std::string& text) { second(text); }, "");
    ASSERT_TRUE(tembril::test::runFramesUntil([this] { return !heard.texts.empty(); }));
    tembril::test::runFrames(30);
    EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kDownloadFail});
    EXPECT_TRUE(second.texts.empty());
    // One request although the first answer was a 404: a failed download is not resent
    // automatically.
    EXPECT_EQ(gateway.requestCount(), 1u);

    heard = {};
    // The failure has released the URL, so the same address and target are accepted again and take
    // the second scripted answer.
    net->downloadFile(url, target("busy"), listener(), "");
    ASSERT_TRUE(tembril::test::runFramesUntil(
        [this] { return !heard.texts.empty() && heard.texts.back() == sdk::kDownloadSuccess; }));
    EXPECT_EQ(contents(target("busy")), "second time");
}

// A download of the player's lane starts while the background lane is full, and a URL downloading in either lane
// is not asked for again in the other.
TEST_F(GatewayDownloadTest, ThePlayersLaneStartsBesideAFullBackgroundLaneAndAUrlIsFetchedOnceAcrossBoth) {
    // Answers under this folder never come, so these downloads keep their places until the test
    // ends.
    gateway.script("/held/", {LoopbackGateway::silence()});
    gateway.script("/level.zip", {LoopbackGateway::ok("level")});
    const auto held = [this](const std::string& name) { return gateway.host() + "/held/" + name; };
    // The bound is inclusive, so one more is asked for than may run: with a limit of 3, numbers 0
    // to 2 would run and number 3 would wait.
    for (int i = 0; i <= engine::net::kMaxRunningDownloads; ++i)
        net->downloadFile(held(std::to_string(i)), target("held" + std::to_string(i)), {}, "");
    // This one occupies the player's lane without finishing, and the level below still completes
    // beside it.
    net->downloadFile(held("player"), target("player"), {}, "", sdk::DownloadLane::Player);
    net->downloadFile(gateway.host() + "/level.zip", target("level.zip"), listener(), "", sdk::DownloadLane::Player);
    ASSERT_TRUE(tembril::test::runFramesUntil(
        [this] { return !heard.texts.empty() && heard.texts.back() == sdk::kDownloadSuccess; }));
    EXPECT_EQ(contents(target("level.zip")), "level");
    // The held requests must have reached the gateway first, or the counts of one further down
    // could be read too early.
    ASSERT_TRUE(tembril::test::runFramesUntil([this] {
        return gateway.requestsTo("/held/0").size() == 1 && gateway.requestsTo("/held/player").size() == 1;
    }));

    Heard again;
    const auto listenAgain = [&again](const std::string& text) { again(text); };
    // Numbering starts at 0, so the limit itself is the number of the one download left waiting.
    const std::string waiting = std::to_string(engine::net::kMaxRunningDownloads);
    // The three repeats cover a running background URL, a waiting one, and a running player's URL
    // asked for in the background. Each names a new target file, so it is the URL alone that makes
    // them duplicates.
    net->downloadFile(held("0"), target("again0"), listenAgain, "", sdk::DownloadLane::Player);
    net->downloadFile(held(waiting), target("again-waiting"), listenAgain, "", sdk::DownloadLane::Player);
    net->downloadFile(held("player"), target("again-player"), listenAgain, "");
    // Time for a second request to arrive, were one sent.
    tembril::test::runFramesUntil([] { return false; }, 0.3);
    // The ignored calls report nothing at all, not even a failure.
    EXPECT_TRUE(again.texts.empty());
    EXPECT_EQ(gateway.requestsTo("/held/0").size(), 1u);
    EXPECT_EQ(gateway.requestsTo("/held/player").size(), 1u);
    EXPECT_TRUE(gateway.requestsTo("/held/" + waiting).empty())
        << "a waiting background download does not jump into the player's lane";
}

}  // namespace
