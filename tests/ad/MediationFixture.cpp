// The mediation tests' JVM, clock, configuration and direct reports.
#include "MediationFixture.h"

#include <iostream>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"

namespace tembril::test::mediation {

using engine::java::JniHelper;

// Drives the ad layer from both ends for the mediation tests: static Java calls steer the
// simulated networks and read back what was called, while the report helpers invoke the C++
// callbacks of a unit or bidder directly. One JVM serves the whole process, so SetUp puts the
// clock, two device facts and the call records back to a known state before each test. The usual
// order is SetUp, configure, then reports and runSeconds; unit and bidder look up objects by the
// keys of the configuration. TearDown fails a test whose captured output contains a warning.
bool startJvm() {
    // Each suite calls this from SetUpTestSuite, so later suites find the JVM already running and
    // go on with it.
    if (engine::java::JavaRuntime::isRunning()) return true;
    engine::java::JavaRuntimeOptions options;
    options.jarPath = buildDir() + "tembril.jar";
    options.dataDir = dataDir();
    options.deviceFacts = {{"device.country", "US"}, {"device.language", "en"}, {"device.network", "1"}};
    options.checkJni = true;
    return engine::java::JavaRuntime::start(options);
}

void setDeviceFact(const std::string& name, const std::string& value) {
    JniHelper::callStaticVoidMethod("tembril/host/Device", "set", name, value);
}

void setScript(const std::string& key, const std::string& words) {
    JniHelper::callStaticVoidMethod("com/facebook/appevents/a/AdUtils", "setScript", key, words);
}

std::vector<std::string> javaCallsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : JniHelper::callStaticStringArrayMethod("tembril/host/CallRecorder", "calls")
                                       .value_or(std::vector<std::string>{})) {
        // rfind with start position 0 can only match at the very beginning, so a prefix that
        // occurs later in a record does not count. The order of the calls is kept, which lets
        // tests compare whole lists.
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
}

void clearJavaCalls() {
    JniHelper::callStaticVoidMethod("tembril/host/CallRecorder", "clear");
}

pz::Json parse(const std::string& text) {
    std::string error;
    pz::Json json = pz::Json::parse(text, error);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void; after a failure
    // the caller still gets whatever the parser returned.
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return json;
}

// Banners: pool "admob" loads ab1, then ab2 when ab1 fails; pool "facebook" loads fb1; bidders fbb1, pgb1.
// Interstitials: pool "admob" ai1 then ai2; house unit vi1; bidder pgi1; pages with a 30 s gap, "lanuch" without.
// Videos: pools "admob" (av1) and "facebook" (fv1); bidder pgv1; page "revive".
pz::Json standardAdObject() {
    // ab2 and ai2 have no edges, so a walk that reaches them ends there whether they load or fail.
    // The page name "lanuch" is matched as text by the launch placement's test, so its spelling
    // cannot be changed here alone.
    return parse(R"({
  "platform_ids": [{"p": 0, "aid": "app-admob"}, {"p": 12, "aid": "app-pangle", "extra": "x"}],
  "global": {"showGap": 30, "bci": 60},
  "banners": {
    "pools": {"admob": {"ab1": 3, "ab2": 1}, "facebook": {"fb1": 2}},
    "pools_load_strategy": {
      "admob": {"root": "ab1", "strategy": {"ab1": {"platform": "admob", "fail": 1, "fail_next": "ab2"},
                                            "ab2": {"platform": "admob"}}},
      "facebook": {"root": "fb1", "strategy": {"fb1": {"platform": "facebook"}}}},
    "bidders": {"facebook": {"fbb1": 0}, "pangle": {"pgb1": 0}},
    "pages": {"banner": {"ctrl": {}, "pools": ["admob", "facebook", "pangle"]}}},
  "interstitials": {
    "pools": {"admob": {"ai1": 5, "ai2": 3}, "vorlund": {"vi1": 1}},
    "pools_load_strategy": {
      "admob": {"root": "ai1", "strategy": {"ai1": {"platform": "admob", "fail": 1, "fail_next": "ai2"},
                                            "ai2": {"platform": "admob"}}},
      "vorlund": {"root": "vi1", "strategy": {"vi1": {"platform": "vorlund"}}}},
    "bidders": {"pangle": {"pgi1": 0}},
    "pages": {"Before": {"ctrl": {"msg": 30}, "pools": ["admob", "pangle", "vorlund"]},
              "After": {"ctrl": {"msg": 30}, "pools": ["admob", "pangle", "vorlund"]},
              "back": {"ctrl": {"msg": 30}, "pools": ["admob", "pangle", "vorlund"]},
              "lanuch": {"ctrl": {"msg": 0}, "pools": ["admob"]}}},
  "videos": {
    "pools": {"admob": {"av1": 5}, "facebook": {"fv1": 4}},
    "pools_load_strategy": {
      "admob": {"root": "av1", "strategy": {"av1": {"platform": "admob"}}},
      "facebook": {"root": "fv1", "strategy": {"fv1": {"platform": "facebook"}}}},
    "bidders": {"pangle": {"pgv1": 0}},
    "pages": {"revive": {"ctrl": {}, "pools": ["admob", "facebook", "pangle"]}}}
})");
}

