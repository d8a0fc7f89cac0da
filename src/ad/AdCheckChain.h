/// The show conditions of an ad page: a chain of checkers built from the page's "ctrl" object (minimum level,
/// minimum launch day, and for interstitials the gap since the last interstitial closed).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdChecker : public engine::Ref {
public:
    virtual bool check() = 0;
};

/// Passes once the highest level reached is at least the limit.
class AdLevelChecker : public AdChecker {
public:
    void init(int minLevel) { _minLevel = minLevel; }
    bool check() override;

private:
    int32_t _minLevel = 0;
};

/// Passes from the given launch day on (day 1 is the first 24 hours after the first launch).
class AdLaunchDayChecker : public AdChecker {
public:
    void init(int minDay) { _minDay = minDay; }
    bool check() override;

private:
    int32_t _minDay = 0;
};

/// Passes once the given number of seconds has gone by since the last interstitial closed.
class AdInterstitialShowGapChecker : public AdChecker {
public:
    /// Kept in milliseconds; the product is taken in 64 bits so that large gaps keep their meaning.
    void init(int seconds) { _minGapMs = static_cast<int64_t>(seconds) * 1000; }
    bool check() override;
    int64_t getMinGapMs() const { return _minGapMs; }

private:
    int64_t _minGapMs = 0;
};

class AdCheckChain : public engine::Ref {
public:
    static AdCheckChain* create();

    AdCheckChain* addChecker(AdChecker* checker);
    /// True when every checker passes, asked in order; an empty chain passes.
    bool check();
    size_t size() const { return _checkers.size(); }

    void initForBannerPage(const pz::Json& ctrl);
    void initForVideoPage(const pz::Json& ctrl);
    /// The level and day checkers, then always a gap checker: "msg", else the facade's global show gap.
    void initForIntersitialPage(const pz::Json& ctrl);

private:
    void _initLevelChecker(const pz::Json& ctrl);
    void _initDayChecker(const pz::Json& ctrl);

    std::vector<engine::RefPtr<AdChecker>> _checkers;
};

}  // namespace ad
