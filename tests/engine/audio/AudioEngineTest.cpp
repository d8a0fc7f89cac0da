// The audio engine under the silent driver: ids, states, finishing by the engine's clock, preloading,
// the file-name filter, the instance limit, and carrying on without a usable sound device.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/StrataConfig.h"
#include "support/Frames.h"
#include "support/Sounds.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::silentWav;

using engine::AudioEngine;
using engine::Director;
using engine::FileUtils;
using State = AudioEngine::AudioState;

// Every test gets its own sound files and leaves the engine, the director and the file utilities
// shut down. The engine is used through static calls, so a test that left sounds playing would
// shift the ids and places that the next one counts on.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sounds = tembril::test::dataDir() + "sounds/";
        FileUtils::getInstance()->createDirectory(sounds);
        // The lengths matter to the tests: 0.15 seconds ends within a few frames' wait, 2 seconds
        // outlasts the waits in which music must still be playing. The third file exists but
        // cannot be decoded, which is a different failure from a missing one.
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(silentWav(0.15), sounds + "tap.wav"));
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(silentWav(2.0), sounds + "music.wav"));
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not a sound", sounds + "broken.wav"));
        // With the folder as the only search path the tests can name sounds by bare file name.
        FileUtils::getInstance()->setSearchPaths({sounds});
    }
    void TearDown() override {
        // A filter left in place would rename the files of the tests that follow.
        AudioEngine::setFileNameFilter(nullptr);
        AudioEngine::end();
        Director::destroyInstance();
        FileUtils::destroyInstance();
    }
};

TEST_F(AudioEngineTest, IdsStartAtOneAndFollowEachInstanceThroughItsStates) {
    const int first = AudioEngine::play2d("tap.wav");
    // The exact number holds only because the count starts over after the engine's end in the
    // tear-down.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("broken.wav"), AudioEngine::INVALID_AUDIO_ID);
    const int music = AudioEngine::play2d("music.wav", true, 0.5f);
    // The two failed plays in between used up no id, so the music gets 2 and not 4.
    EXPECT_EQ(music, 2);

    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(music));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.5f);
    EXPECT_NEAR(AudioEngine::getDuration(music), 2.0f, 0.01f);
    // Volumes are clamped to the range 0 to 1 and not refused: 1.7 is stored as 1, and -3 below as
    // 0.
    AudioEngine::setVolume(music, 1.7f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 1.0f);
    AudioEngine::setVolume(music, -3);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.0f);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(first), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(music), State::PAUSED);
    // Resuming one id leaves the others paused; the tap waits for the call that resumes all.
    AudioEngine::resume(music);
    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(first), State::PLAYING);

    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(music), State::STOPPED);
    EXPECT_EQ(AudioEngine::getVolume(music), 0.0f);
    // An id that was never given out is an error, while one that has ended reads as stopped. 3 is
    // the interesting value: it is the next id to be handed out, and still unknown here.
    for (const int never : {0, -1, 3, 99})
        EXPECT_EQ(AudioEngine::getState(never), State::ERROR) << never;
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    // Stopping everything does not restart the numbering, so an old id cannot come to mean a new
    // sound.
    EXPECT_EQ(AudioEngine::play2d("tap.wav"), 3);
}

TEST_F(AudioEngineTest, ASoundFinishesOnceWhileALoopPlaysOnUntilToldToStopLooping) {
    int tapFinished = 0;
    int loopFinished = 0;
    const int tap = AudioEngine::play2d("tap.wav");
    const int loop = AudioEngine::play2d("tap.wav", true);
    // The callback's file name is only searched for the short name, so a full path passes as well.
    AudioEngine::setFinishCallback(tap, [&](int id, const std::string& file) {
        EXPECT_EQ(id, tap);
        EXPECT_NE(file.find("tap.wav"), std::string::npos);
        ++tapFinished;
    });
    AudioEngine::setFinishCallback(loop, [&](int, const std::string&) { ++loopFinished; });
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return tapFinished > 0; }, 3));
    // Several passes of the loop go by.
    tembril::test::runFramesUntil([] { return false; }, 0.5);
    // The extra 0.5 seconds hold a little over three passes of 0.15. A tap reported more than
    // once, or a loop reported at the end of a pass, would show in these counts.
    EXPECT_EQ(tapFinished, 1);
    EXPECT_EQ(AudioEngine::getState(tap), State::STOPPED);
    EXPECT_EQ(loopFinished, 0);
    EXPECT_EQ(AudioEngine::getState(loop), State::PLAYING);

    // Ending the loop this way counts as finishing, so the callback runs; a call to stop would
    // have kept it silent.
    AudioEngine::setLoop(loop, false);
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return loopFinished > 0; }, 1));
    // Ten more frames give a repeated callback the chance to show itself.
    tembril::test::runFrames(10);
    EXPECT_EQ(loopFinished, 1);
    EXPECT_EQ(AudioEngine::getState(loop), State::STOPPED);
}

