/// The swap of a requested sound for its ".ogg" twin, installed as the audio engine's file-name filter.
#include "effects/AudioFileNameSwap.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/StrataConfig.h"

namespace {

constexpr const char* kTwinExtension = ".ogg";

// The engine's play operation swaps names in every build, so the filter goes in as the library loads; the
// switch, off at load, decides at each call.
[[maybe_unused]] const bool kInstalled = (installAudioFileNameSwap(), true);

}  // namespace

std::string getFileNameToOgg(const std::string& name) {
    if (!engine::StrataConfig::isAndroidMp3ReplaceOgg()) return name;
    const size_t dot = name.rfind('.');
    const std::string candidate = (dot == std::string::npos ? name : name.substr(0, dot)) + kTwinExtension;
    return engine::FileUtils::getInstance()->isFileExist(candidate) ? candidate : name;
}

void installAudioFileNameSwap() {
    engine::AudioEngine::setFileNameFilter(&getFileNameToOgg);
}
