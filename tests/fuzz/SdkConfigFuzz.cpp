// Fuzzes the server configuration as it arrives from the gateway: any bytes as the whole answer, as the
// configuration scrambled inside a well-formed answer, and as a fresh configuration handed to the parameters.
// A configuration that holds "ad" must have its text parameters apply at once. Runs without a JVM, so the SDK's
// store reads its neutral values and keeps nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundServerConfig.h"
#include "util/Json.h"

namespace {

/// At most this many parameters are compared per input.
constexpr size_t kComparedParameters = 16;

std::string envelope(const std::string& configuration) {
    const pz::Json data =
        pz::Json::object{{"adJson", VorlundTool::getInstance()->encrypt(configuration)}, {"adVersion", "3"}};
    return pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump();
}

/// The parameters that a configuration text must leave in force, or null when it must change nothing.
pz::Json expectedParameters(const std::string& text) {
    const pz::Json configuration = pz::Json::parse(text);
    if (!configuration.is_object() || configuration.object_items().count("ad") == 0) return {};
    const pz::Json& parameters = configuration["parameters"];
    if (parameters.is_null()) return {};
    return pz::Json::parse(parameters.string_value());
}

void checkApplied(const pz::Json& expected, const std::string& input) {
    if (!expected.is_object()) return;
    size_t compared = 0;
    for (const auto& [key, value] : expected.object_items()) {
        if (++compared > kComparedParameters) break;
        const std::string now = VorlundServerConfig::getInstance()->getParametersForKey(key);
        const std::string want = value.is_string() ? value.string_value() : std::string();
        if (now != want) {
            std::fprintf(stderr, "parameter %s is \"%s\", not \"%s\", after %s\n", key.c_str(), now.c_str(),
                         want.c_str(), input.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VorlundTool::getInstance()->seedRandomEx(1);
    VorlundServerConfig::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    VorlundSdk* sdk = VorlundSdk::getInstance();
    sdk->onConfigDataAnswer(input);
    // The scrambled form stops at the first NUL byte, as the gateway's texts do.
    const std::string configuration = input.substr(0, input.find('\0'));
    sdk->onConfigDataAnswer(envelope(configuration));
    checkApplied(expectedParameters(configuration), configuration);
    VorlundServerConfig::getInstance()->updateJsonParameters(input);
    return 0;
}
