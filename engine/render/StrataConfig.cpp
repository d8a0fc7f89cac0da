// The switch values live here; each starts at its value before any start-up code runs.
#include "engine/render/StrataConfig.h"

#include <utility>

namespace engine {
namespace {
// Process-wide state behind StrataConfig's static accessors: a setter overwrites one variable here
// and its getter reads it back, with no check, notification or lock between them. Services
// therefore see a change only when they next ask, and the plain variables rely on the
// single-thread rule. The bools and the int start from constants, so they hold their values even
// while other static objects are still being constructed.
bool gSTBAudioEnable = true;
bool gIgnoreSTBPath = false;
bool gOpacitySTBEnable = false;
bool gColorSTBEnable = false;
bool gParticleVisibleReset = false;
bool gParticleOpacity = false;
// A function-local static is built on the first call, so code running during static initialisation
// can use the string whatever order the source files are initialised in. It returns a reference
// because the setter assigns through it.
std::string& gDefaultEmptyPic() {
    static std::string value;
    return value;
}
bool gSTBParticleUseEmitrate = false;
// While false, SpriteFrameCache::findOrLoadSpriteFrame gives null for a name that is not cached
// instead of trying a picture.
bool gAutoAddSingleImage2Cache = false;
bool gAndroidMp3ReplaceOgg = false;
// The name as given is tried first: "hero.png" becomes "hero.webp" only when "hero.png" does not
// resolve. The empty picture's name gets the same second try.
bool gPictureReplaceWebp = false;
bool gParticleUpdateOptimize = false;
// The limit itself is not below the limit: with 17, level 16 streams every sound and level 17 is
// not forced to.
int gMinAudioCacheSupportAndroidSystemVersion = 17;
bool gSTBParticleUseTexturePlist = false;
bool gPushNotificationWhenSTBSoundPlayed = false;
bool gSTBParticlePositionTypeSettable = true;
bool gAdmobBannerMoveToUpByNumPixels = false;
bool gParticlePositionTypeGroupWhenSetTexture = true;
bool gIgnoreScaleFactor4Label = false;
std::string& gStbEfxPrefix() {
    static std::string value;
    return value;
}

}  // namespace

bool StrataConfig::getSTBAudioEnable() {
    return gSTBAudioEnable;
}
void StrataConfig::setSTBAudioEnable(bool value) {
    gSTBAudioEnable = value;
}
bool StrataConfig::getIgnoreSTBPath() {
    return gIgnoreSTBPath;
}
void StrataConfig::setIgnoreSTBPath(bool value) {
    gIgnoreSTBPath = value;
}
bool StrataConfig::getOpacitySTBEnable() {
    return gOpacitySTBEnable;
}
void StrataConfig::setOpacitySTBEnable(bool value) {
    gOpacitySTBEnable = value;
}
bool StrataConfig::getColorSTBEnable() {
    return gColorSTBEnable;
}
void StrataConfig::setColorSTBEnable(bool value) {
    gColorSTBEnable = value;
}
bool StrataConfig::getParticleVisibleReset() {
    return gParticleVisibleReset;
}
void StrataConfig::setParticleVisibleReset(bool value) {
    gParticleVisibleReset = value;
}
bool StrataConfig::getParticleOpacity() {
    return gParticleOpacity;
}
void StrataConfig::setParticleOpacity(bool value) {
    gParticleOpacity = value;
}
// Returns a copy, so a string a caller already holds does not change with a later set.
std::string StrataConfig::getDefaultEmptyPic() {
    return gDefaultEmptyPic();
}
void StrataConfig::setDefaultEmptyPic(std::string value) {
    gDefaultEmptyPic() = std::move(value);
}
bool StrataConfig::isSTBParticleUseEmitrate() {
    return gSTBParticleUseEmitrate;
}
void StrataConfig::setSTBParticleUseEmitrate(bool value) {
    gSTBParticleUseEmitrate = value;
}
bool StrataConfig::getAutoAddSingleImage2Cache() {
    return gAutoAddSingleImage2Cache;
}
void StrataConfig::setAutoAddSingleImage2Cache(bool value) {
    gAutoAddSingleImage2Cache = value;
}
bool StrataConfig::isAndroidMp3ReplaceOgg() {
    return gAndroidMp3ReplaceOgg;
}
void StrataConfig::setAndroidMp3ReplaceOgg(bool value) {
    gAndroidMp3ReplaceOgg = value;
}
bool StrataConfig::isPictureReplaceWebp() {
    return gPictureReplaceWebp;
}
// Background loads resolve their path when requested, so those already queued keep the file chosen
// under the old value.
void StrataConfig::setPictureReplaceWebp(bool value) {
    gPictureReplaceWebp = value;
}
bool StrataConfig::isParticleUpdateOptimize() {
    return gParticleUpdateOptimize;
}
void StrataConfig::setParticleUpdateOptimize(bool value) {
    gParticleUpdateOptimize = value;
}
int StrataConfig::minAudioCacheSupportAndroidSystemVersion() {
    return gMinAudioCacheSupportAndroidSystemVersion;
}
void StrataConfig::setMinAudioCacheSupportAndroidSystemVersion(int value) {
    gMinAudioCacheSupportAndroidSystemVersion = value;
}
bool StrataConfig::isSTBParticleUseTexturePlist() {
    return gSTBParticleUseTexturePlist;
}
void StrataConfig::setSTBParticleUseTexturePlist(bool value) {
    gSTBParticleUseTexturePlist = value;
}
bool StrataConfig::pushNotificationWhenSTBSoundPlayed() {
    return gPushNotificationWhenSTBSoundPlayed;
}
void StrataConfig::setPushNotificationWhenSTBSoundPlayed(bool value) {
    gPushNotificationWhenSTBSoundPlayed = value;
}
bool StrataConfig::isSTBParticlePositionTypeSettable() {
    return gSTBParticlePositionTypeSettable;
}
void StrataConfig::setSTBParticlePositionTypeSettable(bool value) {
    gSTBParticlePositionTypeSettable = value;
}
bool StrataConfig::isAdmobBannerMoveToUpByNumPixels() {
    return gAdmobBannerMoveToUpByNumPixels;
}
void StrataConfig::setAdmobBannerMoveToUpByNumPixels(bool value) {
    gAdmobBannerMoveToUpByNumPixels = value;
}
bool StrataConfig::isParticlePositionTypeGroupWhenSetTexture() {
    return gParticlePositionTypeGroupWhenSetTexture;
}
void StrataConfig::setParticlePositionTypeGroupWhenSetTexture(bool value) {
    gParticlePositionTypeGroupWhenSetTexture = value;
}
bool StrataConfig::isIgnoreScaleFactor4Label() {
    return gIgnoreScaleFactor4Label;
}
void StrataConfig::setIgnoreScaleFactor4Label(bool value) {
    gIgnoreScaleFactor4Label = value;
}
std::string StrataConfig::getStbEfxPrefix() {
    return gStbEfxPrefix();
}
// Stored exactly as passed, with no separator added here.
void StrataConfig::setStbEfxPrefix(std::string value) {
    gStbEfxPrefix() = std::move(value);
}

}  // namespace engine
