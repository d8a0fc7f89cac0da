/// The SDK's toolbox: its two debug log channels and their switch, random numbers and texts, spans since the
/// first launch, named start timers, file-name helpers, the extraction of zip packages, a touch blocker, the
/// maker's site link and the current language code. Its four virtual operations are the payload packing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class VorlundTool {
public:
    static VorlundTool* getInstance();
    virtual ~VorlundTool() = default;

    // Payload packing, in this slot order.
    /// The inverse of `encrypt`; empty when the text is not in scrambled form.
    virtual std::string decrypt(const std::string& text);
    /// The scrambled form: gzip, Base64, neighbour swap, noise characters, URL-safe.
    virtual std::string encrypt(const std::string& text);
    /// The inverse of `compress`; empty when the text does not unpack.
    virtual std::string decompress(const std::string& text);
    /// The plain packed form: zlib, Base64, URL-safe.
    virtual std::string compress(const std::string& text);

    // Debug lines, written only while the log switch is on. A line of more than 300 bytes (a payload or an
    // answer) is written as its first 300 bytes and its whole length.
    static void SetLogMode(bool on);
    static bool IsLogMode();
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void AdLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static std::string getCurrentLanguageCode();

    // Random numbers: `randomInt` and `randomFloat` draw from the C library generator, `randomIntEx` and
    // `randomString` from the toolbox's own.
    int randomInt(int min, int max);
    int randomIntEx(int min, int max);
    float randomFloat(float a, float b);
    std::string randomString(int length);
    /// Sets the toolbox generator's state (1 .. 2^31 - 2; anything else is reduced into that range).
    void seedRandomEx(uint64_t seed);

    // Time, in Unix seconds.
    int getCurTimeSec();
    int getIntervalSecForFirstLaunch();
    int getIntervalMinForFirstLaunch();
    int getIntervalDayForFirstLaunch();
    int getIntervalDayForFirstLaunchUTC();

    // Experiment groups drawn once, at the first launch, and kept in the Java store.
    int getABTestForFirstLaunchRandom(const std::string& key, int min, int max);
    int getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count);

    // Named start timers; seconds and millisecond timers share one map.
    void setStartTime(const std::string& name);
    void resetStartTime(const std::string& name);
    int getIntervalTimeForStart(const std::string& name);
    void setStartTimeMsec(const std::string& name);
    int getIntervalTimeMsecForStart(const std::string& name);

    // File names.
    static bool isPath(const std::string& text);
    static std::string getFileNameForPath(const std::string& text);
    static std::string getFileNameNoSuffix(const std::string& text);
    static std::string getSuffix(const std::string& text);
    static std::vector<std::string> getFilePathVector(const std::string& directory);

    /// A package with more entries than this is refused.
    static constexpr size_t kMaxPackageEntries = 4096;
    /// A package whose entries declare more bytes than this in all is refused (64 MiB).
    static constexpr uint64_t kMaxPackageBytes = uint64_t{64} << 20;

    /// Copies a packaged zip into the writable folder when it is not there yet, then extracts it.
    bool loadZIP(const std::string& zipName, const std::string& password);
    /// Extracts every entry next to the zip, streaming each to its file, and deletes the zip. A package past the
    /// limits above, with an entry whose bytes disagree with its declared size, or that does not open as a zip,
    /// is refused and deleted; on any other failure the zip stays. Entries already written stay either way; the entry
    /// that failed leaves nothing, and the file it would have replaced keeps its contents.
    bool unCompress(const std::string& zipPath, const std::string& password);

    /// While the node is in the scene, no touch reaches the nodes under it.
    static void swallowTouches(engine::Node* node);
    static void openVorlundSiteUrl();
    static void smartScaleHeightNoContentSize(engine::Node* node);

    /// The build setting that holds the maker's site address.
    static constexpr const char* kSiteSetting = "link.site";

protected:
    VorlundTool();

private:
    std::map<std::string, int32_t> _startTimes;
};
