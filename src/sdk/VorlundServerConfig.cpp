/// Loading, sampling and the forced-update test of the server configuration, and the request body.
#include "sdk/VorlundServerConfig.h"

#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace {

constexpr int kSamplingScale = 1000;  // rates are per thousand users
constexpr int kNeverDrawn = -1;
constexpr const char* kForcedUpdateOn = "1";
constexpr const char* kRequestSdkVersion = "3";

// The "parameters" member is a JSON object written as text inside a string.
bool parseParameters(const pz::Json& configuration, pz::Json& parameters) {
    if (!configuration.is_object() || configuration["parameters"].is_null()) return false;
    std::string error;
    pz::Json parsed = pz::Json::parse(configuration["parameters"].string_value(), error);
    if (!error.empty() || parsed.is_null()) return false;
    parameters = parsed;
    return true;
}

// A user is in with probability rate / 1000; the draw is made once per installation.
template <typename Read, typename Write>
void drawSampling(const char* stateLog, const char* drawLog, const std::string& rateText, Read read, Write write) {
    const int state = read();
    VorlundTool::Log(stateLog, state);
    if (state != kNeverDrawn) return;
    const int rate = std::atoi(rateText.c_str());
    const int draw = VorlundTool::getInstance()->randomInt(1, kSamplingScale);
    VorlundTool::Log(drawLog, rate, draw);
    write(rate >= draw);
}

}  // namespace

VorlundServerConfig* VorlundServerConfig::getInstance() {
    static VorlundServerConfig* const instance = [] {
        auto* config = new VorlundServerConfig();
        config->init();
        return config;
    }();
    return instance;
}

VorlundServerConfig::VorlundServerConfig() = default;

void VorlundServerConfig::init() {
    std::string text = getServerConfig();
    const bool fromAsset = text.empty();
    if (!fromAsset) {
        VorlundTool::Log("读取本地存储配置文件");
    } else {
        VorlundTool::Log("本地无数据，读取程序内置数据ad.json");
        text = engine::FileUtils::getInstance()->getStringFromFile(kAssetName);
    }
    VorlundTool::Log("读取到配置文件:\n %s", text.c_str());

    std::string error;
    pz::Json parsed = pz::Json::parse(text, error);
    if (!error.empty() || parsed.is_null()) {
        VorlundTool::Log("no default cfg data or parse error!");
    } else {
        _configuration = parsed;
        if (fromAsset) setServerConfig(text);
    }
    parseParameters(_configuration, _parameters);

    VorlundFile* store = VorlundFile::getInstance();
    drawSampling(
        "关卡统计用户状态:%d", "随机关卡统计用户状态:%d,%d", getParametersForKey("LSR"),
        [store] { return store->getLevelStatisticsUserState(); },
        [store](bool in) { store->setLevelStatisticsUser(in); });
    drawSampling(
        "GT统计用户状态:%d", "随机GT统计用户状态:%d,%d", getParametersForKey("GTSR"),
        [store] { return store->getGTStatisticsUserState(); }, [store](bool in) { store->setGTStatisticsUser(in); });
    forceUpdateIfAsked();
}

std::string VorlundServerConfig::getServerConfig() {
    return VorlundFile::getInstance()->getServerConfig();
}

void VorlundServerConfig::setServerConfig(const std::string& text) {
    VorlundFile::getInstance()->setServerConfig(text);
}

void VorlundServerConfig::updateJsonParameters(const std::string& text) {
    std::string error;
    pz::Json parsed = pz::Json::parse(text, error);
    if (!error.empty() || parsed.is_null()) {
        VorlundTool::Log("更新失败，数据为nil");
        return;
    }
    parseParameters(parsed, _parameters);
    forceUpdateIfAsked();
}

std::string VorlundServerConfig::getParametersForKey(const std::string& key) const {
    if (!_parameters.is_object()) return {};
    const pz::Json& value = _parameters[key];
    return value.is_string() ? value.string_value() : std::string();
}

void VorlundServerConfig::forceUpdateIfAsked() const {
    if (getParametersForKey("IFU") != kForcedUpdateOn) return;
    const std::string packageName = getParametersForKey("FUTPN");
    if (!packageName.empty()) VorlundPlatform::getInstance()->forceUpdateGame(packageName);
}

bool VorlundServerConfig::isGameUpdatePrompt() const {
    const int newest = std::atoi(getParametersForKey("GV").c_str());
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    return platform->getAppVersion() < newest && platform->isNetworkAvailable();
}

void VorlundServerConfig::gameUpdateToStore() const {
    const std::string packageName = getParametersForKey("GVPN");
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    platform->showUpdateGameDialog(packageName.empty() ? platform->getPackageName() : packageName);
}

namespace sdk {

std::string serverConfigRequestText(int appVersion, int adVersion, const std::string& packageName,
                                    const std::string& userId) {
    const auto member = [](const char* key, const std::string& value) {
        return pz::Json(key).dump() + ":" + pz::Json(value).dump();
    };
    return "{" + member("sdkVersion", kRequestSdkVersion) + "," + member("appVersion", std::to_string(appVersion)) +
           "," + member("adVersion", std::to_string(adVersion)) + "," + member("packname", packageName) + "," +
           member("uid", userId) + "}";
}

}  // namespace sdk