TEST_F(AudioEngineTest, APausedSoundDoesNotFinishAndAStoppedOneNeverCallsBack) {
    int finished = 0;
    const int paused = AudioEngine::play2d("tap.wav");
    const int stopped = AudioEngine::play2d("tap.wav");
    AudioEngine::setFinishCallback(paused, [&](int, const std::string&) { ++finished; });
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++finished; });
    AudioEngine::pause(paused);
    AudioEngine::stop(stopped);
    // 0.4 seconds is more than twice the tap's length, so a sound whose time ran on while paused
    // would have finished by now.
    tembril::test::runFramesUntil([] { return false; }, 0.4);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(AudioEngine::getState(paused), State::PAUSED);
    AudioEngine::resume(paused);
    // Both callbacks raise the same counter, so reaching exactly 1 means that only the resumed
    // sound has reported.
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return finished == 1; }, 2));
}

TEST_F(AudioEngineTest, PreloadCallsBackOnceInALaterFrame) {
    std::vector<std::pair<bool, uint64_t>> answers;
    // Each answer is stored with the number of the frame it came in, to be compared with the frame
    // of the request.
    const auto record = [&](bool ok) { answers.emplace_back(ok, tembril::test::currentFrame()); };
    const uint64_t askedIn = tembril::test::runInsideAFrame([&] {
        AudioEngine::preload("music.wav", record);
        AudioEngine::preload("missing.wav", record);
        AudioEngine::preload("broken.wav", record);
        // No answer may arrive inside the preload call itself, not even for a file that is plainly
        // missing. Callers can therefore finish setting up their own state after asking.
        EXPECT_TRUE(answers.empty());
    });
    tembril::test::runFrames(3);
    // The answers come in the order of the requests, which the indexes below rely on.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_FALSE(answers[1].first);
    EXPECT_FALSE(answers[2].first);
    for (const auto& answer : answers)
        EXPECT_GT(answer.second, askedIn);
}

TEST_F(AudioEngineTest, TheFileNameFilterReachesPlayPreloadAndUncache) {
    // The filter swaps whatever extension there is for .wav, or adds one: "tap.mp3" becomes
    // "tap.wav" and "music" becomes "music.wav". Neither given name exists on disk, so a call that
    // skipped the filter would fail.
    AudioEngine::setFileNameFilter([](const std::string& name) {
        const auto dot = name.find_last_of('.');
        return (dot == std::string::npos ? name : name.substr(0, dot)) + ".wav";
    });
    // Both sounds loop so that they are still playing when the cache is dropped below.
    const int id = AudioEngine::play2d("tap.mp3", true);
    const int other = AudioEngine::play2d("music", true);
    EXPECT_GE(id, 1);
    EXPECT_GE(other, 1);
    bool preloaded = false;
    AudioEngine::preload("music.mp3", [&](bool ok) { preloaded = ok; });
    tembril::test::runFrames(2);
    EXPECT_TRUE(preloaded);

    // Dropping a file from the cache also stops the instances that play it, and leaves those of
    // other files alone.
    AudioEngine::uncache("tap.mp3");
    EXPECT_EQ(AudioEngine::getState(id), State::STOPPED);
    EXPECT_EQ(AudioEngine::getState(other), State::PLAYING);
}

