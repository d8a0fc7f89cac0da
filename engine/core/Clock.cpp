/// The clock and the seed source. A fixed clock moves only when told, so scripted runs repeat exactly.
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

double Clock::now() const {
    if (_fixed) return _fixedTime;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + _offset;
}

int64_t Clock::nowSeconds() const {
    return static_cast<int64_t>(std::floor(now()));
}

int64_t Clock::nowMillis() const {
    return static_cast<int64_t>(std::floor(now() * 1000.0));
}

int Clock::utcOffsetSeconds(int64_t unixSeconds) const {
    if (_hasUtcOffset) return _utcOffset;
    const time_t moment = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (!localtime_r(&moment, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

double Clock::processSeconds() const {
    // A fixed clock stands for a scripted run, where measured spans must repeat too.
    if (_fixed) return _steadyVirtual;
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double Clock::steadySeconds() const {
    if (_fixed) return _steadyVirtual;
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void Clock::setFixed(double unixSeconds) {
    _fixed = true;
    _fixedTime = unixSeconds;
}

void Clock::jump(double seconds) {
    if (_fixed)
        _fixedTime += seconds;
    else
        _offset += seconds;
}

void Clock::advance(double seconds) {
    if (!_fixed || seconds <= 0) return;
    _fixedTime += seconds;
    _steadyVirtual += seconds;
}

void Clock::setUtcOffset(int seconds) {
    _hasUtcOffset = true;
    _utcOffset = seconds;
}

void Clock::clearUtcOffset() {
    _hasUtcOffset = false;
}

void Clock::reset() {
    *this = Clock();
}

Seeds& Seeds::instance() {
    static Seeds seeds;
    return seeds;
}

void Seeds::setSeed(uint64_t seed) {
    std::lock_guard<std::mutex> lock(_mutex);
    _fixed = true;
    _sequence.seed(seed);
    // The shared generator starts again from the new sequence on its next use.
    _sharedSeeded = false;
}

uint32_t Seeds::next() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_fixed) return static_cast<uint32_t>(_sequence() >> 32);
    // One device for the run: opening one costs more than a particle system's whole set-up.
    if (!_device) _device = std::make_unique<std::random_device>();
    return (*_device)();
}

std::mt19937& Seeds::sharedEngine() {
    if (!_sharedSeeded) {
        _shared.seed(next());
        _sharedSeeded = true;
    }
    return _shared;
}

int Seeds::randomInt(int low, int high) {
    if (high < low) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(sharedEngine());
}

float Seeds::random01() {
    // Drawn from 24 bits so that the result is below 1 for sure.
    return static_cast<float>(sharedEngine()() >> 8) / static_cast<float>(1u << 24);
}

float Seeds::randomMinus1To1() {
    return random01() * 2.0f - 1.0f;
}

}  // namespace engine
