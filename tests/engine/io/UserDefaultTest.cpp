// The settings store: exact values under any key, writes that survive a kill, damaged files set aside and an
// unwritable data folder reported.
#include "engine/io/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/io/FileUtils.h"
#include "support/TestEnvironment.h"

namespace {

using engine::FileUtils;
using engine::UserDefault;

// Runs the settings store against its real database file in the test data folder. Each test begins
// with no database, writes through the single store instance, and usually destroys that instance
// so that the next call has to read everything back from disk. The store finds its folder through
// FileUtils, so the tests can also damage the file or move the folder before the store is opened
// again.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SQLite keeps its write-ahead log and shared index beside the database under these
        // suffixes. They go together with it, so that no leftover log meets a new database.
        for (const char* suffix : {"", "-wal", "-shm"})
            FileUtils::getInstance()->removeFile(databasePath() + suffix);
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }
    // Only closes the store; the next call to store() opens it again from the file.
    static void reopen() { UserDefault::destroyInstance(); }
    static std::string databasePath() { return tembril::test::dataDir() + UserDefault::kFileName; }
};

template <class T>
bool sameBits(T a, T b) {
    // Compares bytes because == holds 0.0 and -0.0 to be equal and would miss a lost sign.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(UserDefaultTest, FloatsAndDoublesComeBackBitForBit) {
    // Covers rounding, the sign of zero, the smallest subnormal, both ends of the range and the
    // infinities. 16777217 is 2^24 + 1, which a float cannot hold, so the array already contains
    // 16777216, and that is what must come back.
    const float floats[] = {0.1f,
                            1.0f / 3,
                            -0.0f,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            FLT_MAX,
                            16777217.0f,
                            1e-7f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const double doubles[] = {0.1, 1.0 / 3, -0.0, DBL_MIN, DBL_TRUE_MIN, DBL_MAX, 9007199254740993.0, 2.5e-300};
    for (size_t i = 0; i < std::size(floats); ++i)
        store()->setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        store()->setDoubleForKey("d" + std::to_string(i), doubles[i]);
    store()->setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
    reopen();
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The fallback 42 is not among the values, so a lost entry cannot pass for a stored one.
        EXPECT_TRUE(sameBits(store()->getFloatForKey("f" + std::to_string(i), 42), floats[i])) << floats[i];
    }
    for (size_t i = 0; i < std::size(doubles); ++i) {
        EXPECT_TRUE(sameBits(store()->getDoubleForKey("d" + std::to_string(i), 42), doubles[i])) << doubles[i];
    }
    EXPECT_TRUE(std::isnan(store()->getFloatForKey("nan", 0)));
}

TEST_F(UserDefaultTest, EveryTypeAndKeyComesBackAfterReopening) {
    // Characters of two to four UTF-8 bytes, and quotes with SQL text that would break a statement
    // built by pasting the key in.
    const std::string keys[] = {"plain", "ключ", "鍵🎲", "it's \"quoted\"; DROP TABLE entries; --", ""};
    int n = 0;
    for (const auto& key : keys)
        store()->setIntegerForKey(key, ++n);
    store()->setBoolForKey("on", true);
    store()->setBoolForKey("off", false);
    // The magnitude is 2^53 + 1, which a double would round to 9007199254740992, so this passes
    // only if the value stays an integer throughout.
    store()->setInt64ForKey("big", -9007199254740993LL);
    store()->setStringForKey("text", "línea\nzwei");
    // Zero bytes catch handling as C text, and 255 is never valid in UTF-8.
    const engine::Bytes raw = {0, 255, 0, 10, 'x'};
    store()->setDataForKey("raw", raw);
    store()->setStringForKey("gone", "soon");
    store()->deleteValueForKey("gone");
    reopen();

    // Counting starts again so that each key expects its own number; two keys stored as one would
    // both give the later number.
    n = 0;
    for (const auto& key : keys)
        EXPECT_EQ(store()->getIntegerForKey(key, -1), ++n) << key;
    EXPECT_TRUE(store()->getBoolForKey("on", false));
    EXPECT_FALSE(store()->getBoolForKey("off", true));
    EXPECT_EQ(store()->getInt64ForKey("big"), -9007199254740993LL);
    EXPECT_EQ(store()->getStringForKey("text"), "línea\nzwei");
    EXPECT_EQ(store()->getDataForKey("raw"), raw);
    EXPECT_FALSE(store()->hasKey("gone"));
    EXPECT_EQ(store()->getStringForKey("gone", "default"), "default");
    EXPECT_EQ(store()->getIntegerForKey("absent", -1), -1);
    EXPECT_EQ(store()->getDoubleForKey("absent", 2.5), 2.5);
    // Values read through another type's getter.
    EXPECT_EQ(store()->getIntegerForKey("on"), 1);
    EXPECT_EQ(store()->getStringForKey("big"), "-9007199254740993");
    // Text that is not a number gives the caller's fallback, not 0.
    EXPECT_EQ(store()->getIntegerForKey("text", 7), 7);
}

