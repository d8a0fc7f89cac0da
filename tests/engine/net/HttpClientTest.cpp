// The HTTP client against a loopback server: every outcome calls back exactly once, on the main thread, in a
// later frame; addresses go out as written; bodies come back as sent, up to the answer limit.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/Inflater.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/Stderr.h"

namespace {

using engine::Director;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// Collects what a response callback saw, so the tests can judge an outcome after the callback has
// returned. HttpClientTest::exchange fills one in and hands back a copy, and the tests compare its
// fields with what the loopback server was set up to send. The starting values matter: calls is 0
// until the callback runs, and status starts at -1 because the client itself reports 0 for a
// request that got no HTTP answer.
struct Answer {
    int calls = 0;
    uint64_t frame = 0;
    std::thread::id thread;
    bool succeeded = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string header;
};

// Each test gets a fresh fixture, so the server's request count and recorded targets start from
// nothing and can be compared with exact numbers.
class HttpClientTest : public ::testing::Test {
protected:
    // Handlers are registered before the server starts. The GET routes are matched in the order
    // they are added, so a new one has to go above the catch-all at the end or it will never be
    // reached.
    void SetUp() override {
        auto& http = server.http();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Reply", "yes");
            response.set_content("hello", "text/plain");
        });
        // The body carries a status of its own, 0, next to the real HTTP status 500, so a test can
        // tell that the client reports the status line and still hands over the body of a failed
        // request.
        http.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("{\"status\":0,\"why\":\"broken\"}", "application/json");
        });
        http.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // Promises 1000 bytes and writes 9, so the client sees status 200 and then a body that
            // ends too early.
            response.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("only part", 9);
                return false;  // drop the connection with most of the body unsent
            });
        });
        // Blocks the handler instead of answering. A request to this path can end only by its
        // time-out or by the end of the director.
        http.Get("/silent", [this](const httplib::Request&, httplib::Response&) { server.holdUntilStopped(); });
        http.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/file");
        });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        http.Get("/to-ok", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok"); });
        http.Get("/gzipped", [](const httplib::Request&, httplib::Response& response) {
            const engine::Bytes packed = engine::inflater::gzip(engine::toBytes("packed text"));
            // The header announces the packing and the bytes really are gzip, so a client that
            // unpacks bodies by itself would do so here.
            response.set_header("Content-Encoding", "gzip");
            response.set_content(reinterpret_cast<const char*>(packed.data()), packed.size(), "text/plain");
        });
        // Bodies of the limit and one byte past it, with a length and without one.
        for (const auto& [path, size] : {std::pair<std::string, size_t>{"/limit", HttpClient::kMaxAnswerBytes},
                                         {"/past-limit", HttpClient::kMaxAnswerBytes + 1}}) {
            // The size is copied into the handler under its own name, because C++17 does not let a
            // lambda capture a structured binding directly, and the handler outlives the loop.
            http.Get(path, [size = size](const httplib::Request&, httplib::Response& response) {
                response.set_content(std::string(size, 'x'), "text/plain");
            });
            http.Get(path + "-chunked", [size = size](const httplib::Request&, httplib::Response& response) {
                response.set_chunked_content_provider("text/plain", [size](size_t offset, httplib::DataSink& sink) {
                    // The offset counts the bytes already sent, so the last piece is cut to what
                    // remains: a size of 65537 goes out as 65536 bytes and then 1. Calling done()
                    // when the sum reaches the size ends the body; no length is announced before
                    // it.
                    const std::string chunk(std::min<size_t>(64 * 1024, size - offset), 'x');
                    sink.write(chunk.data(), chunk.size());
                    if (offset + chunk.size() == size) sink.done();
                    return true;
                });
            });
        }
        // Joins what arrived with bars, as type|token|length|body, so one string comparison covers
        // the header lines and the body together.
        http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.get_header_value("X-Token") +
                                     "|" + request.get_header_value("Content-Length") + "|" + request.body,
                                 "text/plain");
        });
        // Must stay last, since it matches every path. It gives the tests with unusual addresses a
        // successful answer without a route of their own.
        http.Get(".*",
                 [](const httplib::Request&, httplib::Response& response) { response.set_content("any", "a/b"); });
        server.start();
    }
    // Tests that end the director themselves come through here too, so destroyInstance has to
    // accept being called when no director is left.
    void TearDown() override {
        server.stop();
        Director::destroyInstance();
    }

    /// Sends a request, runs frames until its answer arrives and a few more, and returns what came.
    Answer exchange(HttpRequest* request) {
        // Copied up front, because nothing here holds on to the request once it is sent, and the
        // failure message below still needs the address.
        const std::string url = request->getUrl();
        // Shared with the callback rather than captured by reference, so a callback that comes
        // after this method has returned still writes to live memory.
        auto answer = std::make_shared<Answer>();
        request->setResponseCallback([answer](HttpClient*, HttpResponse* response) {
            ++answer->calls;
            answer->frame = tembril::test::currentFrame();
            answer->thread = std::this_thread::get_id();
            answer->succeeded = response->isSucceed();
            answer->status = response->getResponseCode();
            answer->body = response->getResponseDataString();
            answer->error = response->getErrorBuffer();
            // Asked for in lower case while the server sends "X-Reply", so the "yes" expected by
            // the tests also shows that header names are looked up without regard to case.
            answer->header = response->getResponseHeader("x-reply");
        });
        // Sending from inside a frame gives a frame number to compare with. The check in the
        // lambda catches a callback made during send, and the comparison after the loop catches
        // one made later in the same frame.
        const uint64_t sentIn = tembril::test::runInsideAFrame([&] {
            HttpClient::getInstance()->send(request);
            EXPECT_EQ(answer->calls, 0) << "called back during send";
        });
        tembril::test::runFramesUntil([&] { return answer->calls > 0; });
        // A second callback for the same request would come in these extra frames and raise calls
        // to 2, which the tests compare with 1.
        tembril::test::runFrames(5);
        EXPECT_GT(answer->frame, sentIn) << url;
        EXPECT_EQ(answer->thread, std::this_thread::get_id());
        return *answer;
    }

    // Only the time-out test passes a limit; the others leave it at 0.
    HttpRequest* get(const std::string& url, float totalTimeout = 0) {
        auto* request = HttpRequest::create();
        request->setUrl(url);
        request->setTotalTimeout(totalTimeout);
        return request;
    }

    tembril::test::LoopbackServer server;
};

