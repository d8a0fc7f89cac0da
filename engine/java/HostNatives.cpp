/// The C++ side of the host's natives: each converts its Java arguments and calls the matching hook.
#include "engine/java/HostNatives.h"

#include <exception>
#include <vector>

#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"

namespace engine::java {
namespace {

// Receives calls from Java, turns JNI arguments into C++ values and passes them to the hooks in
// hostHooks. Each native goes through callHook, and the five setting writers first meet in
// writeSetting, which converts the key. A hook runs on the calling Java thread, and the native
// returns only after it has finished. The natives can be reached from Java once
// registerHostNatives has bound them.
constexpr const char* kHostClass = "tembril/host/Host";

/// Runs a hook if it is set. Nothing may unwind into the JVM, so a throwing hook is logged and stopped here.
template <typename Hook, typename... Args>
void callHook(const Hook& hook, const char* name, const Args&... args) {
    // Calling an empty std::function would throw std::bad_function_call, so this is tested first.
    // The name completes the log sentence, as in "the host has no hook for showing a placeholder".
    if (!hook) {
        JniHelper::log(std::string("the host has no hook for ") + name);
        return;
    }
    try {
        hook(args...);
    } catch (const std::exception& error) {
        JniHelper::log(std::string("the host's hook for ") + name + " failed: " + error.what());
    } catch (...) {
        // Catches thrown values that don't derive from std::exception and so carry no text.
        JniHelper::log(std::string("the host's hook for ") + name + " failed");
    }
}

void JNICALL showPlaceholder(JNIEnv* env, jclass, jstring id, jstring label, jfloat left, jfloat bottom, jfloat width,
                             jfloat height, jboolean fullScreen, jdouble closesIn) {
    // The values are matched to Placeholder's fields by position, so reordering that struct means
    // reordering these. A closesIn of -1 becomes 0, which stands for staying until told.
    const Placeholder placeholder{JniHelper::toString(env, id), JniHelper::toString(env, label),
                                  Rect(left, bottom, width, height), fullScreen == JNI_TRUE,
                                  closesIn > 0 ? static_cast<double>(closesIn) : 0.0};
    callHook(hostHooks().showPlaceholder, "showing a placeholder", placeholder);
}

void JNICALL removePlaceholder(JNIEnv* env, jclass, jstring id) {
    callHook(hostHooks().removePlaceholder, "removing a placeholder", JniHelper::toString(env, id));
}

void JNICALL enterBackground(JNIEnv*, jclass) {
    callHook(hostHooks().enterBackground, "entering the background");
}

void JNICALL enterForeground(JNIEnv*, jclass) {
    callHook(hostHooks().enterForeground, "entering the foreground");
}

void writeSetting(JNIEnv* env, jstring key, const SettingValue& value) {
    callHook(hostHooks().writeSetting, "writing a setting", JniHelper::toString(env, key), value);
}

void JNICALL writeString(JNIEnv* env, jclass, jstring key, jstring value) {
    writeSetting(env, key, SettingValue(JniHelper::toString(env, value)));
}
void JNICALL writeInt(JNIEnv* env, jclass, jstring key, jint value) {
    writeSetting(env, key, SettingValue(static_cast<int32_t>(value)));
}
void JNICALL writeBool(JNIEnv* env, jclass, jstring key, jboolean value) {
    // The comparison yields a real bool, so the variant holds its bool alternative; a bare
    // jboolean is an unsigned 8-bit integer.
    writeSetting(env, key, SettingValue(value == JNI_TRUE));
}
void JNICALL writeFloat(JNIEnv* env, jclass, jstring key, jfloat value) {
    writeSetting(env, key, SettingValue(static_cast<float>(value)));
}
void JNICALL writeDouble(JNIEnv* env, jclass, jstring key, jdouble value) {
    writeSetting(env, key, SettingValue(static_cast<double>(value)));
}

// The JDK's JNINativeMethod takes non-const char pointers and an untyped function pointer, hence
// the casts. They also hide the function's type, so the compiler can't notice a signature string
// that disagrees with it.
template <typename Function>
JNINativeMethod native(const char* name, const char* signature, Function function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

// Built on first use and shared by all callers. The natives look the hook up on every call, so a
// replaced hook counts from the next call.
HostHooks& hostHooks() {
    static HostHooks hooks;
    return hooks;
}

// Each signature must mirror its function after env and class: "FFFFZD" stands for
// showPlaceholder's four floats, the boolean and the double, and V for the void return.
bool registerHostNatives() {
    const std::vector<JNINativeMethod> methods = {
        native("nativeShowPlaceholder", "(Ljava/lang/String;Ljava/lang/String;FFFFZD)V", &showPlaceholder),
        native("nativeRemovePlaceholder", "(Ljava/lang/String;)V", &removePlaceholder),
        native("nativeEnterBackground", "()V", &enterBackground),
        native("nativeEnterForeground", "()V", &enterForeground),
        native("nativeWriteString", "(Ljava/lang/String;Ljava/lang/String;)V", &writeString),
        native("nativeWriteInt", "(Ljava/lang/String;I)V", &writeInt),
        native("nativeWriteBool", "(Ljava/lang/String;Z)V", &writeBool),
        native("nativeWriteFloat", "(Ljava/lang/String;F)V", &writeFloat),
        native("nativeWriteDouble", "(Ljava/lang/String;D)V", &writeDouble),
    };
    return JavaRuntime::registerNatives(kHostClass, methods);
}

}  // namespace engine::java
