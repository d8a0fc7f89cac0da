// Reads the natives of a class through reflection and looks their JNI names up in the loaded libraries.
#include "JavaNatives.h"

#include <dlfcn.h>

#include <cstdio>

#include "engine/java/JniHelper.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;
using engine::java::LocalFrame;

/// java.lang.reflect.Modifier.NATIVE.
constexpr jint kNativeModifier = 0x100;

/// JNI's escapes: '/' separates, '_' is "_1", ';' "_2", '[' "_3", any other non-alphanumeric character "_0xxxx".
std::string mangle(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '/' || c == '.') {
            out += '_';
        } else if (c == '_') {
            out += "_1";
        } else if (c == ';') {
            out += "_2";
        } else if (c == '[') {
            out += "_3";
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "_0%04x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> nativeMethodsOf(const std::string& className) {
    std::vector<std::string> names;
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr) return names;
    constexpr int kReferences = 8;
    LocalFrame frame(env, kReferences);
    jclass owner = env->FindClass(className.c_str());
    if (owner == nullptr) {
        env->ExceptionClear();
        return names;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jmethodID declared = env->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID nameOf = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID modifiersOf = env->GetMethodID(methodClass, "getModifiers", "()I");
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(owner, declared));
    if (JniHelper::clearException(env, "the methods of " + className)) return names;
    const jsize count = env->GetArrayLength(methods);
    for (jsize i = 0; i < count; ++i) {
        jobject method = env->GetObjectArrayElement(methods, i);
        const jint modifiers = env->CallIntMethod(method, modifiersOf);
        if (JniHelper::clearException(env, "a method of " + className)) break;
        if ((modifiers & kNativeModifier) != 0) {
            auto name = static_cast<jstring>(env->CallObjectMethod(method, nameOf));
            if (JniHelper::clearException(env, "a method of " + className)) break;
            names.push_back(JniHelper::toString(env, name));
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(method);
    }
    return names;
}

std::string jniExportName(const std::string& className, const std::string& method) {
    return "Java_" + mangle(className) + "_" + mangle(method);
}

bool isExported(const std::string& symbol) {
    return dlsym(RTLD_DEFAULT, symbol.c_str()) != nullptr;
}

}  // namespace tembril::test
