// The switch board: every switch starts at its value before any start-up code runs, and each setter reaches its
// getter. What each switch changes is tested where the engine obeys it (texture cache, sprite frames,
// particle systems, labels, the audio swap).
#include "engine/render/StrataConfig.h"

#include <gtest/gtest.h>

namespace {

using engine::StrataConfig;

// This test calls no setter, so it holds only while no earlier code in the same process has
// changed a switch. The switches are static and the next test leaves every one of them changed,
// which is why this one stands first: googletest runs the tests of a suite in the order they are
// defined unless it is told to shuffle.
TEST(StrataConfigTest, SwitchesStartAtTheirLoadValues) {
    EXPECT_TRUE(StrataConfig::getSTBAudioEnable());
    EXPECT_FALSE(StrataConfig::getIgnoreSTBPath());
    EXPECT_FALSE(StrataConfig::getOpacitySTBEnable());
    EXPECT_FALSE(StrataConfig::getColorSTBEnable());
    EXPECT_FALSE(StrataConfig::getParticleVisibleReset());
    EXPECT_FALSE(StrataConfig::getParticleOpacity());
    EXPECT_EQ(StrataConfig::getDefaultEmptyPic(), "");
    EXPECT_FALSE(StrataConfig::isSTBParticleUseEmitrate());
    EXPECT_FALSE(StrataConfig::getAutoAddSingleImage2Cache());
    EXPECT_FALSE(StrataConfig::isAndroidMp3ReplaceOgg());
    EXPECT_FALSE(StrataConfig::isPictureReplaceWebp());
    EXPECT_FALSE(StrataConfig::isParticleUpdateOptimize());
    EXPECT_EQ(StrataConfig::minAudioCacheSupportAndroidSystemVersion(), 17);
    EXPECT_FALSE(StrataConfig::isSTBParticleUseTexturePlist());
    EXPECT_FALSE(StrataConfig::pushNotificationWhenSTBSoundPlayed());
    EXPECT_TRUE(StrataConfig::isSTBParticlePositionTypeSettable());
    EXPECT_FALSE(StrataConfig::isAdmobBannerMoveToUpByNumPixels());
    EXPECT_TRUE(StrataConfig::isParticlePositionTypeGroupWhenSetTexture());
    EXPECT_FALSE(StrataConfig::isIgnoreScaleFactor4Label());
    EXPECT_EQ(StrataConfig::getStbEfxPrefix(), "");
}

// Each value written here differs from the load value checked above, for example 21 against 17 and
// false where the switch starts as true. A setter that stored nothing would therefore fail its
// check. A switch added to the class needs a load value above and a different value here.
TEST(StrataConfigTest, EachSetterReachesItsGetter) {
    // The setters all run before the first getter is read. A setter that wrote a different value
    // into a neighbour's switch would then show up below, which a set-and-read pair for one switch
    // at a time could miss.
    StrataConfig::setSTBAudioEnable(false);
    StrataConfig::setIgnoreSTBPath(true);
    StrataConfig::setOpacitySTBEnable(true);
    StrataConfig::setColorSTBEnable(true);
    StrataConfig::setParticleVisibleReset(true);
    StrataConfig::setParticleOpacity(true);
    StrataConfig::setDefaultEmptyPic("000.png");
    StrataConfig::setSTBParticleUseEmitrate(true);
    StrataConfig::setAutoAddSingleImage2Cache(true);
    StrataConfig::setAndroidMp3ReplaceOgg(true);
    StrataConfig::setPictureReplaceWebp(true);
    StrataConfig::setParticleUpdateOptimize(true);
    // The one numeric switch. It goes from 17 to 21, so the check can tell a stored number from
    // the starting one.
    StrataConfig::setMinAudioCacheSupportAndroidSystemVersion(21);
    StrataConfig::setSTBParticleUseTexturePlist(true);
    StrataConfig::setPushNotificationWhenSTBSoundPlayed(true);
    StrataConfig::setSTBParticlePositionTypeSettable(false);
    StrataConfig::setAdmobBannerMoveToUpByNumPixels(true);
    StrataConfig::setParticlePositionTypeGroupWhenSetTexture(false);
    StrataConfig::setIgnoreScaleFactor4Label(true);
    StrataConfig::setStbEfxPrefix("sfx/");

    // The getters are read in the order of the setters above, so a failing line leads straight to
    // its partner. Nothing is put back afterwards: a test that needs the load values cannot follow
    // this one in the same process.
    EXPECT_FALSE(StrataConfig::getSTBAudioEnable());
    EXPECT_TRUE(StrataConfig::getIgnoreSTBPath());
    EXPECT_TRUE(StrataConfig::getOpacitySTBEnable());
    EXPECT_TRUE(StrataConfig::getColorSTBEnable());
    EXPECT_TRUE(StrataConfig::getParticleVisibleReset());
    EXPECT_TRUE(StrataConfig::getParticleOpacity());
    EXPECT_EQ(StrataConfig::getDefaultEmptyPic(), "000.png");
    EXPECT_TRUE(StrataConfig::isSTBParticleUseEmitrate());
    EXPECT_TRUE(StrataConfig::getAutoAddSingleImage2Cache());
    EXPECT_TRUE(StrataConfig::isAndroidMp3ReplaceOgg());
    EXPECT_TRUE(StrataConfig::isPictureReplaceWebp());
    EXPECT_TRUE(StrataConfig::isParticleUpdateOptimize());
    EXPECT_EQ(StrataConfig::minAudioCacheSupportAndroidSystemVersion(), 21);
    EXPECT_TRUE(StrataConfig::isSTBParticleUseTexturePlist());
    EXPECT_TRUE(StrataConfig::pushNotificationWhenSTBSoundPlayed());
    EXPECT_FALSE(StrataConfig::isSTBParticlePositionTypeSettable());
    EXPECT_TRUE(StrataConfig::isAdmobBannerMoveToUpByNumPixels());
    EXPECT_FALSE(StrataConfig::isParticlePositionTypeGroupWhenSetTexture());
    EXPECT_TRUE(StrataConfig::isIgnoreScaleFactor4Label());
    EXPECT_EQ(StrataConfig::getStbEfxPrefix(), "sfx/");
}

}  // namespace
