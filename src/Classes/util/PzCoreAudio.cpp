/// The sound manager's switches, registry and fades.
#include "util/PzCoreAudio.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"
#include "engine/render/StrataConfig.h"

// Keeps two on/off switches and two volumes in memory and in the settings store, and drives
// background music through a registry from file name to audio id. Playing a track fills the
// registry; the music switch, the volume setter and the group fades walk it and act on each id. A
// separate current id and name mark the track that onPause and onResume act on. Fades run as
// scheduler timers bound to this object, one key per direction and audio id. These two pointers
// start null, and instance() does not assign them.
PzCoreAudio* g_snd = nullptr;
PzCoreAudio* g_audio = nullptr;

namespace {

using engine::AudioEngine;

// Stored keys; the spelling must stay. The two switches are OFF flags: 0 means on.
constexpr const char* kSoundOffKey = "KEY_SOUND";
constexpr const char* kMusicOffKey = "KEY_MUSIC";
constexpr const char* kSoundVolumeKey = "SOUND_V";
constexpr const char* kMusicVolumeKey = "MUSIC_V";

// The audio id is appended to the prefix, as in PzBGMUSICIN7, so fades of different tracks never
// replace one another. startFade also reads the direction back from the prefix.
constexpr const char* kFadeInPrefix = "PzBGMUSICIN";
constexpr const char* kFadeOutPrefix = "PzBGMUSICOUT";
constexpr float kFadeInterval = 0.15f;
constexpr double kFadeStep = 0.03;
constexpr float kFullVolume = 1.0f;
constexpr int kNotPlaying = -1;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

engine::Scheduler& scheduler() {
    return *engine::Director::getInstance()->getScheduler();
}

}  // namespace

PzCoreAudio& PzCoreAudio::instance() {
    // The first call runs the constructor, which reads the settings store, so the store must be
    // usable by then.
    static PzCoreAudio manager;
    return manager;
}

PzCoreAudio::PzCoreAudio() {
    initCoreAudio();
}

// A key that was never stored falls back to its default: flag 0, which means on, and full volume.
void PzCoreAudio::initCoreAudio() {
    soundOn = settings().getIntegerForKey(kSoundOffKey, 0) == 0;
    soundVolume = settings().getFloatForKey(kSoundVolumeKey, kFullVolume);
    musicOn = settings().getIntegerForKey(kMusicOffKey, 0) == 0;
    musicVolume = settings().getFloatForKey(kMusicVolumeKey, kFullVolume);
    engine::StrataConfig::setSTBAudioEnable(soundOn);
}

// The flag is written before the member flips: with sound on, 1 is stored and soundOn becomes
// false. Swapping the two steps would store the opposite state.
bool PzCoreAudio::switchEFSound() {
    // The old state is the new OFF flag.
    settings().setIntegerForKey(kSoundOffKey, soundOn ? 1 : 0);
    soundOn = !soundOn;
    settings().flush();
    engine::StrataConfig::setSTBAudioEnable(soundOn);
    return soundOn;
}

void PzCoreAudio::setEFSoundVolume(float volume) {
    soundVolume = volume;
    settings().setFloatForKey(kSoundVolumeKey, volume);
    settings().flush();
}

int PzCoreAudio::playEFSound(const std::string& fileName, float volume) {
    if (!soundOn) return 0;
    // Zero is a real volume and plays silently; only a negative one selects the stored volume.
    return AudioEngine::play2d(fileName, false, volume >= 0 ? volume : soundVolume);
}

void PzCoreAudio::stopEFSound(int audioId) {
    AudioEngine::stop(audioId);
}

bool PzCoreAudio::switchBGMusic() {
    settings().setIntegerForKey(kMusicOffKey, musicOn ? 1 : 0);
    musicOn = !musicOn;
    settings().flush();
    // The id is taken by reference, so a track started below writes its new id back into the
    // registry.
    for (auto& [name, id] : bgTracks) {
        const AudioEngine::AudioState state = AudioEngine::getState(id);
        if (!musicOn) {
            if (state == AudioEngine::AudioState::PLAYING) AudioEngine::pause(id);
            continue;
        }
        if (state == AudioEngine::AudioState::PAUSED) {
            AudioEngine::resume(id);
        } else if (!name.empty()) {
            id = AudioEngine::play2d(name, true, musicVolume);
            // A track registered while music was off is the one pause and resume must reach once it plays.
            if (name == currentBgName) currentBgId = id;
        }
    }
    return musicOn;
}

