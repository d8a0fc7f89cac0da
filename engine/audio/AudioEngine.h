/// Sound for music and effects alike. Each play gives an audio id (ids start at 1) through which that
/// instance is paused, resumed, stopped, re-looped and re-mixed. Files are decoded whole and kept until
/// uncached. With no sound device the engine opens a silent one; if even that fails, every call still works
/// and returns ids, and sounds simply end at once.
///
/// An instance's progress is measured on the engine's clock, so its end (and finish callback) comes in the
/// same frame in every run of the same script. Callbacks run on the main thread during a frame.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AudioEngine {
public:
    enum class AudioState { ERROR = -1, PLAYING, PAUSED, STOPPED };

    /// Returned by play2d when the sound cannot be played (missing or undecodable file, bad name).
    static constexpr int INVALID_AUDIO_ID = -1;
    /// Returned by play2d when every one of the simultaneous instances is in use.
    static constexpr int LIMIT_REACHED = -2;
    static constexpr int kMaxInstances = 32;

    /// Rewrites a requested file name before play, preload and uncache look it up (the game swaps in a
    /// twin in another format this way). An empty function removes it.
    using FileNameFilter = std::function<std::string(const std::string& requested)>;
    using FinishCallback = std::function<void(int audioId, const std::string& file)>;
    using PreloadCallback = std::function<void(bool succeeded)>;

    /// Opens the sound device (or a silent one); called by every other operation when needed.
    static bool lazyInit();
    /// Stops everything, frees every decoded sound and closes the device.
    static void end();
    /// True when no device, not even a silent one, could be opened.
    static bool isDeviceless();

    static void setFileNameFilter(FileNameFilter filter);

    /// The platform's system level. Below the level set by the engine switch MinAudioCacheSupportAndroidSystemVersion
    /// no decoded sound is kept: each play decodes its file for itself, and preloading succeeds at once with no
    /// data. The desktop counts as newer than any system level.
    static constexpr int kDesktopSystemLevel = 1 << 30;
    static void setSystemLevel(int level);
    /// Whether decoded sounds are kept between plays at the present system level and switch.
    static bool isDecodedCacheOn();

    /// Starts a sound; returns its id, INVALID_AUDIO_ID or LIMIT_REACHED. Volume is clamped to 0..1.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    static void setVolume(int audioId, float volume);
    /// The instance's volume, 0 for an id that is not playing.
    static float getVolume(int audioId);
    static void pause(int audioId);
    static void pauseAll();
    static void resume(int audioId);
    static void resumeAll();
    /// Ends an instance without calling its finish callback.
    static void stop(int audioId);
    static void stopAll();
    /// PLAYING or PAUSED while the instance lives, STOPPED once it ended, ERROR for an id never handed out.
    static AudioState getState(int audioId);
    /// The length of the instance's sound in seconds, -1 for an id that is not playing.
    static float getDuration(int audioId);
    /// Runs when the instance ends by itself (never for a looping one, nor after stop).
    static void setFinishCallback(int audioId, FinishCallback callback);
    static int getPlayingAudioCount();

    /// Decodes a file ahead of its first play. The callback runs on the main thread in a later frame.
    static void preload(const std::string& file, PreloadCallback callback = nullptr);
    /// Stops every instance of the file and frees its decoded sound.
    static void uncache(const std::string& file);
    static void uncacheAll();
};

}  // namespace engine
