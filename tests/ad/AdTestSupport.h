// The ad tests' shared pieces: a JVM with the Java layer and every JNI call checked, the Java side's call
// records, time that moves the game's clock, the scheduler and the Java callback queue together, and a listener
// that writes down every report it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad/AdListeners.h"

namespace tembril::test {

/// 2026-12-29 12:00:00 UTC, a whole minute.
inline constexpr double kNoon = 1798545600;

/// Starts the process's JVM once; false when it cannot.
bool startAdJvm();
std::vector<std::string> javaCalls();
void clearJavaCalls();
/// How many records start with `prefix`.
int countJavaCalls(const std::string& prefix);
/// Sets one device fact of the Java layer, such as "ads.fill".
void setJavaFact(const std::string& name, const std::string& value);
/// Scripts one ad key of the simulated networks (see AdUtils.setScript).
void scriptAdKey(const std::string& key, const std::string& words);

/// Lets `seconds` of game time pass in frames of at most a quarter second: the clock, the scheduler and the
/// Java side's queued callbacks.
void pass(double seconds);

/// Hears every report of a unit or bidder and writes it down as "operation:key".
class RecordingListener : public ad::AdPreloadListener,
                          public ad::AdBannerShowListener,
                          public ad::AdIntersitialShowListener,
                          public ad::AdVideoShowListener {
public:
    std::vector<std::string> events;

    void onLoadSuccess(ad::AdAdapter* unit) override { note("loaded", unit); }
    void onLoadDelay(ad::AdAdapter* unit) override { note("delayed", unit); }
    void onLoadTimeout(ad::AdAdapter* unit) override { note("timeout", unit); }
    void onLoadFail(ad::AdAdapter* unit) override { note("failed", unit); }
    void onAdBidderPreloadFinish() override { events.push_back("bidderPreloadFinish"); }
    void onBannerAdReadyToShow() override { events.push_back("bannerReady"); }
    void onBannerAdShown(ad::AdAdapter* unit) override { note("bannerShown", unit); }
    void onBannerAdShowFailed(std::string message) override { events.push_back("bannerShowFailed:" + message); }
    void onBannerAdClicked(ad::AdAdapter* unit) override { note("bannerClicked", unit); }
    void onIntersitialAdShown(ad::AdAdapter* unit) override { note("shown", unit); }
    void onIntersitialAdShowFailed(std::string message) override { events.push_back("showFailed:" + message); }
    void onIntersitialAdClosed(ad::AdAdapter* unit) override { note("closed", unit); }
    void onIntersitialAdClicked(ad::AdAdapter* unit) override { note("clicked", unit); }
    void onVideoAdShown(ad::AdAdapter* unit) override { note("videoShown", unit); }
    void onVideoAdRewardGot(ad::AdAdapter* unit) override { note("reward", unit); }
    void onVideoAdRewardCanceled(ad::AdAdapter* unit) override { note("rewardCanceled", unit); }
    void onVideoAdClosed(ad::AdAdapter* unit) override { note("videoClosed", unit); }
    void onVideoAdClicked(ad::AdAdapter* unit) override { note("videoClicked", unit); }

private:
    void note(const char* what, ad::AdAdapter* unit);
};

/// A test with the Java layer running and a fixed clock at noon. It fails when the JVM's checks printed a warning.
class AdJavaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startAdJvm(); }
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tembril::test
