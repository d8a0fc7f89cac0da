/// The audio engine on SDL_mixer: one mixer channel per playing instance, decoded sounds cached by full path,
/// and a per-frame update that ends instances by the engine's clock and runs their finish callbacks.
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/StrataConfig.h"

namespace engine {
namespace {

// Plays sounds on mixer channels but keeps its own record of each instance, so that elapsed clock
// time, not the mixer, decides when one ends. A play decodes or looks up the sound, claims a free
// channel and files the instance under a new id; later calls find it by that id and pass changes
// to the mixer only while a device is open. The scheduled update removes instances whose time is
// up, then runs their callbacks. All of this shares one State, and a playing chunk's channel is
// halted before the chunk is freed.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kLoopForever = -1;
constexpr int kUpdatePriority = 0;
constexpr const char* kSilentDriver = "dummy";

// Closed means opening has not been tried since the start or the last end; Open covers the silent
// driver too; None means both attempts failed.
enum class Device { Closed, Open, None };

// A plain handle that frees nothing by itself: copies share the chunk. Cached chunks are freed by
// uncache and uncacheAll, an instance's own chunk by releaseChannel.
struct Sound {
    Mix_Chunk* chunk = nullptr;  // null when there is no device
    double duration = 0;
};

struct Instance {
    std::string file;               // the full path played
    Mix_Chunk* ownChunk = nullptr;  // the instance's own decoded sound while no decoded sound is kept
    int channel = -1;
    bool loop = false;
    // Differs from loop after looping is switched on for a sound started to play once; update
    // brings the two together when the first pass is over.
    bool channelLoops = false;  // what the mixer channel was told
    bool paused = false;
    float volume = 1;
    double duration = 0;
    double startedAt = 0;
    double pausedAt = 0;
    double pausedFor = 0;
    uint64_t startedFrame = 0;
    AudioEngine::FinishCallback onFinish;
};

struct State {
    Device device = Device::Closed;
    AudioEngine::FileNameFilter filter;
    std::unordered_map<std::string, Sound> sounds;
    std::map<int, Instance> instances;
    // Tracks the channels claimed by instances, not those the mixer is sounding: a channel stays
    // claimed until its instance is released, even if the mixer has already run out of samples.
    std::vector<bool> channelBusy = std::vector<bool>(AudioEngine::kMaxInstances, false);
    int nextId = 1;
    int systemLevel = AudioEngine::kDesktopSystemLevel;
};

// Lives for the whole process, so that decoded sounds stay reachable until `end` frees them.
State& state() {
    static State* const instance = new State;
    return *instance;
}

double now() {
    return Clock::instance().steadySeconds();
}

// Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Playing time without the pauses. Started at 10, paused at 14 and resumed at 16, an instance has
// pausedFor 2, so at 20 it has played 20 - 10 - 2 = 8 seconds. During the pause the result stands
// still at 4.
double elapsed(const Instance& instance) {
    const double until = instance.paused ? instance.pausedAt : now();
    return until - instance.startedAt - instance.pausedFor;
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) == 0) return true;
    // Undoes the successful init above, so that a second attempt starts the audio subsystem afresh
    // and picks up a changed driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The mixer converts sounds to the output format on loading, so the length follows from the
// device's format, not the file's. With 16-bit stereo at 44100 Hz a frame takes 4 bytes, and
// 176400 bytes last 1 second. A null chunk or a closed mixer gives 0.
double durationOf(const Mix_Chunk* chunk) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return bytesPerFrame > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency : 0;
}

void update(float);

/// The frame update lives on the director's current scheduler; a new director gets it again.
void ensureTicking() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The address of the shared state is the key of this update; end unschedules it by the same
    // key.
    if (scheduler && !scheduler->hasUpdate(&state()))
        scheduler->scheduleUpdate(&update, &state(), kUpdatePriority, false);
}

std::string requestedPath(const std::string& file) {
    const auto& filter = state().filter;
    const std::string name = filter ? filter(file) : file;
    return FileUtils::getInstance()->fullPathForFilename(name);
}

