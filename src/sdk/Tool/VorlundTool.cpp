/// The toolbox's logs, random numbers, spans, timers, file names and small scene helpers.
#include "sdk/Tool/VorlundTool.h"

#include <dirent.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "Classes/app/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "sdk/Tool/PayloadPacking.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace {

// The minimal-standard generator.
constexpr uint64_t kMinstdModulus = 2147483647;  // 2^31 - 1
constexpr uint64_t kMinstdMultiplier = 48271;
constexpr double kRandMax = 2147483647.0;

constexpr const char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// 26 letters and 10 digits; sizeof the array would give 37, as it counts the closing NUL.
constexpr int kRandomAlphabetSize = 36;

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kSecondsPerDay = 86400;
constexpr int kMillisPerSecond = 1000;

// The design size that the smart scaling measures against.
constexpr float kDesignHeight = 1136.0f;

/// The source name and line that the game log's prefix names.
constexpr const char* kLogSource = "VorlundTool";
constexpr int kLogLine = 62;

bool gLogMode = false;
// Holds 1 until the toolbox seeds it.
uint64_t gRandomState = 1;

/// A longer line, one that prints a payload or an answer, keeps this many bytes and tells its whole length.
constexpr size_t kLogLineBytes = 300;

/// The caller's format wrapped in a prefix, then filled with the caller's arguments; cut after kLogLineBytes.
void writeLine(const std::string& format, va_list args) {
    // One byte more than is kept shows whether the cut falls inside a character.
    char head[kLogLineBytes + 2];
    // vsnprintf returns the full length even when it cuts the text, so `length` both decides
    // whether the line fits and is reported as the total.
    const int length = std::vsnprintf(head, sizeof head, format.c_str(), args);
    if (length < 0) return;
    if (static_cast<size_t>(length) <= kLogLineBytes) {
        engine::log("%s", head);
        return;
    }
    size_t kept = kLogLineBytes;
    // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
    // character fills bytes 299 to 301, head[300] is a continuation byte; kept drops to 299, the
    // lead byte, and the character is left out whole.
    while (kept > 0 && (static_cast<unsigned char>(head[kept]) & 0xC0) == 0x80)
        --kept;
    engine::log("%.*s... (%d bytes in all)", static_cast<int>(kept), head, length);
}

int nowSeconds() {
    return static_cast<int>(engine::Clock::instance().nowSeconds());
}
int32_t processMillis() {
    return static_cast<int32_t>(engine::Clock::instance().processSeconds() * kMillisPerSecond);
}

}  // namespace

VorlundTool* VorlundTool::getInstance() {
    static VorlundTool* instance = new (std::nothrow) VorlundTool();
    return instance;
}

VorlundTool::VorlundTool() {
    // A seed that varies from run to run, through the engine's one source of seeds so that runs can repeat.
    seedRandomEx(engine::Seeds::instance().next());
    // Seeds rand(), which serves randomInt and randomFloat; the seed above serves randomIntEx and
    // randomString.
    std::srand(static_cast<unsigned>(engine::Clock::instance().nowSeconds()));
}

// Payload packing.

std::string VorlundTool::decrypt(const std::string& text) {
    return sdk::packing::unscramble(text);
}
std::string VorlundTool::encrypt(const std::string& text) {
    // Each noise character is one draw from the randomIntEx generator, so encrypting moves on the
    // sequence that later randomIntEx calls see: 25 Base64 characters take three draws.
    return sdk::packing::scramble(text, [this] { return randomString(1)[0]; });
}
std::string VorlundTool::decompress(const std::string& text) {
    return sdk::packing::unpack(text);
}
std::string VorlundTool::compress(const std::string& text) {
    return sdk::packing::pack(text);
}

// Logs.

void VorlundTool::SetLogMode(bool on) {
    gLogMode = on;
}
bool VorlundTool::IsLogMode() {
    return gLogMode;
}

void VorlundTool::Log(const char* format, ...) {
    if (!gLogMode) return;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%s:%d", kLogSource, kLogLine);
    // The caller's format becomes part of the format that vsnprintf reads, so a text that may hold
    // percent signs must be passed as an argument for %s.
    const std::string wrapped = std::string("\xE3\x80\x90GAME\xE3\x80\x91\xE3\x80\x90") + prefix +
                                "\xE3\x80\x91: " + format;  // 【GAME】【source:line】: format
    va_list args;
    va_start(args, format);
    writeLine(wrapped, args);
    va_end(args);
}

void VorlundTool::AdLog(const char* format, ...) {
    if (!gLogMode) return;
    const std::string wrapped = std::string(
                                    "\xE3\x80\x90"
                                    "AD\xE3\x80\x91") +
                                format;  // 【AD】format
    va_list args;
    va_start(args, format);
    writeLine(wrapped, args);
    va_end(args);
}

std::string VorlundTool::getCurrentLanguageCode() {
    return engine::Application::instance().getCurrentLanguageCode();
}

// Random numbers.

int VorlundTool::randomInt(int min, int max) {
    // Widened to 64 bits because max - min + 1 can overflow an int. The range 3 to 5 has a span of
    // 3 and gives 3, 4 or 5; a max below min gives min.
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    if (span <= 0) return min;
    return static_cast<int>(min + std::rand() % span);
}

void VorlundTool::seedRandomEx(uint64_t seed) {
    gRandomState = seed % kMinstdModulus;
    // A zero state would stay zero through each multiplication, so a seed of 0 or a multiple of
    // the modulus becomes 1.
    if (gRandomState == 0) gRandomState = 1;
}

