/// The statistics client's endpoints, its random numbers and its copy of the scrambler.
#include "sdk/GameToolNet.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "sdk/Tool/PayloadPacking.h"

namespace {

using sdk::AnswerRule;

// These names are keys into the build settings, not hosts; `getUrl` looks the host up when a
// request is made.
constexpr const char* kStatistics = "statistics";
constexpr const char* kTracking = "tracking";
constexpr const char* kRetention = "retention";

// The acts of the tracking and retention hosts carry no data key: their callers append "&data=...".
const std::vector<sdk::GatewayRoute> kRoutes = {
    {NET_ACT_STATISTICS_REPORT, kStatistics, "/statistics/www/wwwroot/gateway.php?act=109&data=", AnswerRule::Status,
     true},
    {NET_ACT_S2S_CALL, kTracking, "/adtrack/www/wwwroot/gateway.php?act=114", AnswerRule::Plain, false},
    {NET_ACT_SKIP_USER, kTracking, "/adtrack/www/wwwroot/gateway.php?act=112", AnswerRule::Plain, false},
    {NET_ACT_ATTRIBUTION_LOG, kRetention, "/remain/www/wwwroot/gateway.php?act=307", AnswerRule::Plain, false},
    {NET_ACT_SAVED_RECORD, kStatistics, "/statistics/www/wwwroot/gateway.php?act=113&data=", AnswerRule::Status, true},
    {NET_ACT_ITEM_COUNT, kStatistics, "/statistics/www/wwwroot/gateway.php?act=111&data=", AnswerRule::Plain, true},
    {NET_ACT_PURCHASE, kStatistics, "/statistics/www/wwwroot/gateway.php?act=114&data=", AnswerRule::Plain, true},
    {NET_ACT_NETWORK_PROBE, kStatistics, "/statistics/www/wwwroot/gateway.php?act=115&data=", AnswerRule::Plain, true},
};

// The minimal-standard generator: state = state * 48271 mod (2^31 - 1).
constexpr uint64_t kModulus = 2147483647;
// A state below 2^31 times this multiplier stays below 2^47, so the product cannot overflow 64
// bits before the modulus is taken.
constexpr uint64_t kMultiplier = 48271;

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Leaves out the terminating NUL, which gives 62 characters. `kLetters` must remain an array,
// since `sizeof` on a pointer would give the pointer's size.
constexpr int kLetterCount = sizeof kLetters - 1;

}  // namespace

GameToolNet* GameToolNet::getInstance() {
    // Allocated once and not deleted, so the client's destructor does not run at program exit.
    static GameToolNet* instance = new GameToolNet();
    return instance;
}

GameToolNet::GameToolNet() : GatewayClient(kRoutes, false) {
    // `srand` seeds the generator of the whole process, so creating this client also restarts the
    // sequence for other users of `rand`.
    std::srand(static_cast<unsigned>(engine::Clock::instance().nowSeconds()));
    _generator = engine::Seeds::instance().next() % kModulus;
    // Zero would be a dead state, as 0 times the multiplier is 0 again. The state thus stays
    // between 1 and the modulus minus 1.
    if (_generator == 0) _generator = 1;
}

int GameToolNet::randomInt(int min, int max) {
    // `max` is included and must not be below `min`; `max` equal to `min` - 1 would divide by
    // zero. For 3 to 7 the span is 5, so a draw of 13 gives 3 + 3 = 6.
    return min + std::rand() % (max - min + 1);
}

int GameToolNet::randomIntEx(int min, int max) {
    // The state advances before it is used. From state 1 it becomes 48271, and a range of 1 to 10
    // then yields 48271 mod 10 + 1 = 2.
    _generator = _generator * kMultiplier % kModulus;
    return static_cast<int>(_generator % static_cast<uint64_t>(max - min + 1)) + min;
}

std::string GameToolNet::randomString(int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += kLetters[randomInt(0, kLetterCount - 1)];
    return text;
}

// Supplies the base class with timer keys and download identifiers. The base draws again when a
// key is in use, so the keys need not be unique.
std::string GameToolNet::randomKey(int length) {
    return randomString(length);
}

std::string GameToolNet::encrypt(const std::string& text) {
    // Each noise character is one more draw from `rand`, so scrambling the same text twice can
    // give different results.
    return sdk::packing::scramble(text, [this] { return randomString(1)[0]; });
}

std::string GameToolNet::decrypt(const std::string& text) {
    return sdk::packing::unscramble(text);
}

std::string GameToolNet::gzip(const std::string& text) {
    // The string holds binary data that may contain NUL bytes, so use its size and not its C
    // string.
    return engine::toString(sdk::packing::gzip(text));
}

std::vector<uint8_t> GameToolNet::zip(const std::string& text) {
    return sdk::packing::gzip(text);
}

std::string GameToolNet::UnGzip(const std::string& text) {
    return sdk::packing::unGzip(text);
}
