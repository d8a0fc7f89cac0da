// The statistics gateway client: its own endpoints, gzip answers inflated whole (up to the answer limit) before
// they are judged, and its copy of the scrambler.
#include "sdk/GameToolNet.h"

#include <gtest/gtest.h>

#include "engine/io/Inflater.h"
#include "engine/net/HttpClient.h"
#include "sdk/GatewayFixture.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/Stderr.h"

namespace {

using tembril::test::LoopbackGateway;

// This is the part of the URL that getUrl puts after the host, up to the point where the data
// follows. Tests script answers under it, so one script covers whatever data is sent.
constexpr const char* kSavedRecordPath = "/statistics/www/wwwroot/gateway.php?act=113&data=";
constexpr const char* kItemCountPath = "/statistics/www/wwwroot/gateway.php?act=111&data=";
constexpr const char* kProbePath = "/statistics/www/wwwroot/gateway.php?act=115&data=";
// Unlike the three paths above, this one ends without "&data=".
constexpr const char* kS2SPath = "/adtrack/www/wwwroot/gateway.php?act=114";

// Packs the text and serves the raw gzip bytes as the body of a successful answer. The bytes
// travel in a std::string, which keeps any NUL among them.
LoopbackGateway::Answer gzipped(const std::string& text) {
    const engine::Bytes packed = engine::inflater::gzip(engine::toBytes(text));
    return LoopbackGateway::ok(engine::toString(packed), "application/octet-stream");
}

// A test first scripts the gateway's answer for a path, then calls exchange, then looks at what
// the callback heard. The client is a singleton shared by all these tests, while heard belongs to
// one test and gathers every text the callback gets.
class StatisticsGatewayTest : public tembril::test::GatewayFixture {
protected:
    GameToolNet* net = GameToolNet::getInstance();
    Heard heard;

