/// The JVM inside the host: created once per process with the Java layer's jar on its class path, the main
/// thread attached, the host's natives registered and the library's own exports bound.
#pragma once

#include <jni.h>

#include <map>
#include <string>
#include <vector>

namespace engine::java {

struct JavaRuntimeOptions {
    /// The Java layer's jar; empty: `JavaRuntime::findJar()`.
    std::string jarPath;
    /// More jars or folders on the class path after the Java layer.
    std::vector<std::string> extraClassPath;
    /// Where the Java layer keeps its own store.
    std::string dataDir;
    /// Device facts the Java layer answers with (country, language, ...), taken from the build settings.
    std::map<std::string, std::string> deviceFacts;
    /// Checks every JNI call (tests).
    bool checkJni = false;
    /// More JVM options, after the built-in ones.
    std::vector<std::string> extraOptions;
};

class JavaRuntime {
public:
    /// Creates the JVM on the calling thread, which must be the main thread, hands it to the helper and prepares
    /// the Java layer: the host's natives, the library's exports, the store's folder and the device facts. A JVM
    /// can be created only once in a process: later calls return whether that one succeeded. Without the jar
    /// nothing starts (and a later call may try again). On failure it logs one line, and the helper goes on
    /// reporting every call as failed.
    static bool start(const JavaRuntimeOptions& options);
    static bool isRunning();

    /// `TEMBRIL_JAR` if set, else "tembril.jar" beside the executable.
    static std::string findJar();

    /// Registers natives of one class. Logs and returns false when the class or a method is missing.
    static bool registerNatives(const std::string& className, const std::vector<JNINativeMethod>& methods);

private:
    static bool prepareJavaLayer(const JavaRuntimeOptions& options);
};

}  // namespace engine::java