/// Decodes a file into `sound`; false when it cannot be read or decoded.
bool decode(const std::string& fullPath, Sound& sound) {
    // The stream reads this buffer in place, so it has to outlive the decoding.
    Bytes bytes;
    if (!FileUtils::getInstance()->readFile(fullPath, bytes)) return false;
    // Without a device a readable file still counts as a success, with a null chunk and duration
    // 0. A missing file fails either way.
    if (state().device != Device::Open) return true;
    // The stream is closed here: the mixer forgets to when a file is too short to be a sound.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    sound.chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (!sound.chunk) {
        std::fprintf(stderr, "audio: cannot decode %s: %s\n", fullPath.c_str(), Mix_GetError());
        return false;
    }
    sound.duration = durationOf(sound.chunk);
    return true;
}

/// The decoded sound of a full path, decoding it on first use; null when it cannot be decoded.
const Sound* soundFor(const std::string& fullPath) {
    auto& s = state();
    if (auto found = s.sounds.find(fullPath); found != s.sounds.end()) return &found->second;
    Sound sound;
    if (!decode(fullPath, sound)) return nullptr;
    // Only successes are stored, so a failed file is tried again on the next request. Pointers to
    // map elements survive rehashing and stay good until the entry is erased.
    return &s.sounds.emplace(fullPath, sound).first->second;
}

// Setting the channel to -1 makes a second call do nothing. Only the instance's own chunk is freed
// here; a cached one stays for other instances.
void releaseChannel(Instance& instance) {
    if (instance.channel < 0) return;
    if (state().device == Device::Open) Mix_HaltChannel(instance.channel);
    state().channelBusy[static_cast<size_t>(instance.channel)] = false;
    instance.channel = -1;
    if (instance.ownChunk) Mix_FreeChunk(instance.ownChunk);
    instance.ownChunk = nullptr;
}

int freeChannel() {
    auto& busy = state().channelBusy;
    const auto found = std::find(busy.begin(), busy.end(), false);
    return found == busy.end() ? -1 : static_cast<int>(found - busy.begin());
}

// Null for ids that have ended or were never given out, which the callers take as nothing to do.
// The pointer holds until that instance is erased.
Instance* find(int audioId) {
    auto& instances = state().instances;
    const auto found = instances.find(audioId);
    return found == instances.end() ? nullptr : &found->second;
}

/// Ends looping after the pass now playing.
void expireAtEndOfPass(Instance& instance) {
    if (state().device != Device::Open || instance.channel < 0 || instance.duration <= 0) return;
    // For a 2.5 second sound that has played 6 seconds, the current pass is 1 second in, so the
    // channel expires in 1500 ms. Rounding up keeps the tail from being cut.
    const double into = std::fmod(elapsed(instance), instance.duration);
    Mix_ExpireChannel(instance.channel, static_cast<int>(std::ceil((instance.duration - into) * 1000)));
}

/// Instances keep their own time: a non-looping one ends when its duration has passed on the engine clock.
void update(float) {
    auto& s = state();
    const uint64_t frame = Director::getInstance()->getTotalFrames();
    std::vector<std::pair<int, Instance>> finished;
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        Instance& instance = it->second;
        const double played = elapsed(instance);
        // Nothing ends in the frame it started in, not even a sound that cannot be heard.
        if (instance.paused || played < instance.duration || instance.startedFrame == frame) {
            ++it;
            continue;
        }
        // A looping instance is never removed here, even one of duration 0 that makes no sound; it
        // lives until it is stopped or its looping is switched off.
        if (instance.loop) {
            // Looping was switched on after the mixer was told to play once: carry on from here.
            const auto sound = s.sounds.find(instance.file);
            Mix_Chunk* chunk =
                instance.ownChunk ? instance.ownChunk : (sound != s.sounds.end() ? sound->second.chunk : nullptr);
            // The played time stays past the duration from now on, so without the channelLoops
            // test the sound would start over on every frame.
            if (!instance.channelLoops && s.device == Device::Open && instance.channel >= 0 && chunk) {
                Mix_PlayChannel(instance.channel, chunk, kLoopForever);
                instance.channelLoops = true;
            }
            ++it;
            continue;
        }
        // Released before the move, so the copy kept for the callback holds neither a channel nor
        // a chunk.
        releaseChannel(instance);
        finished.emplace_back(it->first, std::move(instance));
        it = s.instances.erase(it);
    }
    // Callbacks run after the walk because they may play or stop sounds and so change the map. By
    // then the instance is gone, and getState reports STOPPED for its id.
    for (auto& [id, instance] : finished) {
        if (instance.onFinish) instance.onFinish(id, instance.file);
    }
}

}  // namespace