void PzCoreAudio::setBGMusicVolume(float volume) {
    musicVolume = volume;
    settings().setFloatForKey(kMusicVolumeKey, volume);
    settings().flush();
    for (const auto& entry : bgTracks)
        AudioEngine::setVolume(entry.second, volume);
}

void PzCoreAudio::playBGMusic(const std::string& fileName, bool loop) {
    // With music off the track is still registered, which lets switchBGMusic start it later.
    const int id = musicOn ? AudioEngine::play2d(fileName, loop, musicVolume) : kNotPlaying;
    bgTracks[fileName] = id;
    currentBgId = id;
    currentBgName = fileName;
}

void PzCoreAudio::stopBGMusic(const std::string& fileName) {
    // A lookup with find leaves the registry untouched for an unknown name, where operator[] would
    // add an entry.
    const auto found = bgTracks.find(fileName);
    if (found == bgTracks.end()) return;
    AudioEngine::stop(found->second);
    found->second = kNotPlaying;
}

void PzCoreAudio::stopAllBG() {
    for (const auto& entry : bgTracks)
        AudioEngine::stop(entry.second);
    bgTracks.clear();
}

void PzCoreAudio::startFade(const std::string& key, int audioId, float start, std::function<bool(float&)> step) {
    // The counter belongs to the fade and goes with its timer, also when a new fade under the key replaces it.
    scheduler().unschedule(key, this);
    auto counter = std::make_shared<float>(start);
    scheduler().schedule(
        [this, key, audioId, counter, step = std::move(step)](float) {
            // The step changes the counter in place and reports whether the end is reached. The
            // volume is set before that check, so the final value is applied too.
            const bool done = step(*counter);
            AudioEngine::setVolume(audioId, *counter);
            if (!done) return;
            // A finished fade-out leaves the track paused rather than stopped, so its id stays
            // usable and fadeInAudio can resume it.
            if (key.rfind(kFadeOutPrefix, 0) == 0) AudioEngine::pause(audioId);
            scheduler().unschedule(key, this);
        },
        this, kFadeInterval, false, key);
}

// Resuming comes first because an earlier fade-out may have paused the track.
void PzCoreAudio::fadeInAudio(int audioId) {
    AudioEngine::resume(audioId);
    AudioEngine::setVolume(audioId, 0);
    startFade(kFadeInPrefix + std::to_string(audioId), audioId, 0, [this](float& counter) {
        counter = static_cast<float>(static_cast<double>(counter) + kFadeStep);
        // The target is read on each tick, so a volume changed during the fade moves its end. With
        // musicVolume 0.5 the 17th step would reach 0.51 and is cut to 0.5, which ends the fade.
        counter = std::min({counter, musicVolume, kFullVolume});
        return counter >= musicVolume || counter >= kFullVolume;
    });
}

void PzCoreAudio::fadeOutAudio(int audioId) {
    startFade(kFadeOutPrefix + std::to_string(audioId), audioId, AudioEngine::getVolume(audioId), [](float& counter) {
        // From 1.0, 33 steps leave about 0.01 and the 34th is clamped to 0, roughly 5.1 seconds in
        // all.
        counter = std::max(0.0f, static_cast<float>(static_cast<double>(counter) - kFadeStep));
        return counter <= 0;
    });
}

void PzCoreAudio::fadeInAllMusic() {
    for (const auto& entry : bgTracks)
        fadeInAudio(entry.second);
}

void PzCoreAudio::fadeOutAllMusic() {
    for (const auto& entry : bgTracks)
        fadeOutAudio(entry.second);
}

void PzCoreAudio::onPause() {
    AudioEngine::pause(currentBgId);
}

void PzCoreAudio::onResume() {
    if (musicOn) AudioEngine::resume(currentBgId);
}

void PzCoreAudio::preload(const std::string& fileName, std::function<void(const std::string&)> onLoaded) {
    // The name and the callback are captured by value, as the engine may report after this call
    // has returned.
    AudioEngine::preload(fileName, [fileName, onLoaded = std::move(onLoaded)](bool) {
        if (onLoaded) onLoaded(fileName);
    });
}

void PzCoreAudio::pzTest() {
    PzCoreAudio& audio = instance();
    audio.playEFSound("btn.mp3", -1);
    audio.playBGMusic("bg.mp3", true);
    audio.onPause();
    audio.onResume();
    audio.switchBGMusic();
    audio.switchEFSound();
}