void MediationTest::SetUp() {
    ::testing::internal::CaptureStdout();
    // The capture has to begin before this check: a failed ASSERT skips the test body, but gtest
    // still runs TearDown, which collects the captured output.
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
    engine::Clock::instance().setFixed(kStart);
    VorlundTool::SetLogMode(true);
    // The JVM outlives a test, so a fact that an earlier test changed, such as a fill of "none",
    // is set back here.
    setDeviceFact("ads.fill", "all");
    setDeviceFact("device.network", "1");
    clearJavaCalls();
}

void MediationTest::TearDown() {
    // Objects made this frame go with the frame's end, as they would after a real one.
    engine::AutoreleasePool::current().drain();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    // The failures' own lines went to the captured output too.
    if (HasFailure()) std::cerr << output;
}

void MediationTest::configure(const pz::Json& adObject, const std::string& version) {
    pz::Json::object config{{"ad", adObject}};
    // An empty version leaves the key out altogether, so the configuration then has no "version"
    // instead of an empty one.
    if (!version.empty()) config["version"] = version;
    ad::AdUtils::shared()->initAdUitls(pz::Json(config));
    if (answering) return;
    // The factory can list the units only after the configuration has been read, so silencing them
    // comes last. The first pass starts seconds of game time later, which leaves the scripts in
    // place before it asks a network.
    for (const auto& [key, unit] : ad::AdAdapterFactory::getInstance()->getAdapters())
        setScript(key, "silence");
}

// The report helpers call through this result at once, so they need a key that the configuration
// has created.
ad::AdAdapter* MediationTest::unit(const std::string& key) {
    return ad::AdAdapterFactory::getInstance()->getAdapter(key);
}

ad::AdBidder* MediationTest::bidder(const std::string& key) {
    return ad::AdBidderFactory::getInstance()->getBidder(key);
}

// The callback runs inside this call, so whatever it triggers directly, such as the step of a
// walk, has happened when the helper returns.
void MediationTest::loaded(const std::string& key) {
    unit(key)->sdkCallbackOnAdLoaded();
}
void MediationTest::failed(const std::string& key) {
    unit(key)->sdkCallbackOnAdLoadError(false, "no fill");
}
void MediationTest::shown(const std::string& key) {
    unit(key)->sdkCallbackOnAdShow();
}
void MediationTest::clicked(const std::string& key) {
    unit(key)->sdkCallbackOnAdClicked();
}
void MediationTest::closed(const std::string& key) {
    unit(key)->sdkCallbackOnAdClosed();
}
void MediationTest::rewarded(const std::string& key) {
    unit(key)->sdkCallbackOnAdVideoAdRewardGot();
}
void MediationTest::priced(const std::string& key, float price) {
    bidder(key)->nativeCallbackOnPriceReady(price);
}

// Time is rounded to whole frames. Adding 0.5 before the cast keeps a product that lands just
// under a whole number from losing a frame: 0.05 s gives 3.5 and so 3 frames, 4.9 s gives 294.
void MediationTest::runSeconds(double seconds) {
    // As the host does: the Java layer's due callbacks, then the frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
        // Delivering first lets the frame that follows act on these answers; the 1/60 s moves the
        // Java layer's delays on in step with the frames.
        engine::java::deliverQueuedCallbacks(1.0 / 60);
        runFrame();
    }
}

// Looks for the part anywhere in a line, unlike the prefix match used for Java calls.
bool MediationTest::contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tembril::test::mediation
