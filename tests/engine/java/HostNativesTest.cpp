// The host's natives, called as the Java layer calls them, reach the hooks the host set.
#include "engine/java/HostNatives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "JavaTestSupport.h"
#include "engine/java/JniHelper.h"

namespace tembril::test {
namespace {

using engine::java::hostHooks;
using engine::java::HostHooks;
using engine::java::JniHelper;
using engine::java::Placeholder;
using engine::java::SettingValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Calls the native methods of the Java host class through JniHelper, so each call goes from C++
// into Java and back into the C++ hook set for it. A test fills in the hooks it needs with lambdas
// that note what arrives, makes the calls, then compares the notes. The hooks are one shared set,
// which is why they are emptied after every test.
constexpr const char* kHost = "tembril/host/Host";

class HostNativesTest : public JavaTest {
protected:
    void TearDown() override {
        // The lambdas hold references to locals of the test body, which are gone by now. They are
        // dropped before the base class tears down, so that nothing there can still call them.
        hostHooks() = HostHooks{};
        JavaTest::TearDown();
    }
};

TEST_F(HostNativesTest, PlaceholdersReachTheHostWithTheirPlace) {
    std::vector<Placeholder> shown;
    std::vector<std::string> removed;
    hostHooks().showPlaceholder = [&](const Placeholder& p) { shown.push_back(p); };
    hostHooks().removePlaceholder = [&](const std::string& id) { removed.push_back(id); };
    // After the id and label come four floats for the area, the last being its height, then the
    // full-screen flag and the closing time.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeShowPlaceholder", "banner", kGreeting, 0.0f, 0.0f, 1.0f,
                                                0.1f, false, 0.0));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeShowPlaceholder", "video", "Video ad", 0.0f, 0.0f, 1.0f,
                                                1.0f, true, 2.5));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeRemovePlaceholder", "video"));
    // An ASSERT, because the checks below index into the list and would read past its end if a
    // call had not arrived.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, "banner");
    EXPECT_EQ(shown[0].label, kGreeting);
    // Exact comparison is right here, since the value is only passed along as a float and never
    // calculated with.
    EXPECT_EQ(shown[0].area.size.height, 0.1f);
    EXPECT_FALSE(shown[0].fullScreen);
    EXPECT_EQ(shown[0].closesIn, 0.0);
    EXPECT_TRUE(shown[1].fullScreen);
    EXPECT_EQ(shown[1].closesIn, 2.5);
    EXPECT_THAT(removed, ElementsAre("video"));
}

TEST_F(HostNativesTest, BackgroundAndForegroundReachTheHost) {
    // Both hooks write to one list, so the order of the two moves is checked as well.
    std::vector<std::string> moves;
    hostHooks().enterBackground = [&] { moves.push_back("background"); };
    hostHooks().enterForeground = [&] { moves.push_back("foreground"); };
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeEnterBackground"));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeEnterForeground"));
    EXPECT_THAT(moves, ElementsAre("background", "foreground"));
}

TEST_F(HostNativesTest, SettingsOfEveryKindReachTheStore) {
    std::vector<std::pair<std::string, SettingValue>> written;
    hostHooks().writeSetting = [&](const std::string& key, const SettingValue& value) {
        written.emplace_back(key, value);
    };
    // The greeting serves as key and value, so both have to come through the string conversion
    // unchanged.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeWriteString", kGreeting, kGreeting));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeWriteInt", "i", -7));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeWriteBool", "b", true));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeWriteFloat", "f", 0.1f));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kHost, "nativeWriteDouble", "d", 0.1));
    // The float and the double are different numbers: 0.1f widened to a double is about
    // 0.1000000015. A value sent through the wrong width would therefore not match.
    const std::vector<std::pair<std::string, SettingValue>> expected = {
        {kGreeting, SettingValue(kGreeting)},
        {"i", SettingValue(-7)},
        {"b", SettingValue(true)},
        {"f", SettingValue(0.1f)},
        {"d", SettingValue(0.1)},
    };
    EXPECT_EQ(written, expected);
}

TEST_F(HostNativesTest, AMissingOrFailingHookIsLoggedAndNothingUnwindsIntoJava) {
    // No hook is set at this point, so the call has nothing to reach and must leave one message
    // instead.
    const auto missing = stderrOf([] { JniHelper::callStaticVoidMethod(kHost, "nativeEnterBackground"); });
    EXPECT_THAT(missing, ElementsAre(HasSubstr("no hook for entering the background")));
    hostHooks().enterForeground = [] { throw std::runtime_error("display gone"); };
    // Starts as false and turns true only if the Java call comes back normally. The exception from
    // the hook is thus caught and logged on the native side, and the caller sees a call that
    // succeeded.
    bool returned = false;
    const auto failing = stderrOf([&] { returned = JniHelper::callStaticVoidMethod(kHost, "nativeEnterForeground"); });
    EXPECT_TRUE(returned);
    EXPECT_THAT(failing, ElementsAre(HasSubstr("display gone")));
}

}  // namespace
}  // namespace tembril::test
