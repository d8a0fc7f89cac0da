// JSON values saved to the settings store and to files (a failed write keeps the last good file), property-list
// dictionaries, localized strings and the language tables, and the checked formatting of texts from files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/TestEnvironment.h"
#include "util/CDataJsonSer.h"
#include "util/CDataPlistReader.h"
#include "util/CGString.h"
#include "util/PzJson.h"
#include "util/PzMultiLang.h"
#include "util/SafeFormat.h"

namespace {

using pz::Json;
using tembril::test::dataDir;

std::string readFile(const std::string& path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

// Creates the parent folder before writing. The path must contain a slash: without one, rfind
// finds nothing and the whole path would be taken as the folder.
void writeFile(const std::string& path, const std::string& text) {
    engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
    // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
    // carries on after a failed write.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
}

/// While alive, a write that makes any file bigger than a few bytes fails, as on a full disk (also for root).
class SmallFileLimit {
public:
    SmallFileLimit() {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write call returns an error instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit small = _saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit() { setrlimit(RLIMIT_FSIZE, &_saved); }

private:
    rlimit _saved{};
};

// The members are given with b first, while the saved texts below have a first, because the dump
// sorts them. That text is 26 bytes long, well over the 8 that SmallFileLimit allows.
const Json kValue = Json(Json::object{{"b", Json::array{1, 2.5, "x"}}, {"a", true}});

TEST(CDataJsonSer, SavesLoadsAndDeletesInTheSettingsStore) {
    // The last argument picks the place: false for the settings store, true for a file. A key that
    // was never saved loads as null.
    EXPECT_TRUE(CDataJsonSer::_loadData("record", false).is_null());
    EXPECT_TRUE(CDataJsonSer::_saveData("record", kValue, false));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("record"), "{\"a\":true,\"b\":[1,2.5,\"x\"]}");
    EXPECT_EQ(CDataJsonSer::_loadData("record", false), kValue);
    CDataJsonSer::_deleteData("record", false);
    // The default "gone" is not what comes back, so deleting leaves the key in the store with an
    // empty text. Loading that text gives null, just like an absent key.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("record", "gone"), "");
    EXPECT_TRUE(CDataJsonSer::_loadData("record", false).is_null());
}

TEST(CDataJsonSer, SavesToTheWritablePathFollowedByTheKey) {
    EXPECT_TRUE(CDataJsonSer::_saveData("level_3_4.json", kValue, true));
    EXPECT_EQ(readFile(dataDir() + "level_3_4.json"), "{\"a\":true,\"b\":[1,2.5,\"x\"]}");
    EXPECT_EQ(CDataJsonSer::_loadData("level_3_4.json", true), kValue);
    // This text stops in the middle of an object. A damaged file and a missing one both load as
    // null, so a caller cannot tell them apart by the result.
    writeFile(dataDir() + "broken.json", "{\"a\":");
    EXPECT_TRUE(CDataJsonSer::_loadData("broken.json", true).is_null());
    EXPECT_TRUE(CDataJsonSer::_loadData("absent.json", true).is_null());
    CDataJsonSer::_deleteData("level_3_4.json", true);
    // In file mode, deleting removes the file itself, whereas the settings store keeps an empty
    // entry.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dataDir() + "level_3_4.json"));
}

TEST(CDataJsonSer, LoadsAShippedFileFirstOnlyWhenAsked) {
    // The same name exists in two places with different contents, so the loaded value tells which
    // file was read: [1] from the search path, [2] from the writable path.
    writeFile(dataDir() + "bundle/shipped.json", "[1]");
    engine::FileUtils::getInstance()->addSearchPath(dataDir() + "bundle/", true);
    writeFile(dataDir() + "shipped.json", "[2]");
    EXPECT_EQ(CDataJsonSer::_loadData("shipped.json", true, true).dump(), "[1]");
    EXPECT_EQ(CDataJsonSer::_loadData("shipped.json", true, false).dump(), "[2]");
}

TEST(CDataJsonSer, AFailedWriteKeepsTheLastGoodSaveAndReportsIt) {
    // Both first saves are a single byte. They provide the earlier contents that the failing
    // writes must leave alone.
    ASSERT_TRUE(CDataJsonSer::_saveData("profile.json", Json(1), true));
    ASSERT_TRUE(pz::json::writeJsonToFile(Json(2), dataDir() + "other.json"));
    {
        // The inner block bounds the object's life: its destructor lifts the limit before the
        // files are read back.
        SmallFileLimit full;
        EXPECT_FALSE(CDataJsonSer::_saveData("profile.json", kValue, true));
        EXPECT_FALSE(pz::json::writeJsonToFile(kValue, dataDir() + "other.json"));
    }
    // The file holds the complete old text, neither emptied nor cut to the first 8 bytes of the
    // new one.
    EXPECT_EQ(readFile(dataDir() + "profile.json"), "1");
    EXPECT_EQ(readFile(dataDir() + "other.json"), "2");
}

// Each gap in this table serves a check below: de lacks the tip text, fr is a string where a
// dictionary is expected, and number is an integer rather than a text.
constexpr const char* kLocalized = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>en</key><dict>
    <key>framework.rating2.title</key><string>Rate us</string>
    <key>framework.rating2.tip</key><string>%d stars from %s</string>
    <key>number</key><integer>3</integer>
  </dict>
  <key>de</key><dict><key>framework.rating2.title</key><string>Bewerten</string></dict>
  <key>fr</key><string>not a dictionary</string>
</dict></plist>)";

TEST(CGString, TakesTheDeviceLanguageElseEnglishAndFormatsSafely) {
    CGString* strings = CGString::instance();
    testing::internal::CaptureStderr();
    // This lookup has to come before the first setUpLoc, since missing keys are reported once a
    // table is loaded.
    EXPECT_EQ(strings->lString("framework.rating2.title"), "");  // nothing loaded yet, and nothing to report
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string path = dataDir() + "strings.plist";
    writeFile(path, kLocalized);

    engine::Application::instance().setLanguageCode("de");
    EXPECT_TRUE(strings->setUpLoc(path));
    EXPECT_EQ(strings->lString("framework.rating2.title"), "Bewerten");
    // English replaces a whole missing table and not single keys. German has a dictionary, so its
    // missing tip stays empty although English has one.
    EXPECT_EQ(strings->lString("framework.rating2.tip", 5, "Ann"), "");

    engine::Application::instance().setLanguageCode("fr");
    EXPECT_TRUE(strings->setUpLoc(path));
    // The fr entry exists but is no dictionary, so it counts as absent and the English table is
    // used.
    EXPECT_EQ(strings->lString("framework.rating2.title"), "Rate us");
    EXPECT_EQ(strings->lString("framework.rating2.tip", 5, "Ann"), "5 stars from Ann");
    // With no arguments the conversions have nothing to match and are returned as they stand.
    EXPECT_EQ(strings->lString("framework.rating2.tip"), "%d stars from %s");
    // Once texts are loaded, an absent key (or one that is no text) is reported; before, none was.
    testing::internal::CaptureStderr();
    EXPECT_EQ(strings->lString("number"), "");
    EXPECT_EQ(strings->lString("framework.absent"), "");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("CGString: no text for key number"), std::string::npos) << log;
    EXPECT_NE(log.find("CGString: no text for key framework.absent"), std::string::npos) << log;

