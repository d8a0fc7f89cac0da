// Starting the JVM: without the Java layer's jar nothing starts, every call reports failure, and a later start
// with the jar still works.
#include "engine/java/JavaRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "JavaTestSupport.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using engine::java::JavaRuntime;
using engine::java::JniHelper;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Starts the JVM twice in one process, first with a jar path that does not exist and then through
// startTestJvm. Between the two it checks that JniHelper holds no VM and that a call logs one line
// and yields no value. The order matters, because the first half can be observed only while no JVM
// runs, and so the test skips itself when one is up.
TEST(JavaRuntimeTest, WithoutItsJarNothingStartsAndCallsFail) {
    if (JavaRuntime::isRunning()) GTEST_SKIP() << "this process's JVM is already up";
    engine::java::JavaRuntimeOptions options;
    options.jarPath = dataDir() + "missing.jar";
    bool started = true;
    const auto startLines = stderrOf([&] { started = JavaRuntime::start(options); });
    EXPECT_FALSE(started);
    EXPECT_THAT(startLines, ElementsAre(HasSubstr("missing.jar")));
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);

    // Both results start at values the checks below reject, 1 and -1, so nullopt and 0 must come
    // from the calls themselves.
    std::optional<int32_t> result = 1;
    int delivered = -1;
    const auto callLines = stderrOf([&] {
        result = JniHelper::callStaticIntMethod(kProbeClass, "fail", "never");
        delivered = engine::java::deliverQueuedCallbacks(1.0);
    });
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(delivered, 0);
    EXPECT_THAT(callLines, ElementsAre(HasSubstr("no Java VM for tembril/test/JavaProbe.fail")));

    EXPECT_TRUE(startTestJvm());
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbeClass, "greeting"), kGreeting);
}

}  // namespace
}  // namespace tembril::test
