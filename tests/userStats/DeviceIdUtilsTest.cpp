// The statistics device identifier: cached once known, except an id of the random user id's length.
#include "userStats/DeviceIdUtils.h"

#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

class DeviceIdUtilsTest : public StatsJavaFixture {
protected:
    static std::string cached() {
        return engine::UserDefault::getInstance()->getStringForKey(DeviceIdUtils::kStoreKey);
    }
};

TEST_F(DeviceIdUtilsTest, NothingIsCachedUntilTheJavaLayerDeliversAnId) {
    VorlundFile::getInstance()->setDeviceId("");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "");
    EXPECT_EQ(cached(), "");
    VorlundFile::getInstance()->setDeviceId("dev-1");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "dev-1");
    // Kept for the rest of the install, whatever the SDK reports later.
    VorlundFile::getInstance()->setDeviceId("dev-2");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "dev-1");
    EXPECT_EQ(cached(), "dev-1");
}

TEST_F(DeviceIdUtilsTest, OnlyAnIdOfFiftyCharactersIsAskedOfThePlatformEachTime) {
    const std::string shared = VorlundPlatform::getInstance()->getLocalSharedDeviceId();
    VorlundFile::getInstance()->setDeviceId(std::string(50, 'a'));
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), shared);
    EXPECT_EQ(cached(), "");
    for (const size_t length : {49u, 51u}) {
        engine::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kStoreKey, "");
        VorlundFile::getInstance()->setDeviceId(std::string(length, 'b'));
        EXPECT_EQ(DeviceIdUtils::getDeviceId(), std::string(length, 'b'));
        EXPECT_EQ(cached(), std::string(length, 'b'));
    }
}

}  // namespace
}  // namespace tembril::test
