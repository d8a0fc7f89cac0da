// The install-source record's priority and stored form, and the store's flags and attribution log.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdSource.h"
#include "sdk/AdSource/AdSourceData.h"

namespace tembril::test {
namespace {

using adsource::AdSource;
using adsource::AdSourceData;
using adsource::AdSourceFromType;

// Saves and loads install-source records through AdSourceData and checks the raw text and flags
// that end up in UserDefault. Some tests write a key directly and read it back through
// AdSourceData, which stands for data left by an earlier run. The expectations for missing records
// and cleared flags need a store that does not hold these keys yet.
engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Everything but the kind and the channel is fixed, so a difference in priority can come only from
// those two.
AdSource* record(AdSourceFromType fromType, const std::string& channel) {
    AdSource* made = AdSource::create();
    made->init(fromType, channel, "pid1", "clip", "US", 1.5f, "c9", "");
    return made;
}

/// Records live to the end of the frame; the test's end is one.
class AdSourceRecord : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};
// Adds nothing to its base; it groups the flag and log tests under their own name and keeps the
// pool drain.
class AdSourceStore : public AdSourceRecord {};

TEST_F(AdSourceRecord, PriorityFollowsTheKindAndAFacebookReferrerRanksWithTheDeepLink) {
    // The channel "facebook" lifts a Google referrer from 1 to 3, but only in this exact spelling.
    // It does not lift S2S, which stays at 2, or NONE, which stays at 0. A number outside the
    // known kinds ranks 0, like no source.
    const struct {
        AdSourceFromType fromType;
        const char* channel;
        int priority;
    } cases[] = {
        {adsource::FACEBOOK_API, "facebook", 3},       {adsource::S2S, "net", 2},
        {adsource::GOOGLE_REFERRER, "google-play", 1}, {adsource::GOOGLE_REFERRER, "facebook", 3},
        {adsource::GOOGLE_REFERRER, "Facebook", 1},    {adsource::GOOGLE_REFERRER, "fb", 1},
        {adsource::RESERVED_2, "facebook", 3},         {adsource::S2S, "facebook", 2},
        {adsource::GOOGLE_S2S_API, "GoogleS2S", 4},    {adsource::NONE, "facebook", 0},
        {static_cast<AdSourceFromType>(5), "x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record(c.fromType, c.channel)->getPriority(), c.priority) << c.fromType << " " << c.channel;
}

TEST_F(AdSourceRecord, StoresItsEightKeysInOrderAndReadsThemBack) {
    AdSource* source = record(adsource::S2S, "net");
    // The helper passes an empty deep link, so it is set here to give each of the eight keys a
    // value that shows.
    source->fbDeeplink = "kelgame://x";
    AdSourceData::getInstance()->saveAdSource(source);
    // The key ends in the number of the kind, here 1, the same number stored as "ft". The text is
    // compared exactly, so renaming or reordering a key would show up here.
    EXPECT_EQ(store()->getStringForKey("asd213_b1_1"),
              R"({"c":"US","ch":"net","cmpid":"c9","fbdl":"kelgame://x","ft":1,"p":1.5,"scc":"clip","scf":"pid1"})");
    AdSource* back = AdSourceData::getInstance()->getSource(adsource::S2S);
    EXPECT_EQ(back->toJson().dump(), source->toJson().dump());
}

TEST_F(AdSourceRecord, AMissingOrDamagedRecordReadsAsFresh) {
    EXPECT_EQ(AdSourceData::getInstance()->getSource(adsource::S2S)->fromType, adsource::NONE);
    EXPECT_EQ(AdSourceData::getInstance()->getSource(adsource::S2S)->getPriority(), 0);
    // The samples cover text that is not JSON, valid JSON that is not an object, and an object
    // without its price "p". One missing required key discards the whole record, including the
    // channel that was readable.
    const char* damaged[] = {"not json", "[1,2]", R"({"ft":1,"ch":"net","scf":"","scc":"","c":"US"})", "\"x\""};
    for (const char* text : damaged) {
        store()->setStringForKey("asd213_z1", text);
        AdSource* read = AdSourceData::getInstance()->getMaxPrioritySource();
        EXPECT_EQ(read->fromType, adsource::NONE) << text;
        EXPECT_EQ(read->channel, "") << text;
    }
}

TEST_F(AdSourceRecord, AnOlderRecordWithoutCampaignAndDeepLinkLoadsTheRest) {
    // Only "cmpid" and "fbdl" may be absent: they read as empty, while the other six keys load as
    // usual.
    store()->setStringForKey("asd213_b1_3", R"({"c":"DE","ch":"google-play","ft":3,"p":2,"scc":"s","scf":"f"})");
    AdSource* read = AdSourceData::getInstance()->getSource(adsource::GOOGLE_REFERRER);
    EXPECT_EQ(read->fromType, adsource::GOOGLE_REFERRER);
    EXPECT_EQ(read->channel, "google-play");
    EXPECT_EQ(read->country, "DE");
    EXPECT_EQ(read->subChannelFrom, "f");
    EXPECT_FLOAT_EQ(read->price, 2);
    EXPECT_EQ(read->campaignId, "");
    EXPECT_EQ(read->fbDeeplink, "");
}

TEST_F(AdSourceRecord, AStoredPriceBeyondAFloatReadsAsZero) {
    // 1e99 is a valid JSON number and fits a double, so the limit has to be applied when it is
    // narrowed to a float.
    store()->setStringForKey("asd213_z1", R"({"c":"","ch":"x","ft":1,"p":1e99,"scc":"","scf":""})");
    EXPECT_EQ(AdSourceData::getInstance()->getMaxPrioritySource()->price, 0.0f);
}

TEST_F(AdSourceStore, FlagsStartClearedAndOnlyEverSet) {
    AdSourceData* data = AdSourceData::getInstance();
    EXPECT_TRUE(data->isLogSynched()) << "nothing is due on a fresh install";
    EXPECT_FALSE(data->isIgnoreS2SRequestSent());
    EXPECT_FALSE(data->isSourceRequestFinished(adsource::GOOGLE_REFERRER));
    // Finishing is recorded per kind, under a key ending in its number, so S2S below stays
    // unfinished.
    data->setSourceReuestFinished(adsource::GOOGLE_REFERRER);
    data->onIgnoreS2SRequestSent();
    EXPECT_TRUE(store()->getBoolForKey("asd213_c1_3"));
    EXPECT_TRUE(store()->getBoolForKey("asd213_a1"));
    EXPECT_FALSE(data->isSourceRequestFinished(adsource::S2S));
}

TEST_F(AdSourceStore, TheLogTakesEntriesUntilItIsFullAndCutsLongOnes) {
    AdSourceData* data = AdSourceData::getInstance();
    // The entry is 1 + 3 + 496 = 500 bytes; the leading "@@_@@" is not counted towards the limit.
    data->addAndSaveLog("a", std::string(496, 'm'));
    EXPECT_EQ(data->getSourceLogString(), "@@_@@a@_@" + std::string(496, 'm')) << "500 bytes stay whole";
    EXPECT_FALSE(data->isLogSynched());
    store()->setStringForKey("adsource_logs2", "");
    // One byte more makes 501, and the entry is cut to 499 bytes (4 + 495) before "_cutted" is
    // added.
    data->addAndSaveLog("a", std::string(497, 'm'));
    EXPECT_EQ(data->getSourceLogString(), "@@_@@" + ("a@_@" + std::string(495, 'm')) + "_cutted");

    // Fullness is judged by the length before adding: at 1999 the entry still goes in whole,
    // giving 1999 + 5 + 295 = 2299, and at 2299 the next one is refused.
    store()->setStringForKey("adsource_logs2", std::string(1999, 'x'));
    data->addAndSaveLog(std::string(295, 'e'));
    EXPECT_EQ(data->getSourceLogString().size(), 2299u);
    // An accepted entry clears this flag, so it is set first to make a refused entry
    // distinguishable.
    data->setLogSynched(true);
    data->addAndSaveLog("dropped");
    EXPECT_EQ(data->getSourceLogString().size(), 2299u);
    EXPECT_TRUE(data->isLogSynched()) << "a dropped entry leaves the flag alone";
}

}  // namespace
}  // namespace tembril::test
