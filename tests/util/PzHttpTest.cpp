// The form post against a loopback server (the exact body, the one header, success and failure on the main
// thread in a later frame) and the text encodings that go with it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "util/PzHttp.h"

namespace {

using pz::Json;
using tembril::test::LoopbackServer;

/// What one form post delivered to the caller.
struct Outcome {
    // Counters, not flags, so that a callback delivered twice shows up as 2.
    int okCalls = 0;
    int failCalls = 0;
    std::string text;
    bool onMainThread = false;
    // Stays 0 until a callback runs. It is then compared with the frame the request was sent in.
    uint64_t frame = 0;
};

// The handler runs on a server thread while the tests run on the main one, so the request it
// records is written and read under `mutex`. `reply` is set before the request goes out, since the
// handler copies it into the answer.
class FormPost : public ::testing::Test {
protected:
    void SetUp() override {
        server.http().Post("/form", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            body = request.body;
            contentType = request.get_header_value("Content-Type");
            response.set_content(reply, "text/plain");
        });
        // A bare 500 without a body, so the error text a test sees has to come from the client.
        server.http().Post("/broken",
                           [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        server.start();
    }
    // Runs before the fixture's members are destroyed, so the client is gone while `server` still
    // exists, and no client state passes to the next test.
    void TearDown() override { engine::net::HttpClient::destroyInstance(); }

    // Sends one request and drives frames until an answer comes, so the caller gets a finished
    // Outcome. Both callbacks write into the local `outcome` by reference, which is why the
    // function must not return before one of them has run.
    Outcome post(const std::string& url, const Json& document, int act) {
        Outcome outcome;
        const auto mainThread = std::this_thread::get_id();
        // Sending from inside a frame gives a frame number to compare with. A callback made
        // directly from the call would record this same number and fail the EXPECT_GT below.
        const uint64_t sentIn = tembril::test::runInsideAFrame([&] {
            pz::http::getStrFromServer(
                url, document, act,
                [&, mainThread](const std::string& text) {
                    ++outcome.okCalls;
                    outcome.text = text;
                    outcome.onMainThread = std::this_thread::get_id() == mainThread;
                    outcome.frame = tembril::test::currentFrame();
                },
                [&, mainThread](const std::string& text) {
                    ++outcome.failCalls;
                    outcome.text = text;
                    outcome.onMainThread = std::this_thread::get_id() == mainThread;
                    outcome.frame = tembril::test::currentFrame();
                });
        });
        EXPECT_TRUE(tembril::test::runFramesUntil([&] { return outcome.okCalls + outcome.failCalls > 0; }));
        // Counts are read only after these frames, so a repeated callback, or a failure following
        // a success, would still be seen.
        tembril::test::runFrames(3);  // nothing more arrives
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_GT(outcome.frame, sentIn);
        return outcome;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::string body, contentType, reply = "{\"status\":1}";
};

TEST_F(FormPost, TheServerReceivesTheExactBodyAndTheAnswerArrivesOnTheMainThread) {
    // The keys are given as z, a, m but the body carries them as a, m, z: the object is written in
    // key order, which keeps the body the same for equal documents.
    const Json document = Json(Json::object{{"z", "a b&c"}, {"a", 1}, {"m", Json::array{true, nullptr}}});
    const Outcome outcome = post(server.url("/form"), document, 1);
    EXPECT_EQ(outcome.okCalls, 1);
    EXPECT_EQ(outcome.failCalls, 0);
    EXPECT_EQ(outcome.text, "{\"status\":1}");
    std::lock_guard lock(mutex);
    // Unescaped, data is {"a":1,"m":[true,null],"z":"a b&c"}. The space travels as + and the &
    // inside the text as %26, as a bare & would start a new form field.
    EXPECT_EQ(body, "act=1&data=%7B%22a%22%3A1%2C%22m%22%3A%5Btrue%2Cnull%5D%2C%22z%22%3A%22a+b%26c%22%7D");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
}

TEST_F(FormPost, ANegativeActAndAnEmptyAnswerArriveAsTheyAre) {
    // An empty answer with a good status is still a success, so it has to reach the ok callback
    // and not the failure one.
    reply = "";
    const Outcome outcome = post(server.url("/form"), Json(Json::object{{"a", 1}}), -1);
    EXPECT_EQ(outcome.okCalls, 1);
    EXPECT_EQ(outcome.text, "");
    std::lock_guard lock(mutex);
    EXPECT_EQ(body, "act=-1&data=%7B%22a%22%3A1%7D");
}

TEST_F(FormPost, FailuresArriveOnceWithTheClientsErrorText) {
    // A status of 500 counts as a failure although the server did answer. The text only has to
    // contain the number, so the rest of the wording may change.
    const Outcome status = post(server.url("/broken"), Json(), 1);
    EXPECT_EQ(status.failCalls, 1);
    EXPECT_EQ(status.okCalls, 0);
    EXPECT_NE(status.text.find("500"), std::string::npos);
    // The address is taken while the server runs and used after it stops, so the second request
    // meets a port where this server no longer listens.
    const std::string refused = server.url("/form");
    server.stop();
    const Outcome down = post(refused, Json(), 1);
    EXPECT_EQ(down.failCalls, 1);
    EXPECT_FALSE(down.text.empty());
}

TEST_F(FormPost, MissingCallbacksAreSkipped) {
    // Counts polls made after the request arrived, because && skips the increment while `body` is
    // empty. The loop ends at the sixth such poll, which leaves frames for the answer to come back
    // and meet the null callbacks.
    int frames = 0;
    tembril::test::runInsideAFrame(
        [&] { pz::http::getStrFromServer(server.url("/form"), Json(), 2, nullptr, nullptr); });
    EXPECT_TRUE(tembril::test::runFramesUntil([&] {
        std::lock_guard lock(mutex);
        return !body.empty() && ++frames > 5;
    }));
}

TEST(PzHttpEncoding, PercentEncodingTables) {
    struct Case {
        const char *plain, *encoded;
    };
    // Each pair must hold in both directions. The byte E4 is negative where char is signed, so the
    // encoder has to treat it as unsigned to get the digits E and 4.
    const Case cases[] = {{"a b&c", "a+b%26c"}, {"-._~", "-._~"}, {"\xE4", "%E4"}, {"/", "%2F"}, {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(pz::http::UrlEncode(c.plain), c.encoded);
        EXPECT_EQ(pz::http::UrlDecode(c.encoded), c.plain);
    }
    // Hex digits are read in either case: 4 * 16 + 10 = 74, which is 'J'.
    EXPECT_EQ(pz::http::UrlDecode("%4a%4A"), "JJ");
    // A missing digit counts as 0, so a cut-off escape still yields one byte: 4 * 16 + 0 = 0x40
    // here, and a zero byte for the lone % below.
    EXPECT_EQ(pz::http::UrlDecode("x%4"), "x\x40");
    EXPECT_EQ(pz::http::UrlDecode("%"), std::string(1, '\0'));
    // Letters past f go on counting, so z is 35. 35 * 16 + 35 = 595, and narrowing to char keeps
    // 595 - 512 = 83.
    EXPECT_EQ(pz::http::UrlDecode("%zz"), std::string(1, char(35 * 16 + 35)));
    EXPECT_EQ(pz::http::ToHexT(11), 'B');
    EXPECT_EQ(pz::http::FromHexT('g'), 16);
    EXPECT_EQ(pz::http::FromHexT('?'), 0);
    std::string every;
    // The counter is an int because a char could never reach 256. The string includes the zero
    // byte, so neither direction may treat the text as zero-terminated.
    for (int b = 0; b < 256; ++b)
        every += char(b);
    EXPECT_EQ(pz::http::UrlDecode(pz::http::UrlEncode(every)), every);
}

TEST(PzHttpEncoding, PackingRestoresTextUpToItsFirstZeroByte) {
    const std::string text = "{\"levels\":[1,2,3,4,5,6,7,8,9,10]}";
    const std::string packed = pz::http::zipContentBase64(text);
    EXPECT_NE(packed, text);
    EXPECT_EQ(pz::http::unzipBase64Content(packed), text);
    EXPECT_TRUE(pz::http::zipUnzipCheck(text));
    // A run of one character packs to a small fraction of its length, so unpacking must cope with
    // output far longer than its input.
    EXPECT_TRUE(pz::http::zipUnzipCheck(std::string(5000, 'q')));
    // The length is passed because building from the literal alone would stop at the zero. What
    // follows the zero is lost in the round trip, so the check reports false.
    EXPECT_FALSE(pz::http::zipUnzipCheck(std::string("ab\0cd", 5)));
    // Failure is reported as an empty string, which a caller cannot tell from packed empty text.
    EXPECT_EQ(pz::http::unzipBase64Content("not base64!"), "");
    EXPECT_EQ(pz::http::unzipBase64Content("aGVsbG8="), "");  // decodes, but is no zlib stream
    pz::http::pzTest();
}

}  // namespace
