// File utilities: search paths and their cache, the writable path, safe writes, folder removal and the
// hooks through which the packed-asset map redirects names and transforms bytes.
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/TestEnvironment.h"

namespace {

using engine::FileUtils;

// Checks the file layer against a real folder tree under the test data folder. Each test starts
// from an emptied root holding a bundle folder, writes its files with put, and asks about them
// through the single FileUtils instance. Search paths, redirect hooks and the writable path live
// in that instance, so it is destroyed after each test and the next call to files() starts a new
// one. Bare names go through the search paths, while names beginning with root are full paths.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tembril::test::dataDir() + "files/";
        // Leftovers of an earlier test or run would show up in lookups and in the exact listings,
        // so the tree goes first. The result is ignored because the folder may not exist yet.
        files()->removeDirectory(root);
        files()->createDirectory(root);
        files()->setBundleRoot(root + "bundle/");
        files()->createDirectory(root + "bundle/");
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    static FileUtils* files() { return FileUtils::getInstance(); }
    // Makes the parent folder first: for "a/sound.txt" the cut at the last slash leaves root +
    // "a". A failed ASSERT_TRUE returns only from this helper, so the calling test carries on.
    void put(const std::string& relative, const std::string& text) {
        const std::string path = root + relative;
        files()->createDirectory(path.substr(0, path.find_last_of('/')));
        ASSERT_TRUE(files()->writeStringToFile(text, path));
    }

    std::string root;
};

TEST_F(FileUtilsTest, SearchPathChangesMoveCachedLookupsAndMissesAreNotCached) {
    put("a/sound.txt", "from a");
    put("b/sound.txt", "from b");
    files()->setSearchPaths({root + "a/"});
    EXPECT_EQ(files()->fullPathForFilename("sound.txt"), root + "a/sound.txt");

    // The name was just found in a/, so an answer from b/ shows that new search paths drop the
    // remembered one. The folder is given without its final slash, and the result has one all the
    // same.
    files()->setSearchPaths({root + "b"});
    EXPECT_EQ(files()->fullPathForFilename("sound.txt"), root + "b/sound.txt");
    // Both folders hold the name, so reading "from a" proves that true puts the new path in front.
    files()->addSearchPath(root + "a", true);
    EXPECT_EQ(files()->getStringFromFile("sound.txt"), "from a");

    // The lookup before the file exists is the point: if the empty answer were remembered, the
    // read after put would find nothing.
    EXPECT_EQ(files()->fullPathForFilename("later.txt"), "");
    put("b/later.txt", "arrived");
    EXPECT_EQ(files()->getStringFromFile("later.txt"), "arrived");

    // A file found once and removed since is looked for again, not served from the cache.
    ASSERT_TRUE(files()->removeFile(root + "a/sound.txt"));
    EXPECT_EQ(files()->fullPathForFilename("sound.txt"), root + "b/sound.txt");
}

TEST_F(FileUtilsTest, RelativeSearchPathsLieUnderTheBundleRootWhichIsSearchedLast) {
    put("bundle/res/icon.png", "icon");
    put("bundle/top.txt", "top");
    put("bundle/res/sub/deep.txt", "deep");
    files()->setSearchPaths({"res"});
    // One path was set and two come back: "res" is placed under the bundle root, and the bundle
    // root itself is added at the end.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{root + "bundle/res/", root + "bundle/"}));
    EXPECT_EQ(files()->fullPathForFilename("icon.png"), root + "bundle/res/icon.png");
    EXPECT_EQ(files()->fullPathForFilename("top.txt"), root + "bundle/top.txt");
    EXPECT_EQ(files()->fullPathForFilename("sub/deep.txt"), root + "bundle/res/sub/deep.txt");
    EXPECT_TRUE(files()->isDirectoryExist("sub"));
    EXPECT_FALSE(files()->isFileExist("sub"));
    EXPECT_EQ(files()->getFileSize("sub/deep.txt"), 4);
    // The -1 keeps a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(files()->getFileSize("nothing.txt"), -1);
}

