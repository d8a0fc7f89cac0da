/// The SDK's request for a fresh server configuration and its answer. The answer's "adJson" comes scrambled; once
/// unpacked it is stored for the next launch, whose ads read it, while its parameters apply at once.
#include <cstdlib>

#include "effects/UrlEncodeHelper.h"
#include "sdk/NetAct.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundServerConfig.h"
#include "util/Json.h"

namespace {

// The answer's members; the server spells them so.
constexpr const char* kData = "data";
constexpr const char* kAdJson = "adJson";
constexpr const char* kAdVersion = "adVersion";
constexpr const char* kAd = "ad";

/// The request is tried once more, 5 s after a failure.
constexpr int kRetries = 1;
constexpr int kRetryDelaySeconds = 5;

bool holds(const pz::Json& value, const char* key) {
    return value.is_object() && value.object_items().count(key) != 0;
}

}  // namespace

void VorlundSdk::requestConfigDataFromServer() {
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    VorlundFile* store = VorlundFile::getInstance();
    const std::string text = sdk::serverConfigRequestText(platform->getAppVersion(), store->getServerConfigAdVersion(),
                                                          platform->getPackageName(), store->getRandomUUID());
    VorlundTool::Log("发送广告配置请求:%s", text.c_str());
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_SERVER_CONFIG, UrlEncodeHelper::url_encode(text),
        [](const std::string& answer) { VorlundSdk::getInstance()->onConfigDataAnswer(answer); }, kRetries,
        kRetryDelaySeconds);
}

void VorlundSdk::onConfigDataAnswer(const std::string& answer) {
    VorlundTool::Log("发送广告配置请求回调：%s", answer.c_str());
    std::string error;
    const pz::Json root = pz::Json::parse(answer, error);
    if (!error.empty()) {
        VorlundTool::Log("VorlundAd_发送失败1");
        return;
    }
    if (!holds(root, kData)) {
        VorlundTool::Log("广告请求返回数据：没有data字段");
        return;
    }
    const pz::Json& data = root[kData];
    if (!holds(data, kAdJson)) {
        VorlundTool::Log("广告请求返回数据：没有data.data字段");
        return;
    }
    const std::string unpacked = VorlundTool::getInstance()->decrypt(data[kAdJson].string_value());
    VorlundTool::Log("data.adJson = %s", unpacked.c_str());
    error.clear();
    const pz::Json configuration = pz::Json::parse(unpacked, error);
    if (!error.empty()) {
        VorlundTool::Log("data.adJson不能被解析为json！！！");
        return;
    }
    if (holds(configuration, kAd)) {
        // Stored as the library writes JSON, so that the next launch reads back the same text.
        const std::string stored = configuration.dump();
        VorlundServerConfig* config = VorlundServerConfig::getInstance();
        config->setServerConfig(stored);
        config->updateJsonParameters(stored);
    }
    if (holds(data, kAdVersion))
        VorlundFile::getInstance()->setServerConfigAdVersion(std::atoi(data[kAdVersion].string_value().c_str()));
}
