// The SDK's Java bridge against the real Java layer: every method it names resolves, values cross intact, and
// without Java every call gives its neutral value.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ad/AdConditionGameResume.h"
#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "sdk/VorlundPlatform.h"
#include "support/SdkTestSupport.h"

namespace tembril::test {
namespace {

VorlundPlatform& bridge() {
    return *VorlundPlatform::getInstance();
}

// Pairs a member of the bridge with the start of the call text that Java records. The two names
// often differ, as UserDay1Login is recorded as EventUserDay1Login. A new member that calls Java
// needs an entry in the list below, or no test here checks that its method resolves.
struct BridgeCall {
    const char* javaName;  ///< how the Java layer records the call
    std::function<void()> call;
};

/// Every member that makes a Java call, each once.
std::vector<BridgeCall> everyCall() {
    // The lambdas run after this function has returned. What they use through p is the singleton,
    // not a local object.
    VorlundPlatform& p = bridge();
    return {
        {"getIntForKey", [&] { p.getIntForKey("k", 1); }},
        {"setIntForKey", [&] { p.setIntForKey("k", 1); }},
        {"getStringForKey", [&] { p.getStringForKey("k"); }},
        {"setStringForKey", [&] { p.setStringForKey("k", "v"); }},
        {"getBoolForKey", [&] { p.getBoolForKey("k"); }},
        {"setBoolForKey", [&] { p.setBoolForKey("k", true); }},
        {"getLongForKey(\"k\", 2)", [&] { p.getLongForKey("k", 2); }},
        {"setLongForKey", [&] { p.setLongForKey("k", 1); }},
        {"getLongForKey(\"k\")", [&] { p.getLongForKey("k"); }},
        {"getAndroidVersion", [&] { p.getAndroidVersion(); }},
        {"getAndroidAPIVersion", [&] { p.getAndroidAPIVersion(); }},
        {"getDeviceResolution", [&] { p.getDeviceResolution(); }},
        {"getDeviceName", [&] { p.getDeviceName(); }},
        {"getCountryCode", [&] { p.getCountryCode(); }},
        {"getDeviceCountryCode", [&] { p.getDeviceCountryCode(); }},
        {"getScreenOrientation", [&] { p.getScreenOrientation(); }},
        {"getPackageName", [&] { p.getPackageName(); }},
        {"getAppVersion", [&] { p.getAppVersion(); }},
        {"getTotalMemory", [&] { p.getTotalMemory(); }},
        {"getLocalTimeZoneHour", [&] { p.getLocalTimeZoneHour(); }},
        {"getLocalSharedDeviceId", [&] { p.getLocalSharedDeviceId(); }},
        {"isNetworkAvailable", [&] { p.isNetworkAvailable(); }},
        {"isInstalledApp", [&] { p.isInstalledApp("x"); }},
        {"getGoogleS2SAgent", [&] { p.getGoogleS2SAgent(); }},
        {"getUserChannel", [&] { p.getUserChannel(); }},
        {"getUserSubChannel", [&] { p.getUserSubChannel(); }},
        {"getSubChannel", [&] { p.getSubChannel(); }},
        {"showMarketForVorlund", [&] { p.showMarketForVorlund("x"); }},
        {"showMarket", [&] { p.showMarket("x"); }},
        {"showSelfMarket", [&] { p.showSelfMarket(); }},
        {"sendMail", [&] { p.sendMail("a", "b", "c"); }},
        {"showUpdateGameDialog", [&] { p.showUpdateGameDialog("x"); }},
        {"forceUpdateGame", [&] { p.forceUpdateGame("x"); }},
        {"setGameLaunchFinished", [&] { p.setGameLaunchFinished(); }},
        {"requestDeviceId", [&] { p.requestDeviceId(); }},
        {"setLogMode", [&] { p.setLogMode(false); }},
        {"setCanShowAdXall", [&] { p.setCanShowAdXall(); }},
        {"SetGoogleAnalyticsUserID", [&] { p.SetGoogleAnalyticsUserID("id"); }},
        {"setLoadingFinished", [&] { p.setLoadingFinished(); }},
        {"setMultipleTouchEnabled", [&] { p.setMultipleTouchEnabled(true); }},
        {"setReturnUserGroup", [&] { p.setReturnUserGroup(2); }},
        {"EventUserAdWorthEventAllIn1", [&] { p.UserAdWorthEventAllIn1(3, 0.5f); }},
        {"EventUserLogCustomerEvent", [&] { p.UserLogCustomerEvent("e", {}); }},
        {"sendOnAdShowEvent", [&] { p.sendFirebaseOnAdShowEvent("a", "b", "c", 1.5f); }},
        {"SendGoogleAnalyticsEventLog", [&] { p.SendGoogleAnalyticsEventLog("e", "{}"); }},
        {"EventUserAdWorthLogCustomerEvent", [&] { p.UserAdWorthLogCustomerEvent("e", "p"); }},
        {"EventUserAdWorthChanged", [&] { p.UserAdWorthChanged(0.25f); }},
        {"EventUserDay1Login", [&] { p.UserDay1Login(); }},
        {"EventUserDay0Mins20", [&] { p.UserDay0Mins20(); }},
        {"EventUserDay0Mins40", [&] { p.UserDay0Mins40(); }},
        {"EventUserDay0Mins60", [&] { p.UserDay0Mins60(); }},
        {"EventUserEvery10Mins", [&] { p.UserEvery10Mins(); }},
        {"EventUserDay1Mins120", [&] { p.UserDay1Mins120(); }},
        {"EventUserAdWorthGet0005", [&] { p.UserAdWorthGet0005(); }},
        {"sendEventUserAdWorthTest11111", [&] { p.UserAdWorthTest11111(); }},
        {"sendEventUserAdWorthTest22222", [&] { p.UserAdWorthTest22222(); }},
        {"sendEventUserAdWorthTest33333", [&] { p.UserAdWorthTest33333(); }},
        {"sendEventUserAdWorthTest44444", [&] { p.UserAdWorthTest44444(); }},
        {"sendEventUserAdWorthTest55555", [&] { p.UserAdWorthTest55555(); }},
    };
}

using VorlundPlatformTest = SdkJavaTest;

// A misspelled name or signature shows only at run time, when JNI looks the method up. Each entry
// is therefore run by itself and must leave stderr empty and record exactly one Java call.
TEST_F(VorlundPlatformTest, EveryJavaMethodTheBridgeNamesResolves) {
    for (const BridgeCall& entry : everyCall()) {
        // Drops the calls of the entry before, so that the count of one belongs to this entry.
        clearJavaCalls();
        const std::vector<std::string> errors = stderrOf(entry.call);
        EXPECT_TRUE(errors.empty()) << entry.javaName << ": " << (errors.empty() ? "" : errors.front());
        const std::vector<std::string> calls = javaCalls();
        // Has to stop the test when there is no call, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(calls.size(), 1u) << entry.javaName;
        // rfind from position 0 matches only at the start, so the entry may leave off the
        // arguments. The two getLongForKey entries spell theirs out to tell the overloads apart.
        EXPECT_EQ(calls.front().rfind(entry.javaName, 0), 0u) << calls.front();
    }
}

TEST_F(VorlundPlatformTest, StoredValuesCrossIntact) {
    // Holds characters of two and of four UTF-8 bytes. The four-byte one matters most, since JNI's
    // own modified UTF-8 writes it differently. The literal is split before the "e" because that
    // letter is a hex digit and would be read as part of the escape.
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x91\x8B";
    // The text serves as key and as value, so both have to survive the crossing.
    bridge().setStringForKey(text, text);
    EXPECT_EQ(bridge().getStringForKey(text), text);
    EXPECT_EQ(bridge().getStringForKey("unset"), "");
    bridge().setIntForKey("n", -7);
    // The stored -7 must win over the default 3, and a negative number must keep its sign.
    EXPECT_EQ(bridge().getIntForKey("n", 3), -7);
    EXPECT_EQ(bridge().getIntForKey("unset", -2), -2);
    EXPECT_FALSE(bridge().getBoolForKey("unset"));
    bridge().setBoolForKey("b", true);
    EXPECT_TRUE(bridge().getBoolForKey("b"));
    bridge().setLongForKey("t", 1'700'000'000);
    EXPECT_EQ(bridge().getLongForKey("t", 0), 1'700'000'000);
    // Both overloads read the same stored value: one takes a default, the other takes none and
    // gives 64 bits.
    EXPECT_EQ(bridge().getLongForKey("t"), int64_t{1'700'000'000});
    EXPECT_EQ(bridge().getLongForKey("unset", 5), 5);
}

TEST_F(VorlundPlatformTest, DeviceFactsComeFromTheSettings) {
    EXPECT_EQ(bridge().getCountryCode(), "FR");
    EXPECT_EQ(bridge().getPackageName(), kTestPackage);
    // On this platform the bundle id is simply the package name.
    EXPECT_EQ(bridge().getIOSBundleId(), kTestPackage);
    EXPECT_EQ(bridge().getAppVersion(), kTestAppVersion);
    EXPECT_TRUE(bridge().isInstalledApp(kTestPackage));
    EXPECT_FALSE(bridge().isInstalledApp("org.example.other"));
}

TEST_F(VorlundPlatformTest, CustomEventParametersAreCompactSortedJson) {
    bridge().UserLogCustomerEvent("empty", {});
    // The parameters go in with "zeta" first and come out with "alpha" first: the keys are sorted
    // and no blanks are added, so equal parameters give the same text each time. The backslashes
    // come from the way the recorded call quotes its arguments.
    bridge().UserLogCustomerEvent("value", {{"zeta", pz::Json(1)}, {"alpha", pz::Json("a b")}});
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"EventUserLogCustomerEvent(\"empty\", \"{}\")",
                                                     "EventUserLogCustomerEvent(\"value\", "
                                                     "\"{\\\"alpha\\\":\\\"a b\\\",\\\"zeta\\\":1}\")"}));
}

// These members stay callable here so that shared code needs no platform checks. They give an
// empty or zero value, the URL encoder returns its input unchanged, and a purchase event is
// dropped.
TEST_F(VorlundPlatformTest, OtherPlatformMembersMakeNoJavaCall) {
    EXPECT_EQ(bridge().getIOSOpenUUID(), "");
    EXPECT_EQ(bridge().getIOSDateForKey("any"), 0);
    EXPECT_EQ(bridge().iosURLEncode("a b&c"), "a b&c");
    bridge().logPurchaseEvent(1.0, "x");
    EXPECT_TRUE(javaCalls().empty());
}

// A global, because the native function below is called by the JVM without any C++ object to
// collect into.
std::vector<std::string> gDeliveredIds;

// The signature is fixed by JNI: a static Java method passes its class, then its one string
// argument.
void JNICALL deliverDeviceId(JNIEnv* env, jclass, jstring id) {
    gDeliveredIds.push_back(engine::java::JniHelper::toString(env, id));
}

TEST_F(VorlundPlatformTest, DeviceIdArrivesInALaterFrameAfterTheRequest) {
    // Name and signature are writable arrays because JNI's method table takes plain char pointers.
    // The name has to match the native method the Java class declares, odd spelling included.
    static char name[] = "nativeVorlundRequesInterstitialAdMapCallback";
    static char signature[] = "(Ljava/lang/String;)V";
    ASSERT_TRUE(engine::java::JavaRuntime::registerNatives(
        VorlundPlatform::kClassName, {{name, signature, reinterpret_cast<void*>(&deliverDeviceId)}}));
    using engine::java::JniHelper;
    // Nothing has been asked for yet, so this frame delivers nothing. It shows that the 1 further
    // down comes from the request.
    EXPECT_EQ(JniHelper::callStaticIntMethod("tembril/host/Host", "deliver", 1.0 / 60), 0);
    bridge().requestDeviceId();
    // The id must not arrive inside the request itself; it waits until the host delivers a frame.
    EXPECT_TRUE(gDeliveredIds.empty());
    EXPECT_EQ(JniHelper::callStaticIntMethod("tembril/host/Host", "deliver", 1.0 / 60), 1);
    EXPECT_EQ(gDeliveredIds, std::vector<std::string>{"test-device"});
}

/// Each store page sends the app away for the SDK: the return from it shows no resume ad, with or without Java.
void expectStorePagesSuppressTheResumeAd() {
    ad::AdConditionGameResume* resume = ad::AdConditionGameResume::shared();
    const std::function<void()> pages[] = {[] { bridge().showMarket("x"); }, [] { bridge().showMarketForVorlund("x"); },
                                           [] { bridge().showSelfMarket(); }};
    for (const auto& page : pages) {
        // Each page starts from a state in which the ad may show, otherwise the flag left by the
        // page before would hide a page that does not clear it.
        resume->onResume();
        ASSERT_TRUE(resume->isResumeCanShow());
        page();
        EXPECT_FALSE(resume->isResumeCanShow());
    }
    // The condition is a shared object, so it is put back for whatever runs next in this process.
    resume->onResume();
}

TEST_F(VorlundPlatformTest, AStorePageShowsNoResumeAdOnTheWayBack) {
    expectStorePagesSuppressTheResumeAd();
}

// No JVM in this process: every call fails, and each gives its neutral value.
TEST(VorlundPlatformWithoutJava, EveryGetterGivesItsNeutralValue) {
    // Failing calls write to stderr, so they all run inside the capture and the lines are examined
    // afterwards.
    std::vector<std::string> lines = stderrOf([] {
        EXPECT_EQ(bridge().getIntForKey("k", 7), 0);  // not the default
        EXPECT_EQ(bridge().getLongForKey("k", 7), 0);
        EXPECT_EQ(bridge().getStringForKey("k"), "");
        EXPECT_FALSE(bridge().getBoolForKey("k"));
        EXPECT_FALSE(bridge().isNetworkAvailable());
        EXPECT_EQ(bridge().getAppVersion(), 0);
        EXPECT_EQ(bridge().getPackageName(), "");
        // A setter without Java has nothing to return; it just has to come back without crashing.
        bridge().setIntForKey("k", 1);
        expectStorePagesSuppressTheResumeAd();
    });
    // The methods whose absence the SDK reports name themselves in a second line.
    bool named = false;
    // One matching line among all of them is enough. The "()I" at its end is the JNI signature of
    // a method without arguments that returns an int.
    for (const std::string& line : lines)
        named |= line.find("VorlundPlatform: no method a/a/a/platform.getAppVersion()I") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace tembril::test