    // A failed load also drops the texts loaded before, so the title that was found above is now
    // empty.
    EXPECT_FALSE(strings->setUpLoc(dataDir() + "absent.plist"));
    EXPECT_EQ(strings->lString("framework.rating2.title"), "");
    // The only table here is "it", which is neither the device language fr nor English, so there
    // is nothing to fall back on.
    writeFile(dataDir() + "nolang.plist", "<plist version=\"1.0\"><dict><key>it</key><dict/></dict></plist>");
    EXPECT_FALSE(strings->setUpLoc(dataDir() + "nolang.plist"));
}

TEST(CDataPlistReader, HoldsOneSharedDictionaryAndReadsItsStrings) {
    const std::string path = dataDir() + "strings.plist";
    writeFile(path, kLocalized);
    CDataPlistReader reader(path);
    ASSERT_NE(reader.getDic(), nullptr);
    EXPECT_EQ(reader.getStringForKey("fr"), "not a dictionary");
    // A key whose value is a dictionary reads the same as an absent one.
    EXPECT_EQ(reader.getStringForKey("en"), "");
    EXPECT_EQ(reader.getStringForKey("absent"), "");
    // This copy shares ownership with the reader, so the dictionary outlives setDic(nullptr) and
    // the count then falls to one.
    PlistDictionary held = reader.getDic();
    reader.setDic(nullptr);
    EXPECT_EQ(reader.getStringForKey("fr"), "");
    EXPECT_EQ(held.use_count(), 1);  // the reader let its reference go
    EXPECT_EQ(CDataPlistReader("").getDic(), nullptr);
    EXPECT_EQ(CDataPlistReader(dataDir() + "absent.plist").getDic(), nullptr);
}

