/// The process-wide board of engine switches. Each one changes how an engine service behaves (texture and
/// sprite-frame fallbacks, particle rules, the older scene reader, audio, bitmap-font labels). Services read a
/// switch at the moment they use it, so a change takes effect at the next use. Main thread only.
#pragma once

#include <string>

namespace engine {

class StrataConfig {
public:
    StrataConfig() = default;
    ~StrataConfig() = default;

    /// Sound keyframes of scene files play only while this is on.
    static bool getSTBAudioEnable();
    static void setSTBAudioEnable(bool enable);
    /// Scene readers take a sprite frame by its bare name and ignore the sheet the file names.
    static bool getIgnoreSTBPath();
    static void setIgnoreSTBPath(bool ignore);
    /// Older scene reader: nodes read get cascading opacity.
    static bool getOpacitySTBEnable();
    static void setOpacitySTBEnable(bool enable);
    /// Older scene reader: nodes read get cascading colour.
    static bool getColorSTBEnable();
    static void setColorSTBEnable(bool enable);
    /// Hiding a particle system stops it; showing it again restarts it.
    static bool getParticleVisibleReset();
    static void setParticleVisibleReset(bool reset);
    /// Particle systems follow their displayed opacity.
    static bool getParticleOpacity();
    static void setParticleOpacity(bool follow);
    /// The picture the texture cache loads in place of a missing one; empty means no fallback.
    static std::string getDefaultEmptyPic();
    static void setDefaultEmptyPic(std::string name);
    /// A new total particle count keeps the configured emission rate.
    static bool isSTBParticleUseEmitrate();
    static void setSTBParticleUseEmitrate(bool keep);
    /// A sprite given an unknown frame name loads a picture of that name and caches it as a frame.
    static bool getAutoAddSingleImage2Cache();
    static void setAutoAddSingleImage2Cache(bool add);
    /// Audio file names have their extension swapped for ".ogg" when such a file exists.
    static bool isAndroidMp3ReplaceOgg();
    static void setAndroidMp3ReplaceOgg(bool replace);
    /// The texture cache looks for a missing picture under the same name with ".webp".
    static bool isPictureReplaceWebp();
    static void setPictureReplaceWebp(bool replace);
    /// An invisible particle system skips its whole update.
    static bool isParticleUpdateOptimize();
    static void setParticleUpdateOptimize(bool optimize);
    /// Below this Android system level the audio engine streams every sound.
    static int minAudioCacheSupportAndroidSystemVersion();
    static void setMinAudioCacheSupportAndroidSystemVersion(int level);
    /// Older reader's particle node: its texture comes from the "displayFrame" property rather than "texture".
    static bool isSTBParticleUseTexturePlist();
    static void setSTBParticleUseTexturePlist(bool use);
    /// Older reader's sound action posts "STB_PLAY_SOUND" after playing.
    static bool pushNotificationWhenSTBSoundPlayed();
    static void setPushNotificationWhenSTBSoundPlayed(bool push);
    /// Older reader's particle node: a texture property makes the position type grouped.
    static bool isSTBParticlePositionTypeSettable();
    static void setSTBParticlePositionTypeSettable(bool settable);
    /// Kept for callers that set it; nothing reads it.
    static bool isAdmobBannerMoveToUpByNumPixels();
    static void setAdmobBannerMoveToUpByNumPixels(bool move);
    /// Older reader's particle node: a sprite-frame property makes the position type grouped.
    static bool isParticlePositionTypeGroupWhenSetTexture();
    static void setParticlePositionTypeGroupWhenSetTexture(bool group);
    /// Bitmap-font labels of size 0 take the font file's size as it is.
    static bool isIgnoreScaleFactor4Label();
    static void setIgnoreScaleFactor4Label(bool ignore);
    /// Older reader's sound action puts this in front of every sound file name.
    static std::string getStbEfxPrefix();
    static void setStbEfxPrefix(std::string prefix);
};

}  // namespace engine