    // Sends one request and runs frames until the callback has delivered something. The wait ends
    // on the first text in heard, so a test that calls this more than once must empty heard in
    // between, or the wait is over before the new answer arrives. The last argument of sendHttp,
    // 5, is the pause in seconds before a resend.
    void exchange(int act, const std::string& data, int retries) {
        net->sendHttp(
            act, data, [this](const std::string& text) { heard(text); }, retries, 5);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks of heard still run.
        ASSERT_TRUE(drive(net, [this] { return !heard.texts.empty(); }));
    }
};

TEST_F(StatisticsGatewayTest, ALongGzipAnswerIsInflatedWholeAndAccepted) {
    // Compresses to far less than half its length, so a buffer of twice the answer could not hold it.
    const std::string answer = "{\"padding\":\"" + std::string(5000, 'x') + "\",\"status\":1}";
    gateway.script(kSavedRecordPath, {gzipped(answer)});
    exchange(NET_ACT_SAVED_RECORD, "rec", 0);
    // Comparing the whole vector checks the text and also that the callback ran exactly once.
    EXPECT_EQ(heard.texts, std::vector<std::string>{answer});
    EXPECT_EQ(gateway.requestCount(), 1u);
}

TEST_F(StatisticsGatewayTest, AGzipAnswerThatInflatesPastTheLimitFailsAfterTheRetriesWithOneLineEach) {
    // A few KB that inflate to an accepted answer one byte past the limit.
    const std::string head = "{\"status\":1,\"padding\":\"";
    // The head has 23 characters and the tail 2, so for a limit L the padding is L + 1 - 23 - 2 =
    // L - 24, and the whole answer is 23 + L - 24 + 2 = L + 1 bytes. Its status is 1, so only its
    // size can get it refused.
    const std::string answer =
        head + std::string(engine::net::HttpClient::kMaxAnswerBytes + 1 - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(answer.size(), engine::net::HttpClient::kMaxAnswerBytes + 1);
    const std::string limit = "passes the limit of " + std::to_string(engine::net::HttpClient::kMaxAnswerBytes);
    struct Case {
        int act;
        const char* path;
        int retries;
    };
    // The two acts cover both ends of the retry count: 0 retries must give one request and one
    // line, 3 retries four of each.
    for (const Case& c :
         {Case{NET_ACT_SAVED_RECORD, kSavedRecordPath, 0}, Case{NET_ACT_ITEM_COUNT, kItemCountPath, 3}}) {
        SCOPED_TRACE(c.path);
        heard = {};
        // The gateway counts over the whole test, so each case is measured as a difference.
        const size_t before = gateway.requestCount();
        gateway.script(c.path, {gzipped(answer)});
        // The whole exchange runs inside the capture, so the lines of the resends are collected
        // along with the first.
        const std::vector<std::string> lines = tembril::test::stderrOf([&] { exchange(c.act, "rec", c.retries); });
        EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
        EXPECT_EQ(gateway.requestCount() - before, static_cast<size_t>(c.retries + 1));
        // Only lines that name the limit count; other output on stderr does not disturb the check.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(limit) != std::string::npos; }),
                  c.retries + 1);
    }
    // One byte less is taken whole.
    heard = {};
    // Cuts the last "x" and the two closing characters, then puts those two back: L + 1 - 3 + 2 =
    // L bytes, still valid JSON.
    gateway.script(kSavedRecordPath, {gzipped(answer.substr(0, answer.size() - 3) + "\"}")});
    exchange(NET_ACT_SAVED_RECORD, "rec", 0);
    ASSERT_EQ(heard.texts.size(), 1u);
    EXPECT_EQ(heard.texts[0].size(), engine::net::HttpClient::kMaxAnswerBytes);
}

TEST_F(StatisticsGatewayTest, ALongAnswerIsLoggedAsItsStartAndItsLength) {
    const std::string answer = "{\"padding\":\"" + std::string(5000, 'x') + "\",\"status\":1}";
    gateway.script(kSavedRecordPath, {gzipped(answer)});
    // Log mode is a static switch that outlives the test, so it is on just for the captured
    // exchange and off again before the checks.
    VorlundTool::SetLogMode(true);
    const std::vector<std::string> lines = tembril::test::stderrOf([&] { exchange(NET_ACT_SAVED_RECORD, "rec", 0); });
    VorlundTool::SetLogMode(false);
    EXPECT_EQ(heard.texts, std::vector<std::string>{answer});
    const auto logged = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("sendHttp_url:网络发送返回: {\"padding\":\"xxx") != std::string::npos;
    });
    // Must stop the test here, since the lines below dereference the iterator.
    ASSERT_NE(logged, lines.end());
    // The answer alone is 12 + 5000 + 13 = 5025 bytes, so a line this short proves that it was
    // cut.
    EXPECT_LE(logged->size(), 340u);
    // The line's whole length: the prefix and the answer.
    const size_t prefix = logged->find(answer.substr(0, 20));
    // The reported length covers the uncut line. The position at which the answer starts equals
    // the length of the prefix, so the number expected is that position plus 5025.
    EXPECT_NE(logged->find("(" + std::to_string(prefix + answer.size()) + " bytes in all)"), std::string::npos)
        << *logged;
}

// What counts as a good answer depends on the act. A saved record must be gzip and carry status 1,
// an item count passes without any status, a probe answered in plain text yields an empty text
// instead of a failure, and a tracking answer is handed over as it came.
TEST_F(StatisticsGatewayTest, AnswersAreReadByTheirAct) {
    struct Case {
        const char* name;
        int act;
        const char* path;
        LoopbackGateway::Answer answer;
        // The text the callback must get; inside the struct this name has nothing to do with the
        // fixture's heard.
        std::string heard;
    };
    // In the NUL case the length 13 is given by hand: the JSON has 12 characters, and without a
    // length the string would end before the NUL.
    const Case cases[] = {
        {"gzip without status", NET_ACT_ITEM_COUNT, kItemCountPath, gzipped("{\"count\":3}"), "{\"count\":3}"},
        {"plain text for a gzip act", NET_ACT_NETWORK_PROBE, kProbePath, LoopbackGateway::ok("plain"), ""},
        {"tracking answers are not inflated", NET_ACT_S2S_CALL, kS2SPath, LoopbackGateway::ok("tracked"), "tracked"},
        {"saved record of status 1", NET_ACT_SAVED_RECORD, kSavedRecordPath, gzipped("{\"status\":1}"),
         "{\"status\":1}"},
        {"saved record ending in a NUL", NET_ACT_SAVED_RECORD, kSavedRecordPath,
         gzipped(std::string("{\"status\":1}\0", 13)), "{\"status\":1}"},
        {"saved record that is no gzip", NET_ACT_SAVED_RECORD, kSavedRecordPath, LoopbackGateway::ok("{\"status\":1}"),
         sdk::kNetworkFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = {};
        gateway.script(c.path, {c.answer});
        // With no retries a refused answer reaches the callback after a single request, which the
        // total after the loop relies on.
        exchange(c.act, "&data=[1]", 0);
        EXPECT_EQ(heard.texts, std::vector<std::string>{c.heard});
    }
    EXPECT_EQ(gateway.requestCount(), std::size(cases));
}

TEST_F(StatisticsGatewayTest, ARejectedAnswerWithoutRetriesFailsAtOnceWithoutATimer) {
    // The answer unpacks well, so it is its status 0 that gets it refused.
    gateway.script(kSavedRecordPath, {gzipped("{\"status\":0}")});
    exchange(NET_ACT_SAVED_RECORD, "rec", 0);
    EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
    // Timers are looked up by their target, here the client: with no retries left, no resend may
    // stay scheduled for it.
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->pendingKeys(net).empty());
}