// A null body in the table means the body is not compared, as for the connection that is cut off.
// An empty header means the answer must not carry one. Error text has to be present exactly when
// the request failed, so a 500 with a complete body needs some as well.
TEST_F(HttpClientTest, EveryOutcomeCallsBackOnceInALaterFrame) {
    struct Case {
        const char* path;
        bool succeeded;
        long status;
        const char* body;
        const char* header;
    };
    const Case cases[] = {
        {"/ok", true, 200, "hello", "yes"},    {"/broken", false, 500, "{\"status\":0,\"why\":\"broken\"}", ""},
        {"/cut", false, 200, nullptr, ""},     {"/to-ftp", false, 302, nullptr, ""},
        {"/to-file", false, 302, nullptr, ""}, {"/to-ok", true, 200, "hello", "yes"},
    };
    for (const auto& c : cases) {
        const Answer answer = exchange(get(server.url(c.path)));
        EXPECT_EQ(answer.calls, 1) << c.path;
        EXPECT_EQ(answer.succeeded, c.succeeded) << c.path;
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.body) {
            EXPECT_EQ(answer.body, c.body) << c.path;
        }
        EXPECT_EQ(answer.header, c.header) << c.path;
        EXPECT_EQ(answer.error.empty(), c.succeeded) << c.path << ": " << answer.error;
    }
    // The refused redirects never reached anything but this server.
    EXPECT_EQ(server.requestCount(), std::size(cases) + 1);
}