// Tries the default driver, then the silent one, and remembers the outcome, so a total failure is
// not retried on every call until end resets it. The update is checked each time, since the
// director may have a new scheduler.
bool AudioEngine::lazyInit() {
    auto& s = state();
    if (s.device == Device::Closed) {
        bool opened = openMixer();
        if (!opened) {
            std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
            // Above the environment's choice, which has just failed.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kSilentDriver, SDL_HINT_OVERRIDE);
            opened = openMixer();
        }
        if (opened) {
            Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
            // The mixer starts with fewer channels; this gives one for each slot in channelBusy.
            Mix_AllocateChannels(kMaxInstances);
        }
        s.device = opened ? Device::Open : Device::None;
    }
    ensureTicking();
    return s.device == Device::Open;
}

// Sounds are halted and freed while the device is still marked open, since releaseChannel halts
// only then. The filter, the system level and the id counter survive, so ids are not reused after
// a reopening.
void AudioEngine::end() {
    auto& s = state();
    stopAll();
    uncacheAll();
    if (s.device == Device::Open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.device = Device::Closed;
    if (Scheduler* scheduler = Director::getInstance()->getScheduler()) scheduler->unscheduleUpdate(&s);
}

bool AudioEngine::isDeviceless() {
    lazyInit();
    return state().device == Device::None;
}

void AudioEngine::setFileNameFilter(FileNameFilter filter) {
    state().filter = std::move(filter);
}

void AudioEngine::setSystemLevel(int level) {
    state().systemLevel = level;
}

// Asked anew on each play and preload. Turning the cache off frees nothing already decoded; those
// sounds wait for uncache or uncacheAll.
bool AudioEngine::isDecodedCacheOn() {
    return state().systemLevel >= StrataConfig::minAudioCacheSupportAndroidSystemVersion();
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    lazyInit();
    auto& s = state();
    const std::string fullPath = requestedPath(file);
    // Without the decoded cache the instance decodes the file for itself and frees it when it ends.
    Sound own;
    const Sound* sound = nullptr;
    if (!fullPath.empty()) {
        if (isDecodedCacheOn())
            sound = soundFor(fullPath);
        else if (decode(fullPath, own))
            sound = &own;
    }
    // Comes before the channel search, so an unplayable file gives INVALID_AUDIO_ID even when all
    // channels are taken.
    if (!sound) {
        std::fprintf(stderr, "audio: cannot play %s\n", file.c_str());
        return INVALID_AUDIO_ID;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        if (own.chunk) Mix_FreeChunk(own.chunk);
        return LIMIT_REACHED;
    }

    Instance instance;
    instance.file = fullPath;
    instance.loop = loop;
    instance.volume = std::clamp(volume, 0.0f, 1.0f);
    instance.duration = sound->duration;
    instance.startedAt = now();
    instance.startedFrame = Director::getInstance()->getTotalFrames();
    if (s.device == Device::Open) {
        Mix_Volume(channel, mixVolume(instance.volume));
        if (Mix_PlayChannel(channel, sound->chunk, loop ? kLoopForever : 0) < 0) {
            std::fprintf(stderr, "audio: cannot play %s: %s\n", file.c_str(), Mix_GetError());
            if (own.chunk) Mix_FreeChunk(own.chunk);
            return INVALID_AUDIO_ID;
        }
        instance.channelLoops = loop;
    }
    // The instance takes over its own chunk, and the channel is claimed, only once the mixer has
    // accepted the sound. The failure returns above free the chunk themselves and leave nothing
    // claimed.
    instance.ownChunk = own.chunk;
    instance.channel = channel;
    s.channelBusy[static_cast<size_t>(channel)] = true;
    const int id = s.nextId++;
    s.instances.emplace(id, std::move(instance));
    return id;
}

// Switching on only sets the flag and leaves the restart to update. Switching off has to stop a
// mixer channel that would otherwise repeat forever.
void AudioEngine::setLoop(int audioId, bool loop) {
    Instance* instance = find(audioId);
    if (!instance || instance->loop == loop) return;
    if (!loop && instance->channelLoops) {
        // The instance now ends after the pass it is in; its clock counts from the start of that pass.
        const double passes = std::floor(elapsed(*instance) / std::max(instance->duration, 1e-9));
        // With a duration of 2 and 7 seconds played, 3 passes are complete and the start moves on
        // by 6, leaving 1 second played. Without this, update would end the instance at once in
        // mid-pass.
        instance->startedAt += passes * instance->duration;
        expireAtEndOfPass(*instance);
        instance->channelLoops = false;
    }
    instance->loop = loop;
}

bool AudioEngine::isLoop(int audioId) {
    const Instance* instance = find(audioId);
    return instance && instance->loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
    Instance* instance = find(audioId);
    if (!instance) return;
    instance->volume = std::clamp(volume, 0.0f, 1.0f);
    if (state().device == Device::Open && instance->channel >= 0) {
        Mix_Volume(instance->channel, mixVolume(instance->volume));
    }
}

float AudioEngine::getVolume(int audioId) {
    const Instance* instance = find(audioId);
    return instance ? instance->volume : 0.0f;
}

void AudioEngine::pause(int audioId) {
    Instance* instance = find(audioId);
    // A repeated pause must not move pausedAt, or the time already spent paused would count as
    // played.
    if (!instance || instance->paused) return;
    instance->paused = true;
    instance->pausedAt = now();
    if (state().device == Device::Open && instance->channel >= 0) Mix_Pause(instance->channel);
}

void AudioEngine::pauseAll() {
    for (auto& entry : state().instances)
        pause(entry.first);
}

void AudioEngine::resume(int audioId) {
    Instance* instance = find(audioId);
    if (!instance || !instance->paused) return;
    instance->paused = false;
    instance->pausedFor += now() - instance->pausedAt;
    if (state().device == Device::Open && instance->channel >= 0) Mix_Resume(instance->channel);
}

void AudioEngine::resumeAll() {
    for (auto& entry : state().instances)
        resume(entry.first);
}

void AudioEngine::stop(int audioId) {
    Instance* instance = find(audioId);
    if (!instance) return;
    releaseChannel(*instance);
    state().instances.erase(audioId);
}

void AudioEngine::stopAll() {
    auto& s = state();
    for (auto& entry : s.instances)
        releaseChannel(entry.second);
    s.instances.clear();
}

AudioEngine::AudioState AudioEngine::getState(int audioId) {
    if (const Instance* instance = find(audioId)) return instance->paused ? AudioState::PAUSED : AudioState::PLAYING;
    // With nextId at 4, ids 1 to 3 were given out and read as STOPPED once gone, while 0, 4 and
    // play2d's negative results read as ERROR.
    return audioId >= 1 && audioId < state().nextId ? AudioState::STOPPED : AudioState::ERROR;
}

float AudioEngine::getDuration(int audioId) {
    const Instance* instance = find(audioId);
    return instance ? static_cast<float>(instance->duration) : -1.0f;
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    if (Instance* instance = find(audioId)) instance->onFinish = std::move(callback);
}

int AudioEngine::getPlayingAudioCount() {
    // Paused instances count too.
    return static_cast<int>(state().instances.size());
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    lazyInit();
    const std::string fullPath = requestedPath(file);
    // Without the decoded cache there is nothing to prepare, and the preload succeeds as it is.
    const bool succeeded = !isDecodedCacheOn() || (!fullPath.empty() && soundFor(fullPath) != nullptr);
    if (!callback) return;
    // The decoding is already done at this point; only the report is put off, so the callback
    // never runs inside preload itself.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [callback = std::move(callback), succeeded] { callback(succeeded); });
}

void AudioEngine::uncache(const std::string& file) {
    auto& s = state();
    const std::string fullPath = requestedPath(file);
    if (fullPath.empty()) return;
    // Instances go first because they may be playing the cached chunk freed below. They are
    // dropped without their finish callbacks.
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        if (it->second.file != fullPath) {
            ++it;
            continue;
        }
        releaseChannel(it->second);
        it = s.instances.erase(it);
    }
    if (auto found = s.sounds.find(fullPath); found != s.sounds.end()) {
        if (found->second.chunk) Mix_FreeChunk(found->second.chunk);
        s.sounds.erase(found);
    }
}

void AudioEngine::uncacheAll() {
    auto& s = state();
    // Stops instances of every file, including those that decoded their own sound, before the
    // shared chunks are freed.
    stopAll();
    for (auto& entry : s.sounds) {
        if (entry.second.chunk) Mix_FreeChunk(entry.second.chunk);
    }
    s.sounds.clear();
}

}  // namespace engine
