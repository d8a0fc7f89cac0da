// The sound manager: its stored switches and volumes, the track registry through muting and unmuting, the
// background and foreground pause, fades by the engine's scheduler, and the ".ogg" twin being what plays.
#include "util/PzCoreAudio.h"

#include <gtest/gtest.h>

#include <string>

#include "effects/AudioFileNameSwap.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/StrataConfig.h"
#include "support/Frames.h"
#include "support/Sounds.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::silentWav;

using engine::AudioEngine;
using engine::StrataConfig;
using engine::UserDefault;
using State = AudioEngine::AudioState;

constexpr double kMp3Seconds = 2.0;
// Allowed difference in seconds when durations are compared. It is far smaller than the gap
// between the two-second sound and its twin, so a match still identifies the file.
constexpr float kDurationSlack = 0.02f;
constexpr int kFramesPerFadeTick = 9;  // 0.15 s at 60 frames a second

// Every test starts with the same sound folder and with the swap switched on. Tests that need
// stored settings write them before their first call to PzCoreAudio::instance().
class PzCoreAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sounds = tembril::test::dataDir() + "sounds/";
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(sounds);
        // The ".mp3" is a two-second sound; its twin is the built ".ogg" chime, which is much shorter.
        ASSERT_TRUE(files->writeStringToFile(silentWav(kMp3Seconds), sounds + "bg.mp3"));
        ASSERT_TRUE(files->writeStringToFile(silentWav(kMp3Seconds), sounds + "btn.mp3"));
        const std::string chime = files->getStringFromFile(tembril::test::assetsDir() + "res/sounds/chime.ogg");
        // Stops here if the chime could not be read. Otherwise an empty twin would be written, and
        // the duration checks would fail for a misleading reason.
        ASSERT_FALSE(chime.empty());
        ASSERT_TRUE(files->writeStringToFile(chime, sounds + "bg.ogg"));
        // The sounds folder becomes the search path, so tests use bare names. Only bg has an
        // ".ogg" beside it; btn stands for a sound without a twin.
        files->setSearchPaths({sounds});
        StrataConfig::setAndroidMp3ReplaceOgg(true);
    }
    // Ends the audio engine and drops the director with its scheduler, so neither playing sounds
    // nor pending fades reach the next test.
    void TearDown() override {
        AudioEngine::end();
        engine::Director::destroyInstance();
    }
    // Measures the twin by playing it under its own name. The length is read while the probe
    // plays, and the probe is then stopped so that it does not stay among the playing sounds.
    static float oggSeconds() {
        const int probe = AudioEngine::play2d("bg.ogg");
        const float seconds = AudioEngine::getDuration(probe);
        AudioEngine::stop(probe);
        return seconds;
    }
    /// Runs frames until the key is no longer pending and returns how often the instance's volume changed.
    static int fadeTicks(const std::string& key, int audioId) {
        PzCoreAudio& audio = PzCoreAudio::instance();
        int changes = 0;
        float last = AudioEngine::getVolume(audioId);
        // The cap of 200 ticks, or 1800 frames, makes a fade that never ends fail a check instead
        // of hanging the test.
        for (int frame = 0; frame < 200 * kFramesPerFadeTick; ++frame) {
            tembril::test::runFrame();
            if (AudioEngine::getVolume(audioId) != last) ++changes;
            last = AudioEngine::getVolume(audioId);
            // Tested after the volume has been compared, so the final step is counted too. If the
            // key was never scheduled, one frame runs and the result is 0.
            if (!engine::Director::getInstance()->getScheduler()->isScheduled(key, &audio)) break;
        }
        return changes;
    }
};

