/// The non-template half of the Java helper: the JVM and thread environments, method look-up, conversions and
/// exception handling.
#include "engine/java/JniHelper.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/java/Utf16.h"

namespace engine::java {
namespace {

// Connects C++ threads to the one JVM whose pointer setJavaVM stores and getEnv reads. getEnv
// finds or attaches the calling thread's environment, findStaticMethod turns names into a class
// reference and a method ID, and the conversions copy strings and arrays both ways. Failed
// look-ups are cleared and logged here, but newString, newStringArray and newByteArray return null
// with the exception still pending, so their caller has to deal with it before going on with JNI.
// The pointer is atomic, so one thread may set it while others read it.
std::atomic<JavaVM*> g_vm{nullptr};

/// Detaches a thread that the helper attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on a thread that was attached by other means, such as the one that created the
    // JVM, so that thread is not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

std::string slashed(std::string className) {
    std::replace(className.begin(), className.end(), '.', '/');
    return className;
}

/// The text of a throwable's toString, or a fallback when even that fails.
std::string describeThrowable(JNIEnv* env, jthrowable error) {
    constexpr const char* kUnknown = "an exception that cannot describe itself";
    // These calls are not allowed while an exception is pending, so the caller must have cleared
    // the error it passes in.
    jclass type = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return kUnknown;
    }
    // The override of toString may itself throw; if it returns null, the description is empty.
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return kUnknown;
    }
    std::string description = JniHelper::toString(env, text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(type);
    return description;
}

}  // namespace

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : _env(env), _open(env->PushLocalFrame(capacity) == JNI_OK) {}

LocalFrame::~LocalFrame() {
    // After a failed push, a pop would take the enclosing frame instead. Null carries no reference
    // out, so results must become C++ values before the scope ends.
    if (_open) _env->PopLocalFrame(nullptr);
}

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm;
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_8);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; another state, such as an unsupported
    // version, is a failure.
    if (state != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) {
        log("cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after the attach succeeded. Later calls on this thread get JNI_OK above and don't
    // attach again.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::optional<StaticMethod> JniHelper::findStaticMethod(JNIEnv* env, const std::string& className,
                                                        const std::string& methodName, const std::string& signature) {
    const std::string path = slashed(className);
    jclass owner = env->FindClass(path.c_str());
    if (owner == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        log("no Java class " + path + " for " + describeCall(className, methodName, signature));
        return std::nullopt;
    }
    // This look-up also initialises the class, so an exception from a static initialiser ends in
    // the branch below too.
    jmethodID id = env->GetStaticMethodID(owner, methodName.c_str(), signature.c_str());
    if (id == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(owner);
        log("no Java method " + describeCall(className, methodName, signature));
        return std::nullopt;
    }
    // The class reference is left alive for the caller, whose local frame has to outlast the use
    // of this result. The environment ties it to the current thread.
    return StaticMethod{env, owner, id};
}

std::string JniHelper::toString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    // Counts UTF-16 units, not characters: U+1F600 counts as 2. Reading units avoids JNI's
    // modified UTF-8, which encodes U+0000 and supplementary characters differently from standard
    // UTF-8.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

StringArray JniHelper::toStrings(JNIEnv* env, jobjectArray array) {
    StringArray texts;
    if (array == nullptr) return texts;
    const jsize length = env->GetArrayLength(array);
    texts.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        texts.push_back(toString(env, element));
        // Freed on each pass, so a long array doesn't pile up local references.
        env->DeleteLocalRef(element);
    }
    return texts;
}

jobjectArray JniHelper::newStringArray(JNIEnv* env, const StringArray& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (array == nullptr) return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring element = newString(env, texts[i]);
        if (element == nullptr) return nullptr;  // out of memory: the exception stays pending for the caller
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        env->DeleteLocalRef(element);
    }
    return array;
}

ByteArray JniHelper::toBytes(JNIEnv* env, jbyteArray array) {
    ByteArray bytes;
    if (array == nullptr) return bytes;
    bytes.resize(static_cast<size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

jbyteArray JniHelper::newByteArray(JNIEnv* env, const ByteArray& bytes) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (array == nullptr) return nullptr;
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

bool JniHelper::clearException(JNIEnv* env, const std::string& context) {
    if (!env->ExceptionCheck()) return false;
    // The throwable must be fetched before the clear, which forgets it, and described after it,
    // because describing calls Java again.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    log("Java exception in " + context + ": " + describeThrowable(env, error));
    env->DeleteLocalRef(error);
    return true;
}

void JniHelper::log(const std::string& line) {
    // The text goes in as an argument, not as the format, so a percent sign in a Java message is
    // harmless.
    engine::log("java: %s", line.c_str());
}

std::string JniHelper::describeCall(const std::string& className, const std::string& methodName,
                                    const std::string& signature) {
    return slashed(className) + "." + methodName + " " + signature;
}

}  // namespace engine::java
