// Static calls into a real JVM: texts each way, every value kind, failures that are reported and survived.
#include "engine/java/JniHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "JavaTestSupport.h"

namespace tembril::test {
namespace {

using engine::java::ByteArray;
using engine::java::JniHelper;
using engine::java::StringArray;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

using JniHelperTest = JavaTest;

// Calls static methods of the Java probe class through JniHelper and compares what comes back. A
// call that works yields its value; one that fails yields nullopt, or false for a void method. The
// JNI signature is derived from the C++ argument and result types, so passing another type looks
// for another Java method. Tests that provoke a Java error make a good call afterwards, which a
// pending exception would spoil.
TEST_F(JniHelperTest, NonAsciiTextAndEmojiCrossBothWaysUnchanged) {
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kProbeClass, "isGreeting", kGreeting), true);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "greeting"), kGreeting);
    // Java sees one surrogate pair for the emoji, not the modified UTF-8 of two encoded surrogates.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "units", "\xF0\x9F\x91\x8B"), "D83D DC4B");
    // The explicit length 3 keeps the NUL and the b; made from the literal alone, the string would
    // end after the a.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "units", std::string("a\0b", 3)), "0061 0000 0062");
}

TEST_F(JniHelperTest, IllFormedTextBecomesReplacementCharacters) {
    // FF can start no sequence, and ED A0 80 would encode the surrogate D800, so none of these
    // four bytes is part of a valid character and each gives its own FFFD.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "units", "a\xFF\xED\xA0\x80z"),
              "0061 FFFD FFFD FFFD FFFD 007A");
    // D83D is followed by 0041 instead of a low surrogate, and DC4B has no high one before it.
    // Both become U+FFFD, which is EF BF BD in UTF-8, and the A between them stays.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "fromUnits", "D83D 0041 DC4B"),
              "\xEF\xBF\xBD"
              "A\xEF\xBF\xBD");
}

TEST_F(JniHelperTest, EveryValueKindRoundTrips) {
    // 5'000'000'000 does not fit in 32 bits, so a long narrowed on its way in or out would change
    // the result.
    EXPECT_EQ(JniHelper::callStaticLongMethod(kProbeClass, "sum", 2, int64_t{5'000'000'000}, true), -5'000'000'002);
    // 1.5, 0.25 and 0.375 are exact in binary, so plain equality holds without a tolerance.
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kProbeClass, "scale", 1.5f, 0.25), 0.375);
    EXPECT_EQ(JniHelper::callStaticStringArrayMethod(kProbeClass, "reversed", StringArray{"a", kGreeting, ""}),
              (StringArray{"", kGreeting, "a"}));
    // Java's bytes are signed, so 0x7F + 1 and 0xFF + 1 show that the eight bits cross as they
    // are: 0x80 and 0.
    EXPECT_EQ(JniHelper::callStaticByteArrayMethod(kProbeClass, "incremented", ByteArray{0, 0x7F, 0xFF}),
              (ByteArray{1, 0x80, 0}));
    // The expected value is an optional that holds an empty string, which is not the nullopt of a
    // failed call.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "nullText"), "");
}

TEST_F(JniHelperTest, SignaturesFollowTheCppTypes) {
    // The first template argument is the result type, which JNI writes last. The extra parentheses
    // keep the commas from splitting the macro's arguments.
    EXPECT_EQ((JniHelper::signatureOf<int32_t, std::string, int32_t>()), "(Ljava/lang/String;I)I");
    EXPECT_EQ((JniHelper::signatureOf<void, int32_t, float>()), "(IF)V");
    EXPECT_EQ((JniHelper::signatureOf<int64_t, std::string>()), "(Ljava/lang/String;)J");
    EXPECT_EQ((JniHelper::signatureOf<bool>()), "()Z");
    EXPECT_EQ((JniHelper::signatureOf<StringArray, ByteArray, double>()), "([BD)[Ljava/lang/String;");
}

TEST_F(JniHelperTest, MissingClassOrMethodLogsOneLineAndFails) {
    struct Missing {
        const char* className;
        const char* method;
        const char* logged;
    };
    const Missing cases[] = {
        {"tembril/missing/Nowhere", "getIntForKey", "tembril/missing/Nowhere"},
        {kProbeClass, "noSuchMethod", "noSuchMethod"},
        // The method exists, but not with the signature these C++ types give.
        {kProbeClass, "isGreeting", "isGreeting (I)Z"},
    };
    for (const Missing& c : cases) {
        std::optional<bool> result;
        // The int 7 makes every lookup ask for (I)Z, while the probe's isGreeting is called with a
        // string in the other tests.
        const auto lines = stderrOf([&] { result = JniHelper::callStaticBooleanMethod(c.className, c.method, 7); });
        EXPECT_EQ(result, std::nullopt) << c.method;
        EXPECT_THAT(lines, ElementsAre(HasSubstr(c.logged))) << c.method;
    }
    EXPECT_FALSE(JniHelper::callStaticVoidMethod("tembril.missing.Nowhere", "setGameLaunchFinished"));
    // Nothing was left pending: the next call works.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "greeting"), kGreeting);
}

TEST_F(JniHelperTest, JavaExceptionIsLoggedAndCleared) {
    std::optional<int32_t> result;
    const auto lines = stderrOf([&] { result = JniHelper::callStaticIntMethod(kProbeClass, "fail", "broken"); });
    EXPECT_EQ(result, std::nullopt);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("java.lang.IllegalStateException: broken")));
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kProbeClass, "isGreeting", kGreeting), true);
}

TEST_F(JniHelperTest, WithoutAJvmEveryCallReportsFailure) {
    JavaVM* vm = JniHelper::getJavaVM();
    JniHelper::setJavaVM(nullptr);
    std::optional<std::string> text;
    bool called = true;
    const auto lines = stderrOf([&] {
        text = JniHelper::callStaticStringMethod(kProbeClass, "greeting");
        called = JniHelper::callStaticVoidMethod(kProbeClass, "postFailure");
    });
    // The VM goes back before the checks, since the other tests of this process share it.
    JniHelper::setJavaVM(vm);
    EXPECT_EQ(text, std::nullopt);
    EXPECT_FALSE(called);
    EXPECT_THAT(lines, SizeIs(2));
    EXPECT_THAT(lines, ::testing::Each(HasSubstr("no Java VM")));
}

TEST_F(JniHelperTest, OtherThreadsAttachThemselves) {
    std::optional<std::string> text;
    // A new thread is unknown to the JVM until it is attached. Joining before text is read orders
    // the write before the check.
    std::thread([&] { text = JniHelper::callStaticStringMethod(kProbeClass, "greeting"); }).join();
    EXPECT_EQ(text, kGreeting);
}

}  // namespace
}  // namespace tembril::test
