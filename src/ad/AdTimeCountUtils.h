/// An in-game clock: the seconds the app has spent in the foreground over all runs, kept in the engine's settings
/// store. On it the counter measures the last level and the age of the in-level banner.
#pragma once

#include <cstdint>

namespace ad {

class AdTimeCountUtils {
public:
    /// Stored key of the total; the spelling must stay.
    static constexpr const char* kTotalKey = "AdTimeCountUtils_InGameTimeTotal_savekey";
    /// What `getLastLevelTime` answers before any level lasted long enough.
    static constexpr int kDefaultLevelSeconds = 30;
    /// What `getFacebookShowTime` answers while no banner is stamped.
    static constexpr int kNoBannerSeconds = 9999999;

    static AdTimeCountUtils* getInstance();
    static void destroyInstance();

    void setInGameTimeStart();
    /// The stored total up to the last pause; 0 while nothing is stored.
    int64_t getInGameTimeTotal();
    /// The stored total plus the current foreground stretch.
    int64_t getInGameTimeTotalNow();
    void addInGameTimeTotal(int64_t seconds);

    void onAppPause();
    void onAppResume();

    void setLevelStartTime();
    void countLevelStartTime();
    int getLastLevelTime() const;

    void setFacebookShowTime(bool on);
    int64_t getFacebookShowTime();

private:
    AdTimeCountUtils();

    int32_t _levelStart = 0;
    int32_t _lastLevelTime = 0;
    int32_t _bannerStart = 0;
    int64_t _storedTotal = -1;
    int64_t _stretchStart = -1;
    bool _paused = false;
    bool _bannerStamped = false;
};

}  // namespace ad