TEST_F(PzCoreAudioTest, StartedMutedTheUnmutedMusicPausesAndResumesWithTheAppAndIsTheOggTwin) {
    // The stored flag means "off", so 1 starts the manager with its music muted.
    UserDefault::getInstance()->setIntegerForKey("KEY_MUSIC", 1);
    PzCoreAudio& audio = PzCoreAudio::instance();
    ASSERT_FALSE(audio.isMusicOn());

    audio.playBGMusic("bg.mp3", true);
    EXPECT_EQ(audio.getCurrentBgId(), -1);
    // Music requested while muted is registered with the id -1 and not played. That entry is how
    // unmuting knows which track to start.
    EXPECT_EQ(audio.getBgTracks().at("bg.mp3"), -1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    // The switch returns the new state, while the store receives its opposite: music on is saved
    // as 0. The default of -1 in the next check would reveal a flag that was not written.
    EXPECT_TRUE(audio.switchBGMusic());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("KEY_MUSIC", -1), 0);
    const int id = audio.getCurrentBgId();
    ASSERT_GE(id, 1);
    EXPECT_EQ(audio.getBgTracks().at("bg.mp3"), id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    const float twin = oggSeconds();
    // The twin must be clearly shorter than the ".mp3", or the duration could not show which of
    // the two is playing.
    EXPECT_LT(twin, kMp3Seconds / 2);
    EXPECT_NEAR(AudioEngine::getDuration(id), twin, kDurationSlack);

    audio.onPause();  // the shell's background handler
    // A few frames pass in the background to show that nothing in the frame loop starts the track
    // again.
    tembril::test::runFrames(3);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    audio.onResume();  // and its foreground handler
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    // Sixty frames are one second, and the twin was shown above to be shorter than that, so only a
    // looping track can still be playing.
    tembril::test::runFrames(60);  // a loop plays on past its length
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
}

TEST_F(PzCoreAudioTest, WithTheSwapOffOrNoTwinTheNamedFilePlays) {
    // With the swap off, bg.mp3 plays for its own two seconds although the twin lies beside it.
    StrataConfig::setAndroidMp3ReplaceOgg(false);
    PzCoreAudio& audio = PzCoreAudio::instance();
    EXPECT_NEAR(AudioEngine::getDuration(audio.playEFSound("bg.mp3")), kMp3Seconds, kDurationSlack);
    StrataConfig::setAndroidMp3ReplaceOgg(true);
    // The swap is on again, but btn has no ".ogg", so the named file is played rather than
    // nothing.
    EXPECT_NEAR(AudioEngine::getDuration(audio.playEFSound("btn.mp3")), kMp3Seconds, kDurationSlack);
    EXPECT_NEAR(AudioEngine::getDuration(audio.playEFSound("bg.mp3")), oggSeconds(), kDurationSlack);
}

TEST_F(PzCoreAudioTest, AFreshInstallStartsWithBothOnAndWritesNothing) {
    // Set to the opposite of what is expected, so the check below proves that the manager itself
    // switched it on.
    StrataConfig::setSTBAudioEnable(false);
    PzCoreAudio& audio = PzCoreAudio::instance();
    EXPECT_TRUE(audio.isSoundOn());
    EXPECT_TRUE(audio.isMusicOn());
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.0f);
    EXPECT_TRUE(StrataConfig::getSTBAudioEnable());
    // The defaults come from reading alone. A key appears in the store only after a setting has
    // been changed.
    for (const char* key : {"KEY_SOUND", "KEY_MUSIC", "SOUND_V", "MUSIC_V"})
        EXPECT_FALSE(UserDefault::getInstance()->hasKey(key)) << key;
}

TEST_F(PzCoreAudioTest, StoredSettingsAreReadBackAsOffFlagsAndVolumes) {
    UserDefault::getInstance()->setIntegerForKey("KEY_SOUND", 7);  // any non-zero flag means off
    UserDefault::getInstance()->setFloatForKey("SOUND_V", 0.25f);
    UserDefault::getInstance()->setFloatForKey("MUSIC_V", 0.75f);
    PzCoreAudio& audio = PzCoreAudio::instance();
    EXPECT_FALSE(audio.isSoundOn());
    EXPECT_FALSE(StrataConfig::getSTBAudioEnable());
    // KEY_MUSIC was not stored, so music keeps its default of on: the two flags are read
    // independently.
    EXPECT_TRUE(audio.isMusicOn());
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.75f);
}