TEST_F(HttpClientTest, SilenceEndsAtTheTimeOut) {
    const auto started = std::chrono::steady_clock::now();
    const Answer answer = exchange(get(server.url("/silent"), 0.5f));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.succeeded);
    EXPECT_FALSE(answer.error.empty());
    // The lower bound sits a little under the 0.5 seconds asked for, to allow for timer rounding.
    // The upper one is wide, so a slow machine does not fail the test but a request that never
    // times out does.
    EXPECT_GE(waited, 0.45);
    EXPECT_LT(waited, 5.0);
}

TEST_F(HttpClientTest, ARequestStillUnderWayWhenTheDirectorEndsIsReleasedWithoutAnAnswer) {
    // Serves as a probe for the callback's lifetime: the count is 2 while the callback's copy
    // exists and 1 once the request that owns it has been destroyed.
    auto held = std::make_shared<int>(0);
    int calls = 0;
    tembril::test::runInsideAFrame([&] {
        HttpRequest* request = get(server.url("/silent"));
        request->setResponseCallback([held, &calls](HttpClient*, HttpResponse*) { ++calls; });
        HttpClient::getInstance()->send(request);
    });
    tembril::test::runFrames(3);
    ASSERT_EQ(held.use_count(), 2) << "the client keeps the request while it is under way";
    Director::destroyInstance();
    EXPECT_EQ(held.use_count(), 1) << "the request and its callback are gone with the director";
    EXPECT_EQ(calls, 0);
    // A new director sends again.
    EXPECT_TRUE(exchange(get(server.url("/ok"))).succeeded);
}

TEST_F(HttpClientTest, AnAnswerStillQueuedWhenTheDirectorEndsIsReleasedUndelivered) {
    // Taken before the request is created, so the comparison at the end covers the request, its
    // answer and whatever sending brought to life.
    const size_t before = engine::Ref::liveObjectCount();
    auto held = std::make_shared<int>(0);
    int calls = 0;
    // An address without a host is answered at once, so the answer waits for the next frame, which never comes.
    HttpRequest* request = get("http:///never");
    request->setResponseCallback([held, &calls](HttpClient*, HttpResponse*) { ++calls; });
    HttpClient::getInstance()->send(request);
    // Drops the pool's reference to the request. Without this the pool could keep the callback
    // alive after the director is gone, and the count would say nothing about the queued answer.
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(held.use_count(), 2);
    Director::destroyInstance();
    EXPECT_EQ(held.use_count(), 1) << "the queued answer holds the request";
    EXPECT_EQ(engine::Ref::liveObjectCount(), before) << "and the director's scheduler";
    EXPECT_EQ(calls, 0);
}

// The address mixes raw braces and quotes with ready-made escapes and a "/../" inside the query.
// The server must see the same text: "%7B" may turn neither into "{" nor into "%257B", and the
// dots may not be folded away.
TEST_F(HttpClientTest, ALongAddressWithRawBracesAndQuotesGoesOutAsWritten) {
    std::string query = "/q?data=[{\"a\":\"%7B'x'%7D\",\"list\":[1,2]}]&sign=" + std::string(3000, 'z') + "&p=/../x";
    const Answer answer = exchange(get(server.url(query)));
    EXPECT_TRUE(answer.succeeded) << answer.error;
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_EQ(server.targets()[0], query);
}

TEST_F(HttpClientTest, PostCarriesItsHeaderLinesAndBodyEvenWhenEmpty) {
    const std::pair<std::string, std::string> bodies[] = {
        {"act=1&data=%7B%22a%22%3A1%7D", "application/x-www-form-urlencoded|abc|28|act=1&data=%7B%22a%22%3A1%7D"},
        {"", "application/x-www-form-urlencoded|abc|0|"},
        {std::string("bin\0ary", 7), "application/x-www-form-urlencoded|abc|7|" + std::string("bin\0ary", 7)},
    };
    // The length 7 is given for the binary body because a string built from the bare literal would
    // stop at the zero byte after "bin".
    for (const auto& [body, echoed] : bodies) {
        auto* request = get(server.url("/echo"));
        request->setRequestType(HttpRequest::Type::POST);
        request->setHeaders({"Content-Type: application/x-www-form-urlencoded", "X-Token: abc"});
        request->setRequestData(body);
        const Answer answer = exchange(request);
        EXPECT_TRUE(answer.succeeded) << answer.error;
        EXPECT_EQ(answer.body, echoed);
    }
}