TEST_F(AudioEngineTest, TheInstanceLimitIsToldApartFromAFailure) {
    std::vector<int> ids;
    // Looped sounds never finish by themselves, so none of the places comes free while the test
    // runs.
    for (int i = 0; i < AudioEngine::kMaxInstances; ++i)
        ids.push_back(AudioEngine::play2d("tap.wav", true));
    EXPECT_GE(*std::min_element(ids.begin(), ids.end()), 1);
    EXPECT_EQ(AudioEngine::play2d("tap.wav"), AudioEngine::LIMIT_REACHED);
    // A file that cannot be played is reported as such even when no place is left, so the failure
    // wins over the limit.
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    // One stopped sound frees its place at once, with no frame in between. The index needs a limit
    // of at least five instances.
    AudioEngine::stop(ids[4]);
    EXPECT_GE(AudioEngine::play2d("tap.wav"), 1);
}

TEST_F(AudioEngineTest, AMissingSoundDeviceLeavesTheGameSilentButWorking) {
    // The driver must be named before the first play, since SDL reads the variable when its audio
    // starts. The set-up has only written files up to here.
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
    int finished = 0;
    const int id = AudioEngine::play2d("tap.wav");
    EXPECT_GE(id, 1);
    EXPECT_FALSE(AudioEngine::isDeviceless());
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    // The tap still ends and reports although no device consumes its samples, so game code waiting
    // for the callback does not hang.
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return finished == 1; }, 3));
    EXPECT_EQ(AudioEngine::getState(id), State::STOPPED);
    // SDL's dummy driver is put back for the tests that run later in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

// Below the switch's system level nothing decoded is kept: a play decodes its file each time and a preload
// succeeds without reading. The desktop's level keeps decoded sounds under the switch's first value.
TEST_F(AudioEngineTest, BelowTheSwitchsSystemLevelSoundsAreReadAtEveryPlay) {
    EXPECT_EQ(engine::StrataConfig::minAudioCacheSupportAndroidSystemVersion(), 17);
    // The cache is on when the system level is at least the switch's value: 16 against 17 is off,
    // 16 against 16 is on again.
    EXPECT_TRUE(AudioEngine::isDecodedCacheOn());
    const std::string tap = tembril::test::dataDir() + "sounds/tap.wav";
    const std::string music = tembril::test::dataDir() + "sounds/music.wav";
    ASSERT_GE(AudioEngine::play2d("tap.wav"), 1);
    // Spoiling the file on disk shows where the next play gets its sound: only a decoded copy in
    // memory can still succeed.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not a sound", tap));
    EXPECT_GE(AudioEngine::play2d("tap.wav"), 1) << "kept from the first play";

    AudioEngine::setSystemLevel(16);
    EXPECT_FALSE(AudioEngine::isDecodedCacheOn());
    // The music has not been played before in this test, so this play has to read its file while
    // the cache is off.
    const int looped = AudioEngine::play2d("music.wav", true);
    EXPECT_GE(looped, 1);
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not a sound", music));
    // The same trick as with the tap gives the opposite result: without a kept copy the spoiled
    // file is read again and fails, even though another instance of it is playing.
    EXPECT_EQ(AudioEngine::play2d("music.wav"), AudioEngine::INVALID_AUDIO_ID);
    tembril::test::runFrames(2);
    EXPECT_EQ(AudioEngine::getState(looped), State::PLAYING) << "the instance keeps its own sound";
    std::vector<bool> answers;
    // The file does not exist, yet the answer is true, because with the cache off a preload has
    // nothing to do and does not look.
    AudioEngine::preload("missing.wav", [&](bool ok) { answers.push_back(ok); });
    tembril::test::runFrames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});

    engine::StrataConfig::setMinAudioCacheSupportAndroidSystemVersion(16);
    EXPECT_TRUE(AudioEngine::isDecodedCacheOn()) << "at the switch's level the cache is used";
    // Both settings outlive the test, so the level and the switch are put back to the values
    // checked at the start.
    AudioEngine::setSystemLevel(AudioEngine::kDesktopSystemLevel);
    engine::StrataConfig::setMinAudioCacheSupportAndroidSystemVersion(17);
}