TEST_F(FileUtilsTest, WritablePathComesFromTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Each row takes away the variable that won the row before, which fixes the order of
    // preference. The first folder is used as it stands, while the other two get a tembril/ folder
    // of their own.
    const Case cases[] = {
        {"/srv/game-data", "/xdg", "/home/u", "/srv/game-data/"},
        {nullptr, "/xdg/", "/home/u", "/xdg/tembril/"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/tembril/"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    // The process's own values come back afterwards, so that nothing else writes to the made-up places.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"TEMBRIL_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const auto& c : cases) {
        set("TEMBRIL_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        FileUtils::destroyInstance();
        // An EXPECT and not an ASSERT: a mismatch must not leave the test before the saved
        // variables are put back.
        EXPECT_EQ(files()->getWritablePath(), c.expected);
    }
    files()->setWritablePath("/elsewhere");
    EXPECT_EQ(files()->getWritablePath(), "/elsewhere/");
    for (const auto& [name, value] : saved)
        set(name, value ? value->c_str() : nullptr);
    FileUtils::destroyInstance();
}

TEST_F(FileUtilsTest, WholeFileWritesReplaceTheFileAndReportFailure) {
    const std::string target = root + "save.json";
    ASSERT_TRUE(files()->writeStringToFile("first", target));
    // The length of 7 counts the zero byte in the middle; without it the string would end at
    // "sec". The shorter of the two checks to fail here would be one that treats content as C
    // text.
    ASSERT_TRUE(files()->writeStringToFile(std::string("sec\0ond", 7), target));
    EXPECT_EQ(files()->getStringFromFile(target), std::string("sec\0ond", 7));
    EXPECT_TRUE(files()->writeDataToFile({}, root + "empty.bin"));
    // Starts with one byte, so that being empty afterwards shows that reading replaced the old
    // content.
    engine::Bytes read{1};
    EXPECT_TRUE(files()->readFile(root + "empty.bin", read));
    EXPECT_TRUE(read.empty());

    // A folder that cannot exist (its parent is a file) and a target that is a folder both fail.
    EXPECT_FALSE(files()->writeStringToFile("x", target + "/inside.txt"));
    EXPECT_FALSE(files()->writeStringToFile("x", root));
    files()->createDirectory(root + "taken");
    EXPECT_FALSE(files()->writeStringToFile("x", root + "taken"));
    EXPECT_FALSE(files()->appendStringToFile("x", target + "/inside.txt"));

    // No temporary file is left behind, whatever happened.
    EXPECT_EQ(files()->listFiles(root),
              (std::vector<std::string>{root + "bundle/", root + "empty.bin", root + "save.json", root + "taken/"}));
}

TEST_F(FileUtilsTest, AppendRenameAndRemove) {
    const std::string log = root + "log.txt";
    ASSERT_TRUE(files()->appendStringToFile("one\n", log));
    ASSERT_TRUE(files()->appendStringToFile("two\n", log));
    EXPECT_EQ(files()->getStringFromFile(log), "one\ntwo\n");

    // This form takes a folder and two names inside it; the two-argument form below takes two full
    // paths.
    ASSERT_TRUE(files()->renameFile(root, "log.txt", "old.txt"));
    EXPECT_FALSE(files()->isFileExist(log));
    EXPECT_EQ(files()->getStringFromFile(root + "old.txt"), "one\ntwo\n");
    EXPECT_FALSE(files()->renameFile(root + "missing", root + "other"));

    EXPECT_TRUE(files()->removeFile(root + "old.txt"));
    EXPECT_FALSE(files()->removeFile(root + "old.txt"));
    EXPECT_FALSE(files()->removeFile(root + "bundle"));
    EXPECT_TRUE(files()->isDirectoryExist(root + "bundle"));
}

TEST_F(FileUtilsTest, RemovingAFolderFollowsNoLinksAndRunsNoShell) {
    put("keep/precious.txt", "keep me");
    // The name holds command substitutions and unpaired quotes, which a shell would act on. The
    // folder has to be removed under exactly this name.
    const std::string doomed = root + "pack $(touch pwned); `touch pwned2` 'x\"/";
    put("pack $(touch pwned); `touch pwned2` 'x\"/inner/file.txt", "bye");
    // One link leads to a folder and one, a level deeper, to a file. Following the first would
    // delete precious.txt along with the pack.
    ASSERT_EQ(::symlink((root + "keep").c_str(), (doomed + "link").c_str()), 0);
    ASSERT_EQ(::symlink((root + "keep/precious.txt").c_str(), (doomed + "inner/filelink").c_str()), 0);

    EXPECT_TRUE(files()->removeDirectory(doomed));
    EXPECT_FALSE(files()->isDirectoryExist(doomed));
    EXPECT_EQ(files()->getStringFromFile(root + "keep/precious.txt"), "keep me");
    for (const char* trace : {"pwned", "pwned2"}) {
        // A command run by a shell would have left its file in the working directory, hence the
        // bare relative name; the next check covers the root.
        EXPECT_NE(::access(trace, F_OK), 0) << trace;
        EXPECT_FALSE(files()->isFileExist(root + trace)) << trace;
    }

    // A link to a folder is removed itself.
    ASSERT_EQ(::symlink((root + "keep").c_str(), (root + "alias").c_str()), 0);
    EXPECT_TRUE(files()->removeDirectory(root + "alias"));
    EXPECT_TRUE(files()->isFileExist(root + "keep/precious.txt"));
    EXPECT_FALSE(files()->removeDirectory(root + "never-was"));
}

TEST_F(FileUtilsTest, ListingGivesFullPathsInNameOrder) {
    // Written in reverse, so the order of the listing cannot come from the order of creation.
    put("list/b.txt", "");
    put("list/a.txt", "");
    files()->createDirectory(root + "list/c/d");
    // Only c/ appears and not c/d/, so the listing stays at one level, and folders are marked by a
    // final slash.
    EXPECT_EQ(files()->listFiles(root + "list"),
              (std::vector<std::string>{root + "list/a.txt", root + "list/b.txt", root + "list/c/"}));
    EXPECT_TRUE(files()->listFiles(root + "none").empty());
}

TEST_F(FileUtilsTest, PathRedirectAndReadFilterStandBetweenNamesAndBytes) {
    put("bundle/logical.txt", "the plain logical file");
    put("bundle/store/x91.bin", "\x01\x02\x03");
    put("bundle/listed-but-missing.txt", "should not be found");
    // The hook edits both parts in place: bundle/ and logical.txt become bundle/store/ and
    // x91.bin.
    files()->setPathRedirect([](std::string& directory, std::string& file) {
        if (file == "logical.txt") {
            directory += "store/";
            file = "x91.bin";
        } else if (file == "listed-but-missing.txt") {
            // The new name does not exist while the asked one does, so the lookup must fail and
            // not fall back to the plain file.
            file = "gone.bin";
        }
    });
    files()->setReadFilter([](const std::string& fullPath, engine::Bytes& bytes) {
        // The filter is given the path after the redirect, which is why it can go by ".bin". The
        // size test comes first because size() - 4 would wrap around for shorter paths. Bytes 1, 2
        // and 3 become 97, 98 and 99, that is "abc".
        if (fullPath.size() < 4 || fullPath.compare(fullPath.size() - 4, 4, ".bin") != 0) return;
        for (auto& byte : bytes)
            byte = static_cast<uint8_t>(byte + 'a' - 1);
    });
    EXPECT_EQ(files()->fullPathForFilename("logical.txt"), root + "bundle/store/x91.bin");
    EXPECT_EQ(files()->getStringFromFile("logical.txt"), "abc");
    EXPECT_FALSE(files()->isFileExist("listed-but-missing.txt"));

    // The name was looked up under the redirect above, so clearing the hook must also do away with
    // the remembered store path.
    files()->setPathRedirect(nullptr);
    files()->setReadFilter(nullptr);
    EXPECT_EQ(files()->getStringFromFile("logical.txt"), "the plain logical file");
}

}  // namespace
