// Finds the native methods a Java class declares and the library's exports that JNI binds them to by name.
#pragma once

#include <string>
#include <vector>

namespace tembril::test {

/// The names of the native methods the class declares; empty when the class is missing.
std::vector<std::string> nativeMethodsOf(const std::string& className);
/// The short JNI name of a native method, "Java_" + the mangled class + "_" + the mangled method.
std::string jniExportName(const std::string& className, const std::string& method);
/// Whether this process has a function of that name, as the JVM looks it up.
bool isExported(const std::string& symbol);

}  // namespace tembril::test