TEST_F(PzCoreAudioTest, TheEffectsSwitchStoresTheOffFlagAndTellsTheSceneFiles) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    // As with the music switch, the result is the new state, so false means that effects are now
    // off.
    EXPECT_FALSE(audio.switchEFSound());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("KEY_SOUND", -1), 1);
    EXPECT_FALSE(StrataConfig::getSTBAudioEnable());
    // A muted effect returns 0 and starts no instance, and unlike music it is not remembered for
    // later.
    EXPECT_EQ(audio.playEFSound("btn.mp3", -1), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    EXPECT_TRUE(audio.switchEFSound());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("KEY_SOUND", -1), 0);
    EXPECT_TRUE(StrataConfig::getSTBAudioEnable());
}

TEST_F(PzCoreAudioTest, EffectsPlayAtTheGivenOrTheStoredVolume) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.setEFSoundVolume(0.4f);
    // The setter writes the volume to the store at once, with no separate save.
    EXPECT_FLOAT_EQ(UserDefault::getInstance()->getFloatForKey("SOUND_V"), 0.4f);
    // A volume of -1 stands for the stored one, here 0.4.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(audio.playEFSound("btn.mp3", -1)), 0.4f);
    // Zero is a real volume and not a request for the stored one: the sound plays, but silently.
    const int silent = audio.playEFSound("btn.mp3", 0);
    EXPECT_EQ(AudioEngine::getState(silent), State::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(silent), 0.0f);
    audio.stopEFSound(silent);
    EXPECT_EQ(AudioEngine::getState(silent), State::STOPPED);
}

TEST_F(PzCoreAudioTest, MutingPausesEveryTrackAndTheVolumeReachesThemAll) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.playBGMusic("bg.mp3", true);
    audio.playBGMusic("btn.mp3", true);
    const int bg = audio.getBgTracks().at("bg.mp3");
    const int btn = audio.getBgTracks().at("btn.mp3");
    // Starting a second track does not stop the first. Both stay registered, and the current id is
    // that of the latest one.
    EXPECT_EQ(audio.getCurrentBgId(), btn);

    audio.setBGMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(bg), 0.3f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(btn), 0.3f);
    EXPECT_FALSE(audio.switchBGMusic());
    EXPECT_EQ(AudioEngine::getState(bg), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(btn), State::PAUSED);
    audio.onResume();  // music is off: the current track stays paused
    EXPECT_EQ(AudioEngine::getState(btn), State::PAUSED);
    EXPECT_TRUE(audio.switchBGMusic());
    EXPECT_EQ(AudioEngine::getState(bg), State::PLAYING);
    // Tracks that were playing when muted are only paused, so they keep their ids. A restart would
    // have produced a new one.
    EXPECT_EQ(audio.getBgTracks().at("bg.mp3"), bg);  // resumed, not restarted

    // A name that was never played is ignored and leaves the other tracks alone.
    audio.stopBGMusic("none.mp3");
    audio.stopBGMusic("bg.mp3");
    // Stopping one track keeps its entry with the id -1, whereas stopAllBG empties the registry.
    EXPECT_EQ(audio.getBgTracks().at("bg.mp3"), -1);
    EXPECT_EQ(AudioEngine::getState(bg), State::STOPPED);
    audio.stopAllBG();
    EXPECT_TRUE(audio.getBgTracks().empty());
    EXPECT_EQ(AudioEngine::getState(btn), State::STOPPED);
}

