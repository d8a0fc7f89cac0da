// The temporary names that the launch's clean-up removes, told apart by the code that tells them: the part file
// of a transfer under way and the temporary file of a whole-file write are recognised, names that only look
// alike are not.
#include "engine/net/DownloadPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/net/Downloader.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace {

using engine::FileUtils;

/// The names of the files directly in a folder.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    // The name starts after the last slash. For a path without one, npos + 1 wraps to 0 and the
    // whole path is kept.
    for (const std::string& path : FileUtils::getInstance()->listFiles(folder))
        names.push_back(path.substr(path.rfind('/') + 1));
    return names;
}

TEST(DownloadPart, ThePartOfATransferUnderWayIsToldByItsName) {
    tembril::test::LoopbackServer server;
    // The answer is held until the server stops, so the transfer stays under way while its file is
    // looked at.
    server.http().Get("/held.zip", [&](const httplib::Request&, httplib::Response&) { server.holdUntilStopped(); });
    server.start();
    const std::string folder = tembril::test::dataDir() + "parts/";
    {
        engine::net::Downloader downloader;
        tembril::test::runInsideAFrame(
            [&] { downloader.createDownloadFileTask(server.url("/held.zip"), folder + "level.zip"); });
        tembril::test::runFramesUntil([&] { return !namesIn(folder).empty(); });
        const std::vector<std::string> names = namesIn(folder);
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix:
        // the part file keeps the target's name in front.
        EXPECT_EQ(names[0].rfind("level.zip", 0), 0u) << names[0];
        EXPECT_TRUE(engine::net::isDownloadPartName(names[0])) << names[0];
        EXPECT_FALSE(FileUtils::isWriteTemporaryName(names[0])) << names[0];
        // Stops the server inside the scope, so the held request ends before the downloader is
        // destroyed.
        server.stop();
    }
    engine::Director::destroyInstance();
}

TEST(DownloadPart, TheTemporaryOfAWholeFileWriteIsToldByItsName) {
    const std::string folder = tembril::test::dataDir() + "writes/";
    FileUtils::getInstance()->createDirectory(folder);
    std::vector<std::string> during;
    // The temporary name exists only while the write runs, so the folder is listed from inside the
    // callback. The callback then hands over the two bytes of {} and passes on the result of
    // write.
    ASSERT_TRUE(FileUtils::getInstance()->writeBlocksToFile(folder + "save.json", [&](const auto& write) {
        during = namesIn(folder);
        return write(reinterpret_cast<const uint8_t*>("{}"), 2);
    }));
    // One name means that the target itself is not there yet while its content is being written.
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(FileUtils::isWriteTemporaryName(during[0])) << during[0];
    EXPECT_FALSE(engine::net::isDownloadPartName(during[0])) << during[0];
}

TEST(DownloadPart, NamesThatOnlyLookAlikeAreNeither) {
    // Most rows are one step away from a real name: five or seven characters after the dash
    // instead of six, a character that does not belong, an underscore for the dash. The two forms
    // also differ in front: .part- needs a name before it, while .tmp- has to begin the name.
    for (const std::string name :
         {".part-abcdef", "a.zip.part-abcde", "a.zip.part-abcdefg", "a.zip.part-abc!ef", "a.zip.part_abcdef", "a.zip",
          "x.tmp-abcdef", ".tmp-abcde", ".tmp-abcdefg", ".tmp-abc/ef", "tmp-abcdef", ""}) {
        EXPECT_FALSE(engine::net::isDownloadPartName(name)) << name;
        EXPECT_FALSE(FileUtils::isWriteTemporaryName(name)) << name;
    }
}

}  // namespace
