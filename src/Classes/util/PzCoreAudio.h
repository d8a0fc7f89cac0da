/// The game's one sound manager: effects and background tracks on the engine's audio engine, two persistent
/// switches ("KEY_SOUND" and "KEY_MUSIC", stored as OFF flags) and two persistent volumes in the settings store,
/// a registry of background tracks by file name so that all music pauses, resumes, fades or stops together,
/// and the scene-file sound switch kept in step with the effects switch. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

class PzCoreAudio {
public:
    /// The manager, created (and its settings loaded) on first use.
    static PzCoreAudio& instance();

    /// Loads the four settings and tells the scene-file sound switch. Writes nothing.
    void initCoreAudio();

    /// Toggles effects; returns whether they are now on.
    bool switchEFSound();
    void setEFSoundVolume(float volume);
    /// Plays a file once; a negative volume means the stored effect volume. 0 when effects are off.
    int playEFSound(const std::string& fileName, float volume = -1.0f);
    void stopEFSound(int audioId);

    /// Toggles music, pausing or resuming (or starting) every registered track; returns whether music is on.
    bool switchBGMusic();
    void setBGMusicVolume(float volume);
    /// Registers the file as a background track and plays it when music is on (-1 registered otherwise).
    void playBGMusic(const std::string& fileName, bool loop = true);
    /// Stops a registered track and keeps its entry with -1.
    void stopBGMusic(const std::string& fileName);
    /// Stops every registered track and empties the registry.
    void stopAllBG();

    /// Fades of one instance, 0.03 every 0.15 s; starting one again cancels the one under way.
    void fadeInAudio(int audioId);
    void fadeOutAudio(int audioId);
    void fadeInAllMusic();
    void fadeOutAllMusic();

    /// Going to the background and back: pauses, and resumes when music is on, the current track.
    void onPause();
    void onResume();

    /// Preloads a file; the callback, when set, gets the file name once the engine reports (failure too).
    void preload(const std::string& fileName, std::function<void(const std::string&)> onLoaded = nullptr);

    bool isMusicOn() const { return musicOn; }
    bool isSoundOn() const { return soundOn; }
    float getSoundVolume() const { return soundVolume; }
    float getMusicVolume() const { return musicVolume; }
    int getCurrentBgId() const { return currentBgId; }
    /// The registered tracks: file name to audio id (-1 registered but not playing).
    const std::map<std::string, int>& getBgTracks() const { return bgTracks; }

    /// Self test: an effect, a looping track, then pause, resume and both switches once each.
    static void pzTest();

private:
    PzCoreAudio();
    PzCoreAudio(const PzCoreAudio&) = delete;
    PzCoreAudio& operator=(const PzCoreAudio&) = delete;

    void startFade(const std::string& key, int audioId, float start, std::function<bool(float&)> step);

    bool musicOn = true;
    bool soundOn = true;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    std::map<std::string, int> bgTracks;
    int currentBgId = 0;
    // The file last given to playBGMusic, so that a track restarted by the music switch stays the current one.
    std::string currentBgName;
};

/// Set at start-up; most callers reach the manager through these.
extern PzCoreAudio* g_snd;
extern PzCoreAudio* g_audio;