int VorlundTool::randomIntEx(int min, int max) {
    // The state stays below 2^31, so the product fits in 64 bits. It moves on even when the range
    // is empty. From state 1 it becomes 48271, and the range 0 to 35 then gives 48271 % 36 = 31.
    gRandomState = gRandomState * kMinstdMultiplier % kMinstdModulus;
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    if (span <= 0) return min;
    return static_cast<int>(min + static_cast<int64_t>(gRandomState % static_cast<uint64_t>(span)));
}

float VorlundTool::randomFloat(float a, float b) {
    return static_cast<float>(a + std::rand() / kRandMax * (static_cast<double>(b) - a));
}

std::string VorlundTool::randomString(int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += kRandomAlphabet[randomIntEx(0, kRandomAlphabetSize - 1)];
    return text;
}

// Time.

int VorlundTool::getCurTimeSec() {
    return nowSeconds();
}

int VorlundTool::getIntervalSecForFirstLaunch() {
    return nowSeconds() - VorlundFile::getInstance()->getFirstLaunchSec();
}

int VorlundTool::getIntervalMinForFirstLaunch() {
    // Both sides are whole minutes before the subtraction, so this counts minute boundaries
    // passed, not full sixty-second spans. With 100 stored, a clock at 6060 seconds gives 1.
    return nowSeconds() / kSecondsPerMinute - VorlundFile::getInstance()->getFirstLaunchMin();
}

int VorlundTool::getIntervalDayForFirstLaunch() {
    // Counts from 1: 0 to 1439 minutes are day 1, and 1440 begins day 2.
    return getIntervalMinForFirstLaunch() / kMinutesPerDay + 1;
}

int VorlundTool::getIntervalDayForFirstLaunchUTC() {
    // Counts from 0 and steps up where the clock passes a multiple of 86400, however short the
    // time between: a first launch at 86399 and a clock at 86400 give 1.
    return nowSeconds() / kSecondsPerDay - VorlundFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay;
}

// Experiment groups.

int VorlundTool::getABTestForFirstLaunchRandom(const std::string& key, int min, int max) {
    // After the first launch the stored group comes back, and min and max have no effect. During
    // it, each call draws again and overwrites the stored group.
    if (!VorlundFile::getInstance()->isFirstLaunchGame()) return VorlundPlatform::getInstance()->getIntForKey(key, 0);
    const int group = randomInt(min, max);
    VorlundPlatform::getInstance()->setIntForKey(key, group);
    return group;
}

int VorlundTool::getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count) {
    if (!VorlundFile::getInstance()->isFirstLaunchGame()) return VorlundPlatform::getInstance()->getIntForKey(key, 0);
    // With no values to choose from, the group is 0 and nothing is stored for the key.
    if (values == nullptr || count <= 0) return 0;
    const int group = values[randomInt(0, count - 1)];
    VorlundPlatform::getInstance()->setIntForKey(key, group);
    return group;
}

// Timers.

void VorlundTool::setStartTime(const std::string& name) {
    _startTimes[name] = nowSeconds();
}
void VorlundTool::resetStartTime(const std::string& name) {
    _startTimes[name] = 0;
}

int VorlundTool::getIntervalTimeForStart(const std::string& name) {
    const int32_t start = _startTimes[name];
    // A start of 0, as resetStartTime leaves it, means that the timer is not running.
    return start == 0 ? 0 : nowSeconds() - start;
}

void VorlundTool::setStartTimeMsec(const std::string& name) {
    // Shares _startTimes with the timers in seconds, so a name must keep to one kind; mixed, one
    // clock would be subtracted from the other.
    _startTimes[name] = processMillis();
}

int VorlundTool::getIntervalTimeMsecForStart(const std::string& name) {
    const int32_t start = _startTimes[name];
    return start == 0 ? 0 : processMillis() - start;
}

// File names.

bool VorlundTool::isPath(const std::string& text) {
    return text.find_first_of("/\\") != std::string::npos;
}

std::string VorlundTool::getFileNameForPath(const std::string& text) {
    const size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string VorlundTool::getFileNameNoSuffix(const std::string& text) {
    // Looks for the last dot in the whole text, so it needs a bare file name: "a.tar.gz" gives
    // "a.tar", but "v1.2/readme" gives "v1".
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

std::string VorlundTool::getSuffix(const std::string& text) {
    const size_t dot = text.rfind('.');
    // A text without a dot comes back whole, so "readme" gives "readme" and not an empty suffix.
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

std::vector<std::string> VorlundTool::getFilePathVector(const std::string& directory) {
    std::vector<std::string> names;
    DIR* folder = opendir(directory.c_str());
    if (folder == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", directory.c_str());
        return names;
    }
    while (const dirent* entry = readdir(folder)) {
        // Collects bare names without the directory, in the order readdir gives them, which is not
        // sorted. Entries not reported as regular files, such as folders and links, are left out.
        if (entry->d_type == DT_REG) names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return names;
}

// Scene helpers.

void VorlundTool::swallowTouches(engine::Node* node) {
    if (node == nullptr) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with the swallow flag set it goes no further to
    // listeners behind the node.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void VorlundTool::openVorlundSiteUrl() {
    const std::string& site = BuildSettings::current().get(kSiteSetting);
    if (site.empty()) {
        AdLog("no site address is set");
        return;
    }
    engine::Application::instance().openURL(site);
}

void VorlundTool::smartScaleHeightNoContentSize(engine::Node* node) {
    if (node == nullptr) return;
    const float share = engine::Director::getInstance()->getVisibleSize().height / kDesignHeight;
    // Subtracts the missing share instead of multiplying by it: a visible height of 852 gives a
    // share of 0.75, and a scale of 2 becomes 1.75. Each further call lowers the scale again, so
    // call it once per node; at the design height or above nothing changes.
    if (share < 1) node->setScale(node->getScale() + share - 1);
}
