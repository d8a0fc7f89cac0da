// The toolbox: its generator, timers, spans since the first launch, file names and zip packages, hostile ones
// among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/ZipWriter.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;
using tembril::test::ZipWriter;

// The tests share this toolbox, and its generator and timers keep their state between calls. A
// test that expects exact draws therefore seeds first, and one that expects exact times sets the
// clock first.
VorlundTool& tool() {
    return *VorlundTool::getInstance();
}

TEST(VorlundTool, GeneratorIsTheMinimalStandardOne) {
    tool().seedRandomEx(1);
    // Each draw multiplies the state by 48271 modulo 2147483647, and this range returns the state
    // unchanged. From seed 1 the first draw is 48271; the second is 48271 * 48271 = 2330089441,
    // less 2147483647, which is 182605794.
    EXPECT_EQ(tool().randomIntEx(0, 2147483646), 48271);
    EXPECT_EQ(tool().randomIntEx(0, 2147483646), 182605794);
    tool().seedRandomEx(2147483647);  // reduces to 0, which the generator cannot hold
    // The same draw as after seed 1: a seed that reduces to 0 is replaced by 1, since a state of 0
    // would multiply to 0 for ever.
    EXPECT_EQ(tool().randomIntEx(0, 2147483646), 48271);

    tool().seedRandomEx(99);
    const std::string first = tool().randomString(40);
    tool().seedRandomEx(99);
    EXPECT_EQ(tool().randomString(40), first);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(first.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    for (int i = 0; i < 200; ++i) {
        const int value = tool().randomInt(-3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
    }
}

TEST(VorlundTool, StartTimersCountFromTheirStart) {
    engine::Clock::instance().setFixed(1'700'000'000);
    // A timer that was never started reads 0, not the seconds since the epoch.
    EXPECT_EQ(tool().getIntervalTimeForStart("never"), 0);
    tool().setStartTime("LevelTotalTime");
    engine::Clock::instance().advance(42);
    EXPECT_EQ(tool().getIntervalTimeForStart("LevelTotalTime"), 42);
    // A reset starts the timer again from the current time, so the 42 seconds are gone although
    // the clock has not moved.
    tool().resetStartTime("LevelTotalTime");
    EXPECT_EQ(tool().getIntervalTimeForStart("LevelTotalTime"), 0);
}

TEST(VorlundTool, FileNamesTable) {
    struct Case {
        const char* text;
        bool isPath;
        const char* fileName;
        const char* noSuffix;
        const char* suffix;
    };
    // Only the last dot separates a suffix, and a backslash divides folders as a slash does.
    // Without a dot the suffix is the whole text, as for "name" and "folder/", so a caller cannot
    // take a non-empty suffix as proof of an extension. The name without suffix keeps its folder:
    // "pack/icon.png" gives "pack/icon".
    const Case cases[] = {
        {"pack/icon.png", true, "icon.png", "pack/icon", "png"},
        {"name", false, "name", "name", "name"},
        {"a.b.c", false, "a.b.c", "a.b", "c"},
        {"folder/", true, "", "folder/", "folder/"},
        {"win\\file.txt", true, "file.txt", "win\\file", "txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VorlundTool::isPath(c.text), c.isPath) << c.text;
        EXPECT_EQ(VorlundTool::getFileNameForPath(c.text), c.fileName) << c.text;
        EXPECT_EQ(VorlundTool::getFileNameNoSuffix(c.text), c.noSuffix) << c.text;
        EXPECT_EQ(VorlundTool::getSuffix(c.text), c.suffix) << c.text;
    }
}

TEST(VorlundTool, DirectoryListingHoldsRegularFilesOnly) {
    fs::create_directories(dataDir() + "list/sub");
    std::ofstream(dataDir() + "list/one.txt") << "1";
    // The names come back without their folder, and "sub" is left out.
    EXPECT_EQ(VorlundTool::getFilePathVector(dataDir() + "list"), std::vector<std::string>{"one.txt"});
    // A missing folder gives an empty list, the same answer as a folder without files.
    EXPECT_TRUE(VorlundTool::getFilePathVector(dataDir() + "missing").empty());
}

using VorlundToolStoreTest = SdkJavaTest;

TEST_F(VorlundToolStoreTest, LaunchDaysCountFromTheFirstLaunch) {
    constexpr int kDay = 86400;
    // A minute before a UTC midnight.
    engine::Clock::instance().setFixed(20000.0 * kDay - 60);
    // The plain count numbers 24-hour stretches since the first launch, starting at 1. The UTC
    // count numbers the midnights passed, starting at 0.
    EXPECT_EQ(tool().getIntervalDayForFirstLaunch(), 1);
    EXPECT_EQ(tool().getIntervalDayForFirstLaunchUTC(), 0);
    // The clock goes from 23:59 to 00:01 UTC: a midnight has passed, but only 120 seconds of the
    // first stretch.
    engine::Clock::instance().advance(120);
    EXPECT_EQ(tool().getIntervalDayForFirstLaunch(), 1);
    EXPECT_EQ(tool().getIntervalDayForFirstLaunchUTC(), 1);
    EXPECT_EQ(tool().getIntervalSecForFirstLaunch(), 120);
    // This brings the total to 120 + 86400 - 121 = 86399 seconds, the last second of the first
    // stretch. The 60 seconds after it lead to 86459, inside the second.
    engine::Clock::instance().advance(kDay - 120 - 1);
    EXPECT_EQ(tool().getIntervalDayForFirstLaunch(), 1);
    engine::Clock::instance().advance(60);
    EXPECT_EQ(tool().getIntervalDayForFirstLaunch(), 2);
}

TEST_F(VorlundToolStoreTest, ExperimentGroupIsDrawnAtTheFirstLaunchAndKept) {
    // The groups are drawn at the first launch, so the draws below mean something only while the
    // store still reports one.
    ASSERT_TRUE(VorlundFile::getInstance()->isFirstLaunchGame());
    const int group = tool().getABTestForFirstLaunchRandom("abKey", 1, 3);
    EXPECT_GE(group, 1);
    EXPECT_LE(group, 3);
    // The group is kept as decimal text under the test's own key.
    EXPECT_EQ(javaStored("abKey"), std::to_string(group));
    const int values[] = {10, 20};
    const int abc = tool().getABCTestForFirstLaunchRandom("abcKey", values, 2);
    // The answer is one of the values passed in, not its index.
    EXPECT_TRUE(abc == 10 || abc == 20);
}

// Zip packages, written by Python's own zip module. argv: the zip's path, then name=text pairs; a name ending
// in "/" is a folder; "!" before a name stores it with its first content byte damaged after writing.
constexpr const char* kMakeZip = R"PY(
import sys, zipfile
path, entries = sys.argv[1], sys.argv[2:]
damaged = []
with zipfile.ZipFile(path, 'w', zipfile.ZIP_STORED) as archive:
    for entry in entries:
        name, _, text = entry.partition('=')
        if name.startswith('!'):
            name = name[1:]
            damaged.append(text.encode())
        archive.writestr(zipfile.ZipInfo(name), text)
data = bytearray(open(path, 'rb').read())
for text in damaged:
    at = data.index(text)
    data[at] ^= 0x20
open(path, 'wb').write(bytes(data))
)PY";

class VorlundToolZipTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }

    std::string makeZip(const std::vector<std::string>& entries) {
        std::vector<std::string> arguments{zip};
        arguments.insert(arguments.end(), entries.begin(), entries.end());
        EXPECT_EQ(runPython(kMakeZip, arguments), 0);
        return zip;
    }
    std::string read(const std::string& path) {
        // A file that does not exist reads as an empty text, so comparing with expected contents
        // also fails when the file is missing.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Two levels below the data folder, so an entry that climbs one step up would land in
    // "packages/", where a test can look for it. zip is built from folder and has to stay declared
    // after it, because members are initialised in the order of their declaration.
    const std::string folder = dataDir() + "packages/inner/";
    const std::string zip = folder + "pack.zip";
};

TEST_F(VorlundToolZipTest, ExtractsNextToTheZipAndDeletesIt) {
    makeZip({"res/=", "res/icon.txt=icon", "top.txt=top"});
    EXPECT_TRUE(tool().unCompress(zip, ""));
    EXPECT_EQ(read(folder + "res/icon.txt"), "icon");
    EXPECT_EQ(read(folder + "top.txt"), "top");
    EXPECT_FALSE(fs::exists(zip));
}

TEST_F(VorlundToolZipTest, NoEntryWritesOutsideTheFolder) {
    // A harmless entry comes first in each package, so one bad name has to fail the whole package
    // even when it is not the first entry. "res/../../escaped.txt" goes down one step and up two,
    // which ends in the same place as "../escaped.txt".
    for (const std::string name : {"../escaped.txt", "res/../../escaped.txt", "..", "/absolute.txt"}) {
        makeZip({"first.txt=first", name + "=evil"});
        EXPECT_FALSE(tool().unCompress(zip, "")) << name;
        EXPECT_TRUE(fs::exists(zip)) << name;
    }
    EXPECT_FALSE(fs::exists(dataDir() + "packages/escaped.txt"));
    EXPECT_FALSE(fs::exists(dataDir() + "escaped.txt"));
    EXPECT_FALSE(fs::exists(folder + "absolute.txt"));
    // A name that only contains two dots is no parent step.
    makeZip({"a..b.txt=dots"});
    // Parent steps are judged by whole path parts; a plain search for ".." in the name would
    // refuse this package.
    EXPECT_TRUE(tool().unCompress(zip, ""));
    EXPECT_EQ(read(folder + "a..b.txt"), "dots");
}

TEST_F(VorlundToolZipTest, DamagedEntryFailsAndTheZipStays) {
    // The "!" turns the first stored byte from "d" into "D" after the archive is written, so the
    // contents no longer match the entry's checksum. The archive itself still opens, which is why
    // the zip stays here, unlike one that cannot be opened.
    makeZip({"good.txt=good", "!bad.txt=damaged content"});
    EXPECT_FALSE(tool().unCompress(zip, ""));
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_FALSE(fs::exists(folder + "bad.txt"));
}

TEST_F(VorlundToolZipTest, UnwritableEntryFailsAndTheZipStays) {
    // The folder "res" exists, so the file "res" cannot be written.
    makeZip({"res/=", "res=text"});
    EXPECT_FALSE(tool().unCompress(zip, ""));
    EXPECT_TRUE(fs::exists(zip));
    // A missing file and an empty path are answered with false, without an exception.
    EXPECT_FALSE(tool().unCompress(folder + "missing.zip", ""));
    EXPECT_FALSE(tool().unCompress("", ""));
}

// A file that does not open as a zip can never unpack: it is deleted, and the next download brings it afresh.
TEST_F(VorlundToolZipTest, AnArchiveThatDoesNotOpenIsDeleted) {
    ZipWriter writer;
    writer.add("res/icon.txt", "icon");
    const std::string whole = writer.finishText();
    // Plain junk, a zip cut in half and an empty file. A zip keeps its directory at the end, so
    // the first half has lost it. The inner block closes the stream, which puts the bytes on disk
    // before unCompress reads them.
    for (const std::string& bytes : {std::string(4096, 'z'), whole.substr(0, whole.size() / 2), std::string()}) {
        { std::ofstream(zip, std::ios::binary) << bytes; }
        EXPECT_FALSE(tool().unCompress(zip, "")) << bytes.size();
        EXPECT_FALSE(fs::exists(zip)) << bytes.size();
        EXPECT_FALSE(fs::exists(folder + "res")) << bytes.size();
    }
}

TEST_F(VorlundToolZipTest, PackageAlreadyInTheWritableFolderIsExtractedFromThere) {
    // loadZIP is given a bare name below and looks in the writable folder, so that folder has to
    // be the one makeZip writes to.
    engine::FileUtils::getInstance()->setWritablePath(folder);
    makeZip({"from-writable.txt=here"});
    EXPECT_TRUE(tool().loadZIP("pack.zip", ""));
    EXPECT_EQ(read(folder + "from-writable.txt"), "here");
    EXPECT_FALSE(fs::exists(zip));
}

/// Every file below a folder, as paths relative to it, with its size.
std::map<std::string, uintmax_t> filesBelow(const std::string& folder) {
    std::map<std::string, uintmax_t> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so an empty folder does not count as something written. The size
        // shows a file that was cut short or partly replaced.
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = entry.file_size();
    }
    return found;
}

// Packages whose sizes are hostile: each is refused and deleted, the entry it fails on leaves no part of itself
// and the file it would have replaced keeps its contents; the limits' own refusals write nothing at all.
TEST_F(VorlundToolZipTest, HostilePackagesAreRefusedAndDeletedAndWhatWasStoredStays) {
    using Entry = ZipWriter::Entry;
    // Two halves, the extra "!" and the five bytes of first.txt pass the limit together, while
    // each entry alone stays below it. Only a check of the sum can refuse that package.
    const std::string half(VorlundTool::kMaxPackageBytes / 2, '\0');
    std::vector<Entry> tooMany{{"first.txt", "first"}};
    // first.txt is already in the list, so these make the package exactly one entry too long.
    for (size_t i = 0; i < VorlundTool::kMaxPackageEntries; ++i)
        tooMany.push_back({"n" + std::to_string(i)});
    // The first three packages aim at res/kept.txt, which exists, to show that a failed entry does
    // not replace it. The last two begin with a harmless first.txt, which must not appear either:
    // the limits are checked before anything is written.
    const struct {
        const char* what;
        std::vector<Entry> entries;
    } cases[] = {
        {"declares 1 TiB", {{"res/kept.txt", "tiny", "", false, uint64_t{1} << 40}}},
        {"declares far more than it holds", {{"res/kept.txt", "tiny", "", true, 1 << 20}}},
        {"holds far more than it declares", {{"res/kept.txt", std::string(8 << 20, 'x'), "", true, 100}}},
        {"too many entries", tooMany},
        {"too large in all", {{"first.txt", "first"}, {"a.bin", half, "", true}, {"b.bin", half + "!", "", true}}},
    };
    for (const auto& c : cases) {
        // Each case starts from a folder holding just kept.txt, so nothing left by the case before
        // can hide or cause a difference.
        fs::remove_all(folder);
        fs::create_directories(folder + "res");
        std::ofstream(folder + "res/kept.txt") << "before";
        ZipWriter writer;
        for (const Entry& entry : c.entries)
            writer.add(entry);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(writer.finish(), zip));

        EXPECT_FALSE(tool().unCompress(zip, "")) << c.what;
        EXPECT_FALSE(fs::exists(zip)) << c.what;
        // The whole map is compared, so a leftover part, first.txt or the zip itself would each
        // fail it. 6 is the length of "before".
        EXPECT_EQ(filesBelow(folder), (std::map<std::string, uintmax_t>{{"res/kept.txt", 6}})) << c.what;
        EXPECT_EQ(read(folder + "res/kept.txt"), "before") << c.what;
    }
}

// The largest package the limits let through unpacks whole.
TEST_F(VorlundToolZipTest, APackageAtBothLimitsUnpacks) {
    ZipWriter writer;
    // One place is left for big.bin, which brings the package to exactly kMaxPackageEntries.
    const size_t small = VorlundTool::kMaxPackageEntries - 1;
    for (size_t i = 0; i < small; ++i)
        writer.add("n" + std::to_string(i), "1");
    // The small files hold one byte each, so taking their number off the limit makes the contents
    // add up to exactly kMaxPackageBytes. One byte more would be refused.
    writer.add({"big.bin", std::string(VorlundTool::kMaxPackageBytes - small, 'z'), "", true});
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(writer.finish(), zip));
    EXPECT_TRUE(tool().unCompress(zip, ""));
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_EQ(fs::file_size(folder + "big.bin"), VorlundTool::kMaxPackageBytes - small);
    // The small files run from n0 to n(kMaxPackageEntries - 2), so this written-out name exists
    // only while the limit is at least 4096. Lowering the limit means changing the name too.
    EXPECT_EQ(read(folder + "n4094"), "1");
}

}  // namespace
}  // namespace tembril::test
