// The swap of a requested sound for its ".ogg" twin: which names map to what, the switch deciding at each call,
// and the swap reaching the engine's play, preload and uncache from the moment the library is loaded.
#include "effects/AudioFileNameSwap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/StrataConfig.h"
#include "support/Frames.h"
#include "support/Sounds.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::silentWav;

using engine::AudioEngine;
using engine::StrataConfig;

class AudioFileNameSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = tembril::test::dataDir() + "snd/";
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(root + "sfx");
        // Twins are told apart by their lengths: every ".ogg" here lasts 0.5 s, every other file 1 s.
        for (const char* name : {"btn.mp3", "only.mp3", "a.b.mp3", "sfx/boom", "ogg.ogg"})
            ASSERT_TRUE(files->writeStringToFile(
                silentWav(std::string(name).find(".ogg") == std::string::npos ? 1.0 : 0.5), root + name));
        for (const char* name : {"btn.ogg", "a.b.ogg", "sfx/boom.ogg"})
            ASSERT_TRUE(files->writeStringToFile(silentWav(0.5), root + name));
        files->setSearchPaths({root});
    }
    void TearDown() override {
        StrataConfig::setAndroidMp3ReplaceOgg(false);
        AudioEngine::end();
        engine::Director::destroyInstance();
    }
};

TEST_F(AudioFileNameSwapTest, TheExtensionIsSwappedOnlyForAnExistingTwinAndOnlyWithTheSwitchOn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"btn.mp3", "btn.ogg"}, {"only.mp3", "only.mp3"},       {"sfx/boom", "sfx/boom.ogg"}, {"a.b.mp3", "a.b.ogg"},
        {"ogg.ogg", "ogg.ogg"}, {"missing.mp3", "missing.mp3"}, {"btn.wav", "btn.ogg"},       {"", ""},
    };
    for (const auto& [name, twin] : cases)
        EXPECT_EQ(getFileNameToOgg(name), name) << "switch off: " << name;
    StrataConfig::setAndroidMp3ReplaceOgg(true);
    for (const auto& [name, twin] : cases)
        EXPECT_EQ(getFileNameToOgg(name), twin) << name;
}

TEST_F(AudioFileNameSwapTest, PlayPreloadAndUncacheReachTheTwinWithoutBeingInstalledByHand) {
    const int plain = AudioEngine::play2d("btn.mp3");
    EXPECT_NEAR(AudioEngine::getDuration(plain), 1.0f, 0.02f);
    StrataConfig::setAndroidMp3ReplaceOgg(true);
    const int twin = AudioEngine::play2d("btn.mp3", true);
    EXPECT_NEAR(AudioEngine::getDuration(twin), 0.5f, 0.02f);
    EXPECT_NEAR(AudioEngine::getDuration(AudioEngine::play2d("sfx/boom")), 0.5f, 0.02f);

    bool loaded = false;
    AudioEngine::preload("a.b.mp3", [&](bool ok) { loaded = ok; });
    tembril::test::runFrames(2);
    EXPECT_TRUE(loaded);

    // Uncaching by the requested name stops what playing under that name started, and only that.
    AudioEngine::uncache("btn.mp3");
    EXPECT_EQ(AudioEngine::getState(twin), AudioEngine::AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(plain), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::play2d("missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace
