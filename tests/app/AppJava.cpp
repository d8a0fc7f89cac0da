// Starts the tests' JVM.
#include "AppJava.h"

#include "engine/java/JavaRuntime.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

// Starts the process's JVM at most once: when one is already running the call returns true and
// ignores its version and facts, so the first call in a process settles both.
bool startAppJvm(int appVersion, const std::map<std::string, std::string>& facts) {
    if (engine::java::JavaRuntime::isRunning()) return true;
    engine::java::JavaRuntimeOptions options;
    options.jarPath = buildDir() + "tembril.jar";
    options.dataDir = dataDir();
    // The caller's facts are written after this one and replace it if they use the same key.
    options.deviceFacts = {{"app.version", std::to_string(appVersion)}};
    for (const auto& [name, value] : facts)
        options.deviceFacts[name] = value;
    options.checkJni = true;
    return engine::java::JavaRuntime::start(options);
}

}  // namespace tembril::test