TEST(PzMultiLang, FallsBackToEnglishAndKeepsTheFirstTextOfAKey) {
    writeFile(dataDir() + "lang/en.plist",
              "<plist version=\"1.0\"><dict><key>oLayer.CurScoreOT</key><string>Score</string>"
              "<key>only.en</key><string>English</string><key>fmt</key><string>%d lines</string></dict></plist>");
    writeFile(dataDir() + "lang/de.plist",
              "<plist version=\"1.0\"><dict><key>oLayer.CurScoreOT</key><string>Punkte</string>"
              "<key>bad</key><string>100% %n%s</string><key>count</key><integer>4</integer></dict></plist>");
    // The language is set before loading, because it decides which table in the folder goes ahead
    // of the English one.
    engine::Application::instance().setLanguageCode("de");
    PzMultiLang texts;
    texts.initWithPlist(dataDir() + "lang/");
    EXPECT_EQ(texts.getLang("oLayer.CurScoreOT"), "Punkte");
    // The fallback works key by key here, unlike in CGString: German wins where it has a text, and
    // English fills the gaps.
    EXPECT_EQ(texts.getLang("only.en"), "English");
    // A missing key gives the four-letter text "null", not an empty string. A value that is no
    // string, such as count, is treated the same way.
    EXPECT_EQ(texts.getLang("missing"), "null");
    EXPECT_EQ(texts.getLang("count"), "null");
    EXPECT_EQ(texts.getFMTLang("fmt", 5), "5 lines");
    EXPECT_EQ(texts.getFMTLang("missing", 5), "null");
    EXPECT_EQ(texts.getFMTLang("bad"), "100% %n%s");

    writeFile(dataDir() + "lang/de.plist",
              "<plist version=\"1.0\"><dict><key>oLayer.CurScoreOT</key><string>Neu</string>"
              "<key>added</key><string>later</string></dict></plist>");
    // A second load only adds. The key already known keeps "Punkte" even though the file now says
    // "Neu", while the new key is taken in.
    texts.initWithPlist(dataDir() + "lang/");
    EXPECT_EQ(texts.getLang("oLayer.CurScoreOT"), "Punkte");
    EXPECT_EQ(texts.getLang("added"), "later");
}

struct FormatCase {
    const char* text;
    std::vector<pz::fmt::Arg> args;
    const char* expected;
};

TEST(SafeFormat, CopiesEveryConversionThatNoSuppliedArgumentMatches) {
    const std::string b = "b";  // an Arg points into its string, which must outlive it
    // The length modifiers narrow as in C: 300 as %hhd is 300 - 256 = 44, and 70000 as %hd is
    // 70000 - 65536 = 4464. A conversion that is copied uses up no argument, so in "%n%d" the 4
    // still reaches %d.
    const std::vector<FormatCase> cases = {
        {"%d points", {5}, "5 points"},
        {"%d%%", {5}, "5%"},
        {"50%", {}, "50%"},
        {"100% sure", {}, "100% sure"},
        {"%d and %d", {7}, "7 and %d"},
        {"%s wins", {3}, "%s wins"},  // an int is no string
        {"%d", {"text"}, "%d"},       // nor a string an int
        {"%f", {2}, "%f"},
        {"%n%d", {4}, "%n4"},  // never writes through an argument
        {"%*d", {3, 5}, "%*d"},
        {"%5.2f|%-4d|%04x|%X", {3.14159, 7, 255, 255u}, " 3.14|7   |00ff|FF"},
        {"%hhd %hd %ld %u", {300, 70000, int64_t(1) << 40, 4000000000u}, "44 4464 1099511627776 4000000000"},
        {"%c%c", {72, 'i'}, "Hi"},
        {"%s/%s", {"a", b}, "a/b"},
        {"%lc %ls", {65, "x"}, "%lc %ls"},
        {"%q %", {1}, "%q %"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(pz::fmt::formatChecked(c.text, c.args, 10239), c.expected) << c.text;
}

TEST(SafeFormat, CutsAtTheBufferAsBefore) {
    const std::string longText(20000, 'y');
    // The limit holds for the finished text, whether its length comes from an argument, as here,
    // or from the format itself, as in the next check. There the cut falls before %d is reached.
    EXPECT_EQ(pz::fmt::formatChecked("%s", {longText}, 10239).size(), 10239u);
    EXPECT_EQ(pz::fmt::formatChecked(longText + "%d", {1}, 10239).size(), 10239u);
}

}  // namespace
