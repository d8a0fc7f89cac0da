/*
 * Gives a test process its data folder and an environment without display or sound, and resolves
 * the folders that tests read from. prepareProcess picks the folder and publishes it in
 * environment variables; cleanUpProcess removes it again if this process made it. Both work on the
 * two globals below, so dataDir returns an empty string until prepareProcess has run.
 */
#include "support/TestEnvironment.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "TestBuild.h"

namespace tembril::test {
namespace {

std::string g_dataDir;
bool g_ownsDataDir = true;

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset here.
    return value && *value ? std::string(value) : fallback;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

void prepareProcess() {
    if (const std::string shared = envOr(kSharedDataDirVariable, ""); !shared.empty()) {
        // A later launch of a parent test's app: the parent made the folder and removes it.
        g_dataDir = withSlash(shared);
        g_ownsDataDir = false;
    } else {
        const std::string base = envOr("TMPDIR", "/tmp");
        std::string pattern = base + "/tembril-test-XXXXXX";
        // mkdtemp writes the unique name into the pattern in place. If it fails, the process id
        // makes the name, and the next line creates that folder.
        if (mkdtemp(pattern.data()) == nullptr) pattern = base + "/tembril-test-" + std::to_string(getpid());
        std::filesystem::create_directories(pattern);
        g_dataDir = withSlash(pattern);
    }
    // The data folder replaces an inherited value; the settings below pass 0 and so keep one the
    // caller chose.
    setenv("TEMBRIL_DATA_DIR", g_dataDir.c_str(), 1);
    setenv("XDG_DATA_HOME", g_dataDir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The GL driver's shader-cache thread can still be starting when a short test ends, and LeakSanitizer's
    // exit-time tracer then crashes on it; tests gain nothing from the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("TEMBRIL_ASSETS", assetsDir().c_str(), 0);
}

void cleanUpProcess() {
    if (g_dataDir.empty() || !g_ownsDataDir || std::getenv("TEMBRIL_KEEP_DATA")) return;
    std::error_code ignored;
    std::filesystem::remove_all(g_dataDir, ignored);
}

bool completeCtestEnvironment() {
    bool missing = false;
    for (const std::string entry : kCtestEnvironment) {
        const size_t equals = entry.find('=');
        const std::string name = entry.substr(0, equals);
        if (std::getenv(name.c_str()) != nullptr) continue;
        // Returning false stops main from starting the program again: a variable that cannot be
        // set would be missing after every restart.
        if (setenv(name.c_str(), entry.c_str() + equals + 1, 0) != 0) return false;
        missing = true;
    }
    return missing;
}

const std::string& dataDir() {
    return g_dataDir;
}

std::string buildDir() {
    return withSlash(envOr("TEMBRIL_BUILD_DIR", std::filesystem::current_path().string()));
}

std::string assetsDir() {
    return withSlash(envOr("TEMBRIL_ASSETS", buildDir() + "assets"));
}

std::string sourcePath(const std::string& relative) {
    return withSlash(envOr("TEMBRIL_SOURCE_DIR", ".")) + relative;
}

}  // namespace tembril::test