TEST_F(HttpClientTest, BodiesAreNotDecompressed) {
    const Answer answer = exchange(get(server.url("/gzipped")));
    EXPECT_TRUE(answer.succeeded);
    // Inflating the received body works only if it is still packed, so getting the text back
    // proves the client left it alone.
    EXPECT_EQ(engine::toString(engine::inflater::inflate(engine::toBytes(answer.body))), "packed text");
}

// With a length header the message can name the full size; without one it can only say that the
// length is missing. Both must also name the limit. The status stays 200, since the headers had
// arrived, but no part of the body is handed over.
TEST_F(HttpClientTest, AnAnswerPastTheLimitFailsWithOneLogLineThatNamesItsSize) {
    const std::string limit = "passes the limit of " + std::to_string(HttpClient::kMaxAnswerBytes) + " bytes";
    const std::pair<const char*, std::string> past[] = {
        {"/past-limit", "the answer of " + std::to_string(HttpClient::kMaxAnswerBytes + 1) + " bytes " + limit},
        {"/past-limit-chunked", "the answer without a length"},
    };
    for (const auto& [path, error] : past) {
        Answer answer;
        // The query is added only so that "payload" can be searched for in the log line.
        const std::vector<std::string> lines = tembril::test::stderrOf(
            [&, path = path] { answer = exchange(get(server.url(std::string(path) + "?data=payload"))); });
        EXPECT_FALSE(answer.succeeded) << path;
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_TRUE(answer.body.empty()) << path;
        EXPECT_NE(answer.error.find(error), std::string::npos) << answer.error;
        EXPECT_NE(answer.error.find(limit), std::string::npos) << answer.error;
        // One line, with the address but not its query.
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_NE(lines[0].find(answer.error), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(server.url(path)), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("payload"), std::string::npos) << lines[0];
    }
    // The limit is inclusive: a body of exactly kMaxAnswerBytes arrives whole, with or without a
    // length.
    for (const char* path : {"/limit", "/limit-chunked"}) {
        const Answer answer = exchange(get(server.url(path)));
        EXPECT_TRUE(answer.succeeded) << path << ": " << answer.error;
        EXPECT_EQ(answer.body.size(), HttpClient::kMaxAnswerBytes) << path;
    }
}

TEST_F(HttpClientTest, AnAddressWithoutAHostFailsWithoutTouchingTheNetwork) {
    // Two of the addresses name the live server's port, so a client that filled in a missing host
    // or ignored the scheme would show up in the request count.
    const std::string port = std::to_string(server.port());
    const std::string urls[] = {
        "http:///ok", "/ok", "", "http://:" + port + "/ok", "ftp://127.0.0.1:" + port + "/ok", "file:///etc/hostname"};
    for (const std::string& url : urls) {
        const Answer answer = exchange(get(url));
        EXPECT_EQ(answer.calls, 1) << url;
        EXPECT_FALSE(answer.succeeded) << url;
        EXPECT_EQ(answer.status, 0) << url;
        EXPECT_FALSE(answer.error.empty()) << url;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, AnUntrustedCertificateIsRefused) {
    // A second server with a working "/ok" of its own, so the certificate is the only thing that
    // stands in the way of success. The count of 0 shows that the refusal comes before any request
    // is sent.
    tembril::test::LoopbackServer tls(tembril::test::LoopbackServer::Scheme::Https);
    tls.http().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("should not be read", "text/plain");
    });
    tls.start();
    const Answer answer = exchange(get(tls.url("/ok")));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.succeeded);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_EQ(tls.requestCount(), 0u);
}

}  // namespace
