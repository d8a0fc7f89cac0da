// The attribution controller tests' helpers.
#include "sdk/AdSource/AttributionTestSupport.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/HostNatives.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

// Connects the attribution tests to the engine and the Java layer. Texts that the Java side saves
// pass through a hook into UserDefault, device facts go the other way by a static Java call, and a
// wait in real time moves frames and queued callbacks on together. For checking, a request
// recorded by the loopback gateway has its data field cut out, form-decoded and parsed as JSON.
// The hook skips setting values that are not texts.
void connectSettingsStore() {
    engine::java::hostHooks().writeSetting = [](const std::string& key, const engine::java::SettingValue& value) {
        if (const auto* text = std::get_if<std::string>(&value))
            engine::UserDefault::getInstance()->setStringForKey(key, *text);
    };
}

void setFact(const std::string& name, const std::string& value) {
    engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", name, value);
}

bool framesUntil(const std::function<bool()>& done) {
    // The limit counts real time, because the frames below advance by 0 and would never reach a
    // limit in game time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::getInstance()->mainLoop(0, false);
        engine::java::deliverQueuedCallbacks(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void useConversionApi() {
    // Every other key keeps its default.
    const std::string folder = dataDir() + "config/";
    engine::FileUtils::getInstance()->createDirectory(folder);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the search paths change.
    std::ofstream(folder + "app.txt")
        << "[gs2s]\nisRequestGoogleS2S = true\ngoogleS2SToken = tok\ngoogleS2SLinkId = lnk\n";
    engine::FileUtils::getInstance()->setSearchPaths({folder, assetsDir() + "res/"});
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// Form decoding as a server does it: "+" is a space, "%XX" a byte.
std::string formDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // The bound makes sure both digits exist. "%5B" gives 5 * 16 + 11 = 91, which is "[",
            // while a cut or malformed escape such as "%4" or "%ZZ" goes to the last branch and
            // stays as it is.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

pz::Json payloadOf(const LoopbackGateway::Request& request) {
    // The server splits the query at "&" before it decodes: an unencoded "&" would cut the payload here.
    const std::string& target = request.target;
    const size_t start = target.find("&data=[");
    if (start == std::string::npos) return pz::Json();
    // The searched text has 7 characters, so this is the first one after the opening bracket.
    const size_t from = start + 7;
    const size_t end = target.find('&', from);
    std::string field = target.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // The closing bracket has to arrive unencoded as the field's last character: a field ending in
    // "%5D", or one cut by an inner "&", gives a null value.
    if (field.empty() || field.back() != ']') return pz::Json();
    field.pop_back();
    std::string error;
    return pz::Json::parse(formDecoded(field), error);
}

}  // namespace tembril::test