TEST_F(UserDefaultTest, AWriteWithoutFlushSurvivesKill) {
    // The store has not been opened in this test yet, so the child opens its own and no open
    // database is carried across the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault::getInstance()->setStringForKey("level", "17");
        UserDefault::getInstance()->setFloatForKey("volume", 0.3f);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the signal did not end the child. It keeps the child from running on
        // into the parent's checks, and WIFSIGNALED then fails in the parent.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(store()->getStringForKey("level"), "17");
    EXPECT_EQ(store()->getFloatForKey("volume"), 0.3f);
    // A database left behind by a killed process must open as a sound one, not be set aside as
    // damaged.
    EXPECT_TRUE(store()->getSetAsidePath().empty());
}

TEST_F(UserDefaultTest, ADamagedDatabaseIsSetAsideAndTheStoreStartsEmpty) {
    // One file that is not a database at all, one cut short in the middle of its pages.
    store()->setStringForKey("warm-up", "x");
    // 2000 values of 100 bytes make at least 200,000 bytes, so half the file still has many pages
    // and a proper beginning.
    for (int i = 0; i < 2000; ++i)
        store()->setStringForKey("k" + std::to_string(i), std::string(100, 'v'));
    reopen();
    std::string truncated = FileUtils::getInstance()->getStringFromFile(databasePath());
    ASSERT_GT(truncated.size(), 8192u);
    truncated.resize(truncated.size() / 2);
    const std::string garbage = "this is not a database, only words written over it";

    for (const std::string& damaged : {garbage, truncated}) {
        // The store is closed before its file is overwritten, so the damage is met on opening.
        reopen();
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(damaged, databasePath()));
        EXPECT_TRUE(store()->isPersistent()) << store()->getOpenError();
        const std::string aside = store()->getSetAsidePath();
        ASSERT_FALSE(aside.empty());
        // In the second round the path must lead to the truncated file, not to the garbage kept in
        // the first.
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(aside), damaged);
        EXPECT_FALSE(store()->hasKey("k1"));
        store()->setIntegerForKey("fresh", 1);
        reopen();
        EXPECT_EQ(store()->getIntegerForKey("fresh"), 1);
        // The path speaks of the latest opening only: the new file is sound, so it is empty again.
        EXPECT_TRUE(store()->getSetAsidePath().empty());
    }
}

TEST_F(UserDefaultTest, AnUnwritableDataFolderIsReportedAndTheStoreStillAnswers) {
    // A data folder below a plain file cannot be made, not even by the super-user.
    const std::string blocker = tembril::test::dataDir() + "blocker";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("", blocker));
    // Must come before the first store() call of the test, since that call opens the database in
    // whatever folder is set then.
    FileUtils::getInstance()->setWritablePath(blocker + "/data");
    EXPECT_FALSE(store()->isPersistent());
    EXPECT_NE(store()->getOpenError().find(blocker + "/data"), std::string::npos) << store()->getOpenError();
    // Values are still kept for as long as the instance lives, even though nothing reaches the
    // disk.
    store()->setIntegerForKey("kept", 5);
    EXPECT_EQ(store()->getIntegerForKey("kept"), 5);
}

}  // namespace
