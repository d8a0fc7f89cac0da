/// Calls static Java methods from C++. The method's descriptor is derived from the C++ argument and result types,
/// texts cross as proper UTF-16, every local reference a call makes is freed, and a pending Java exception is
/// logged and cleared. With no JVM, or no such class or method, a call logs one line and reports the failure;
/// each caller decides what its own callers then get.
///
/// Types: bool "Z", int "I", int64_t "J", float "F", double "D", std::string (or a C string) "Ljava/lang/String;",
/// std::vector<std::string> "[Ljava/lang/String;", std::vector<uint8_t> "[B"; a void result is "V".
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::java {

using ByteArray = std::vector<uint8_t>;
using StringArray = std::vector<std::string>;

namespace detail {

template <typename T>
struct JniType;

/// What a call of a void method gives when it succeeded.
struct Done {};
template <typename T>
using ResultOf = std::conditional_t<std::is_void_v<T>, Done, T>;

template <>
struct JniType<bool> {
    static constexpr const char* kDescriptor = "Z";
};
template <>
struct JniType<int32_t> {
    static constexpr const char* kDescriptor = "I";
};
template <>
struct JniType<int64_t> {
    static constexpr const char* kDescriptor = "J";
};
template <>
struct JniType<float> {
    static constexpr const char* kDescriptor = "F";
};
template <>
struct JniType<double> {
    static constexpr const char* kDescriptor = "D";
};
template <>
struct JniType<std::string> {
    static constexpr const char* kDescriptor = "Ljava/lang/String;";
};
template <>
struct JniType<StringArray> {
    static constexpr const char* kDescriptor = "[Ljava/lang/String;";
};
template <>
struct JniType<ByteArray> {
    static constexpr const char* kDescriptor = "[B";
};
template <>
struct JniType<void> {
    static constexpr const char* kDescriptor = "V";
};

/// The C++ type an argument is passed as: C strings and string views are texts.
template <typename T>
using ArgType = std::conditional_t<std::is_convertible_v<std::decay_t<T>, std::string_view> &&
                                       !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                                   std::string, std::decay_t<T>>;

}  // namespace detail

/// A static method that was found, with the class it belongs to. The class is a local reference of the caller's
/// local frame.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass owner = nullptr;
    jmethodID id = nullptr;
};

/// Pushes a local reference frame for the scope and pops it, freeing every local reference made inside.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, int capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool isOpen() const { return _open; }

private:
    JNIEnv* _env;
    bool _open;
};

class JniHelper {
public:
    /// The JVM the helper calls into; the host's runtime sets it once the JVM is up. Null: every call fails.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread (as a daemon, detached again when it ends) if
    /// needed. Null when there is no JVM.
    static JNIEnv* getEnv();

    /// The descriptor for a static method with these C++ result and argument types, e.g. "(Ljava/lang/String;I)I".
    template <typename Result, typename... Args>
    static std::string signatureOf();

    /// Looks a static method up; on failure logs one line, clears the Java error and returns nothing. Class names
    /// use slashes ("tembril/host/Host"); dots are accepted too.
    static std::optional<StaticMethod> findStaticMethod(JNIEnv* env, const std::string& className,
                                                        const std::string& methodName, const std::string& signature);

    /// Calls a static method. Returns the result, or nothing when there is no JVM, no such class or method, or
    /// the method threw (the exception is logged and cleared). A null Java string or array gives an empty one.
    template <typename Result, typename... Args>
    static std::optional<detail::ResultOf<Result>> callStatic(const std::string& className,
                                                              const std::string& methodName, const Args&... args);

    /// Whether the call was made and returned without an exception.
    template <typename... Args>
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName, const Args&... args) {
        return callStatic<void>(className, methodName, args...).has_value();
    }
    template <typename... Args>
    static std::optional<bool> callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                                       const Args&... args) {
        return callStatic<bool>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<int32_t> callStaticIntMethod(const std::string& className, const std::string& methodName,
                                                      const Args&... args) {
        return callStatic<int32_t>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<int64_t> callStaticLongMethod(const std::string& className, const std::string& methodName,
                                                       const Args&... args) {
        return callStatic<int64_t>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<double> callStaticDoubleMethod(const std::string& className, const std::string& methodName,
                                                        const Args&... args) {
        return callStatic<double>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<std::string> callStaticStringMethod(const std::string& className,
                                                             const std::string& methodName, const Args&... args) {
        return callStatic<std::string>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<StringArray> callStaticStringArrayMethod(const std::string& className,
                                                                  const std::string& methodName, const Args&... args) {
        return callStatic<StringArray>(className, methodName, args...);
    }
    template <typename... Args>
    static std::optional<ByteArray> callStaticByteArrayMethod(const std::string& className,
                                                              const std::string& methodName, const Args&... args) {
        return callStatic<ByteArray>(className, methodName, args...);
    }

    // Conversions, also for natives. The new objects are local references.
    /// A Java string's text as UTF-8; null gives an empty text, an unpaired surrogate U+FFFD.
    static std::string toString(JNIEnv* env, jstring text);
    /// A new Java string from UTF-8; ill-formed bytes become U+FFFD. Null if Java could not make it.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    static StringArray toStrings(JNIEnv* env, jobjectArray array);
    static jobjectArray newStringArray(JNIEnv* env, const StringArray& texts);
    static ByteArray toBytes(JNIEnv* env, jbyteArray array);
    static jbyteArray newByteArray(JNIEnv* env, const ByteArray& bytes);

    /// If a Java exception is pending, logs it in one line with the context, clears it and returns true.
    static bool clearException(JNIEnv* env, const std::string& context);
    /// Writes one line of the Java bridge's log through the engine's log.
    static void log(const std::string& line);

private:
    static jvalue toJValue(JNIEnv*, bool value) { return jvalueOf(&jvalue::z, value ? JNI_TRUE : JNI_FALSE); }
    static jvalue toJValue(JNIEnv*, int32_t value) { return jvalueOf(&jvalue::i, value); }
    static jvalue toJValue(JNIEnv*, int64_t value) { return jvalueOf(&jvalue::j, value); }
    static jvalue toJValue(JNIEnv*, float value) { return jvalueOf(&jvalue::f, value); }
    static jvalue toJValue(JNIEnv*, double value) { return jvalueOf(&jvalue::d, value); }
    static jvalue toJValue(JNIEnv* env, std::string_view value) { return jvalueOf(&jvalue::l, newString(env, value)); }
    static jvalue toJValue(JNIEnv* env, const StringArray& value) {
        return jvalueOf(&jvalue::l, newStringArray(env, value));
    }
    static jvalue toJValue(JNIEnv* env, const ByteArray& value) {
        return jvalueOf(&jvalue::l, newByteArray(env, value));
    }

    template <typename Member, typename Value>
    static jvalue jvalueOf(Member member, Value value) {
        jvalue result{};
        result.*member = value;
        return result;
    }

    template <typename Result>
    static detail::ResultOf<Result> invoke(const StaticMethod& method, const jvalue* args);

    static std::string describeCall(const std::string& className, const std::string& methodName,
                                    const std::string& signature);
};

// Implementation of the templates.

template <typename Result, typename... Args>
std::string JniHelper::signatureOf() {
    std::string signature = "(";
    ((signature += detail::JniType<Args>::kDescriptor), ...);
    signature += ")";
    signature += detail::JniType<Result>::kDescriptor;
    return signature;
}

template <typename Result, typename... Args>
std::optional<detail::ResultOf<Result>> JniHelper::callStatic(const std::string& className,
                                                              const std::string& methodName, const Args&... args) {
    const std::string signature = signatureOf<Result, detail::ArgType<Args>...>();
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        log("no Java VM for " + describeCall(className, methodName, signature));
        return std::nullopt;
    }
    // The class, the arguments, the result and any exception are made in this frame and freed with it.
    constexpr int kOwnReferences = 4;
    LocalFrame frame(env, kOwnReferences + static_cast<int>(sizeof...(Args)));
    if (!frame.isOpen()) {
        clearException(env, describeCall(className, methodName, signature));
        return std::nullopt;
    }
    const std::optional<StaticMethod> method = findStaticMethod(env, className, methodName, signature);
    if (!method) return std::nullopt;
    jvalue values[sizeof...(Args) + 1] = {toJValue(env, static_cast<const detail::ArgType<Args>&>(args))...};
    if (clearException(env, "arguments of " + describeCall(className, methodName, signature))) return std::nullopt;
    std::optional<detail::ResultOf<Result>> result = invoke<Result>(*method, values);
    if (clearException(env, describeCall(className, methodName, signature))) return std::nullopt;
    return result;
}

template <typename Result>
detail::ResultOf<Result> JniHelper::invoke(const StaticMethod& method, const jvalue* args) {
    JNIEnv* env = method.env;
    if constexpr (std::is_same_v<Result, void>) {
        env->CallStaticVoidMethodA(method.owner, method.id, args);
        return detail::Done{};
    } else if constexpr (std::is_same_v<Result, bool>) {
        return env->CallStaticBooleanMethodA(method.owner, method.id, args) == JNI_TRUE;
    } else if constexpr (std::is_same_v<Result, int32_t>) {
        return static_cast<int32_t>(env->CallStaticIntMethodA(method.owner, method.id, args));
    } else if constexpr (std::is_same_v<Result, int64_t>) {
        return static_cast<int64_t>(env->CallStaticLongMethodA(method.owner, method.id, args));
    } else if constexpr (std::is_same_v<Result, float>) {
        return env->CallStaticFloatMethodA(method.owner, method.id, args);
    } else if constexpr (std::is_same_v<Result, double>) {
        return env->CallStaticDoubleMethodA(method.owner, method.id, args);
    } else {
        jobject object = env->CallStaticObjectMethodA(method.owner, method.id, args);
        if (env->ExceptionCheck()) return Result{};  // the caller reports it
        if constexpr (std::is_same_v<Result, std::string>) {
            return toString(env, static_cast<jstring>(object));
        } else if constexpr (std::is_same_v<Result, StringArray>) {
            return toStrings(env, static_cast<jobjectArray>(object));
        } else {
            static_assert(std::is_same_v<Result, ByteArray>, "no Java type for this result");
            return toBytes(env, static_cast<jbyteArray>(object));
        }
    }
}

}  // namespace engine::java
