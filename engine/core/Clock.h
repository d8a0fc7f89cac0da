/// The one clock and the one source of seeds. Everything that reads the time, or seeds a generator from the
/// time, a device or an address, goes through these, so that tests and scripts can set them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

namespace engine {

class Clock {
public:
    static Clock& instance();

    /// Wall time in seconds since the Unix epoch, with sub-second precision.
    double now() const;
    /// Whole seconds since the epoch.
    int64_t nowSeconds() const;
    /// Milliseconds since the epoch.
    int64_t nowMillis() const;
    /// Offset of local time from UTC, in seconds, at the given moment.
    int utcOffsetSeconds(int64_t unixSeconds) const;
    /// Processor time used by the process, in seconds.
    double processSeconds() const;
    /// A monotonic time in seconds for measuring spans; virtual in scripted runs.
    double steadySeconds() const;

    /// Fixes the wall clock at a moment; it then advances only with `advance` (scripted and test runs).
    void setFixed(double unixSeconds);
    /// Jumps the wall clock by a span (either direction), fixed or not.
    void jump(double seconds);
    /// Moves a fixed clock forward; the director calls it once a frame with the frame's span.
    void advance(double seconds);
    bool isFixed() const { return _fixed; }
    /// Sets the time zone offset used by `utcOffsetSeconds`; by default the system's.
    void setUtcOffset(int seconds);
    void clearUtcOffset();
    /// Back to the system clock.
    void reset();

private:
    bool _fixed = false;
    double _fixedTime = 0;
    double _offset = 0;
    double _steadyVirtual = 0;
    bool _hasUtcOffset = false;
    int _utcOffset = 0;
};

/// The source of every seed. By default it draws from the system; `setSeed` makes runs repeatable.
class Seeds {
public:
    static Seeds& instance();
    void setSeed(uint64_t seed);
    bool isFixed() const { return _fixed; }
    /// The next seed: from the fixed sequence once a seed is set, else from the system.
    uint32_t next();

    /// The engine's shared generator, a 32-bit Mersenne Twister seeded from `next()` on first use.
    std::mt19937& sharedEngine();
    /// A uniform integer in [low, high] from the shared generator.
    int randomInt(int low, int high);
    /// A uniform float in [0, 1) from the shared generator.
    float random01();
    /// A uniform float in [-1, 1) from the shared generator.
    float randomMinus1To1();

private:
    mutable std::mutex _mutex;
    bool _fixed = false;
    std::mt19937_64 _sequence;
    std::mt19937 _shared;
    std::unique_ptr<std::random_device> _device;
    bool _sharedSeeded = false;
};

}  // namespace engine
