/// Creates and prepares the JVM inside the host.
#include "engine/java/JavaRuntime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/java/HostNatives.h"
#include "engine/java/JniHelper.h"

namespace engine::java {
namespace {

constexpr const char* kJarName = "tembril.jar";
constexpr const char* kStoreClass = "tembril/host/Store";
constexpr const char* kDeviceClass = "tembril/host/Device";
constexpr const char* kLibraryClass = "tembril/host/NativeLibrary";

enum class StartState { NotTried, Running, Failed };
StartState g_state = StartState::NotTried;

/// Options that keep start-up near 65 ms, keep the JVM's hands off the host's signals and display, and leave
/// nothing of it outside the data folder.
const std::vector<std::string>& builtInOptions() {
    static const std::vector<std::string> options = {
        "-Xrs",                      // the host, not the JVM, handles SIGINT, SIGTERM and SIGQUIT
        "-Djava.awt.headless=true",  // the Java layer draws nothing itself
        "-Xshare:auto",              // the class-data archive makes start-up fast
        "-XX:TieredStopAtLevel=1",   // the Java layer is small; the quick compiler is enough
        "-XX:+UseSerialGC",          // one collector thread and a small heap
        "-XX:-UsePerfData",          // no shared statistics file in /tmp
        // No attach socket in /tmp either: with -Xrs the JVM opens one at start, and a killed game leaves it
        // behind. Nothing attaches to the game's JVM.
        "-XX:+DisableAttachMechanism",
        "-Xss1m",
    };
    return options;
}

std::string classPathOf(const std::string& jar, const std::vector<std::string>& extra) {
    std::string path = jar;
    for (const std::string& entry : extra)
        path += ":" + entry;
    return path;
}

/// The file this library was loaded from, so that Java can bind its exported `Java_...` functions by name.
std::string libraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&JavaRuntime::isRunning), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : path.string();
}

bool createVM(const std::vector<std::string>& texts) {
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        options[i].optionString = const_cast<char*>(texts[i].c_str());
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint result = JNI_CreateJavaVM(&vm, &env, &args);
    if (result != JNI_OK) {
        JniHelper::log("cannot create the Java VM (error " + std::to_string(result) + ")");
        return false;
    }
    JniHelper::setJavaVM(vm);
    return true;
}

}  // namespace

bool JavaRuntime::start(const JavaRuntimeOptions& options) {
    if (g_state != StartState::NotTried) return g_state == StartState::Running;
    const std::string jar = options.jarPath.empty() ? findJar() : options.jarPath;
    std::error_code error;
    if (jar.empty() || !std::filesystem::is_regular_file(jar, error)) {
        JniHelper::log("no Java layer at '" + jar + "'; Java calls will fail");
        return false;
    }
    g_state = StartState::Failed;
    std::vector<std::string> texts = {"-Djava.class.path=" + classPathOf(jar, options.extraClassPath)};
    texts.insert(texts.end(), builtInOptions().begin(), builtInOptions().end());
    if (options.checkJni) texts.emplace_back("-Xcheck:jni");
    texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
    if (!createVM(texts)) return false;
    if (!prepareJavaLayer(options)) {
        JniHelper::log("the Java layer in '" + jar + "' is incomplete");
        return false;
    }
    g_state = StartState::Running;
    return true;
}

bool JavaRuntime::isRunning() {
    return g_state == StartState::Running;
}

std::string JavaRuntime::findJar() {
    if (const char* jar = std::getenv("TEMBRIL_JAR"); jar != nullptr && *jar != '\0') return jar;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return kJarName;
    return (executable.parent_path() / kJarName).string();
}

bool JavaRuntime::registerNatives(const std::string& className, const std::vector<JNINativeMethod>& methods) {
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr) {
        JniHelper::log("no Java VM to register the natives of " + className);
        return false;
    }
    LocalFrame frame(env, 1);
    jclass owner = env->FindClass(className.c_str());
    if (owner == nullptr) {
        env->ExceptionClear();
        JniHelper::log("no Java class " + className + " for its natives");
        return false;
    }
    if (env->RegisterNatives(owner, methods.data(), static_cast<jint>(methods.size())) != JNI_OK) {
        JniHelper::clearException(env, "the natives of " + className);
        return false;
    }
    return true;
}

bool JavaRuntime::prepareJavaLayer(const JavaRuntimeOptions& options) {
    if (!registerHostNatives()) return false;
    // Binding by name lets the library's exported natives serve the Java layer's classes. JNI looks a native up
    // only in the libraries of its class's loader, so a class of the jar loads it: from here it would belong to
    // the boot loader, and no class of the Java layer would find its natives.
    const std::string library = libraryPath();
    if (library.empty() || !JniHelper::callStaticVoidMethod(kLibraryClass, "load", library)) return false;
    if (!JniHelper::callStaticVoidMethod(kStoreClass, "setFolder", options.dataDir)) return false;
    for (const auto& [name, value] : options.deviceFacts) {
        if (!JniHelper::callStaticVoidMethod(kDeviceClass, "set", name, value)) return false;
    }
    return true;
}

}  // namespace engine::java