TEST_F(PzCoreAudioTest, FadesStepByTheScheduleAndStopAtTheirEnds) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.playBGMusic("bg.mp3", true);
    const int id = audio.getCurrentBgId();
    // The scheduler keys are a prefix for the direction followed by the audio id, so each track
    // has its own key for each direction.
    const std::string in = "PzBGMUSICIN" + std::to_string(id);
    const std::string out = "PzBGMUSICOUT" + std::to_string(id);

    audio.setBGMusicVolume(0.5f);
    audio.fadeInAudio(id);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    // Each tick adds 0.03. Reaching 0.5 takes 0.5 / 0.03 = 16.7, hence 17 ticks, and the last one
    // is held at the target instead of going on to 0.51.
    EXPECT_EQ(fadeTicks(in, id), 17);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);

    audio.setBGMusicVolume(1.0f);
    EXPECT_EQ(fadeTicks(out, id), 0);  // nothing was started
    audio.fadeOutAudio(id);
    // The way down from 1.0 uses the same step: 1 / 0.03 = 33.3, hence 34 ticks.
    EXPECT_EQ(fadeTicks(out, id), 34);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);  // paused, so a resume carries on

    // With a target of zero there is nothing to climb. The fade still resumes the paused track,
    // and its key is gone after the first tick.
    audio.setBGMusicVolume(0.0f);
    audio.fadeInAudio(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    tembril::test::runFrames(kFramesPerFadeTick + 1);
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(in, &audio));
}

TEST_F(PzCoreAudioTest, ARepeatedFadeStartsOverAndFadesOfBothKindsRunSideBySide) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.playBGMusic("bg.mp3", true);
    const int id = audio.getCurrentBgId();
    audio.fadeInAudio(id);
    // Ninety-two frames cover ten ticks with two frames to spare and stop short of the eleventh.
    // At 0.03 a tick the volume is then 0.3.
    tembril::test::runFrames(10 * kFramesPerFadeTick + 2);
    EXPECT_NEAR(AudioEngine::getVolume(id), 0.3f, 0.001f);
    audio.fadeInAudio(id);  // starts again from silence rather than keeping the old counter
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    // The full 34 ticks prove the restart from zero. Going on from 0.3 would have needed only 24.
    EXPECT_EQ(fadeTicks("PzBGMUSICIN" + std::to_string(id), id), 34);

    audio.fadeInAllMusic();
    audio.fadeOutAllMusic();
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // One track has two pending keys because the directions are scheduled separately, so starting
    // a fade out does not cancel the fade in.
    EXPECT_EQ(scheduler->pendingKeys(&audio).size(), 2u);
}

TEST_F(PzCoreAudioTest, PreloadReportsTheFileNameOnceAlsoForAMissingFile) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    std::vector<std::string> heard;
    audio.preload("btn.mp3", [&](const std::string& name) { heard.push_back(name); });
    audio.preload("missing.mp3", [&](const std::string& name) { heard.push_back(name); });
    // The callback may be left out, and this call adds nothing to the list of names heard.
    audio.preload("bg.mp3");
    // No callback runs inside preload itself; they arrive with later frames. A caller can
    // therefore finish its own setup before the first report.
    EXPECT_TRUE(heard.empty());
    tembril::test::runFrames(2);
    // The names arrive in the order of the calls, once each, and a missing file is reported like a
    // loaded one. A loading step that counts callbacks therefore still reaches its total.
    EXPECT_EQ(heard, (std::vector<std::string>{"btn.mp3", "missing.mp3"}));
}

TEST_F(PzCoreAudioTest, TheSelfTestRunsAndLeavesBothSwitchesToggled) {
    PzCoreAudio::pzTest();
    PzCoreAudio& audio = PzCoreAudio::instance();
    // Both switches begin on, so being off here means that the self test flipped each of them an
    // odd number of times.
    EXPECT_FALSE(audio.isMusicOn());
    EXPECT_FALSE(audio.isSoundOn());
    // The music it started is still the current track, paused by the mute rather than stopped.
    EXPECT_EQ(AudioEngine::getState(audio.getCurrentBgId()), State::PAUSED);
}

}  // namespace