TEST_F(StatisticsGatewayTest, AnItemCountUploadIsResentThreeTimesThenFails) {
    gateway.script(kItemCountPath, {LoopbackGateway::status(502)});
    exchange(NET_ACT_ITEM_COUNT, "items", 3);
    EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
    // One first request and three resends. The size is asserted because the loop below indexes the
    // list.
    ASSERT_EQ(arrivals.size(), 4u);
    // Compares neighbours, so each pause is checked by itself: five seconds, give or take two
    // frames.
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 5.0, 2 * kFrame);
}

TEST_F(StatisticsGatewayTest, EndpointsBelongToThisClientAlone) {
    // Saved records go to the statistics host, while the attribution log, which is given no host
    // of its own here, uses the default one.
    useHosts({{"host.default", "http://d:1"}, {"host.statistics", "http://stats:2"}});
    EXPECT_EQ(net->getUrl(NET_ACT_SAVED_RECORD), std::string("http://stats:2") + kSavedRecordPath);
    EXPECT_EQ(net->getUrl(NET_ACT_ATTRIBUTION_LOG), "http://d:1/remain/www/wwwroot/gateway.php?act=307");
    // An empty URL marks an act that this client does not serve.
    EXPECT_EQ(net->getUrl(NET_ACT_SERVER_CONFIG), "");
    // An item count is accepted whatever it holds, even when empty; a statistics report is judged
    // by its status.
    EXPECT_TRUE(net->checkResponeDataStatus(NET_ACT_ITEM_COUNT, ""));
    EXPECT_FALSE(net->checkResponeDataStatus(NET_ACT_STATISTICS_REPORT, "{\"status\":0}"));

    // An act of the other client sends nothing.
    const size_t before = gateway.requestCount();
    // Three retries are allowed, yet the failure is heard without one request, as there is no URL
    // to send to.
    exchange(NET_ACT_SERVER_CONFIG, "x", 3);
    EXPECT_EQ(heard.texts, std::vector<std::string>{sdk::kNetworkFail});
    EXPECT_EQ(gateway.requestCount(), before);
}

TEST(StatisticsScrambler, ItsNoiseUsesAllLettersAndTheToolboxUnscramblesIt) {
    GameToolNet* net = GameToolNet::getInstance();
    // A fixed seed makes letters drawn from std::rand the same on every run.
    std::srand(7);
    std::string noise;
    // Drawing one letter at a time, 400 times, makes it practically certain that a capital turns
    // up if capitals are in the alphabet.
    for (int i = 0; i < 400; ++i)
        noise += net->randomString(1);
    EXPECT_EQ(noise.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              std::string::npos);
    EXPECT_NE(noise.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);

    const std::string text = "{\"uid\":\"u-1\",\"items\":[1,2,3]}";
    // The client and the toolbox each have a scrambler, and text scrambled by one must be readable
    // by the other. Both directions are tried, so a change to one copy alone shows up here.
    const std::string scrambled = net->encrypt(text);
    EXPECT_EQ(VorlundTool::getInstance()->decrypt(scrambled), text);
    EXPECT_EQ(net->decrypt(VorlundTool::getInstance()->encrypt(text)), text);
    EXPECT_EQ(net->UnGzip(net->gzip(text)), text);
}

}  // namespace
