// The atlas text format: what a valid file gives, and that every malformed line is refused with its line number.
#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/skeleton/SkeletonAtlas.h"

using engine::skel::AtlasRegion;
using engine::skel::SkeletonAtlas;

// Feeds atlas text to SkeletonAtlas::parse() and checks the pages and regions it yields, or the
// message it leaves in error when it returns nothing. A region refers to its page by index, and
// findRegion() likewise gives an index into regions(), with -1 for an unknown name. Paths of pages
// are resolved against the folder of the atlas name passed in, which need not exist on disk for
// parse().
TEST(SkeletonAtlas, ReadsPagesAndRegionsWithTheirDefaults) {
    std::string error;
    const auto atlas = SkeletonAtlas::parse(skeleton_test::kAtlasText, "art/hero.atlas", error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].path, "art/parts.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    ASSERT_EQ(atlas->regions().size(), 3u);

    const AtlasRegion& body = atlas->regions()[atlas->findRegion("body")];
    EXPECT_EQ(body.originalWidth, 32);  // no trim: the original size is the region's
    EXPECT_EQ(body.offsetX, 0);
    EXPECT_FALSE(body.rotated);

    const AtlasRegion& head = atlas->regions()[atlas->findRegion("head")];
    EXPECT_EQ(head.x, 32);
    EXPECT_EQ(head.offsetY, 4);
    EXPECT_EQ(head.originalHeight, 24);
    EXPECT_TRUE(atlas->regions()[atlas->findRegion("eye")].rotated);
    EXPECT_EQ(atlas->findRegion("tail"), -1);
}

// A region takes the latest page line above it, so the order of lines carries meaning. With no
// folder in "a.atlas" the page path stays bare.
TEST(SkeletonAtlas, RegionsBelongToThePageAboveThem) {
    std::string error;
    const auto atlas = SkeletonAtlas::parse(
        "tembril-atlas 1\npage a0.png 8 8\nregion a x=0 y=0 w=8 h=8\npage a1.png 4 4\nregion b x=0 y=0 w=4 h=4\n",
        "a.atlas", error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->pages()[1].path, "a1.png");
    EXPECT_EQ(atlas->regions()[0].page, 0);
    EXPECT_EQ(atlas->regions()[1].page, 1);
}

TEST(SkeletonAtlas, RefusesMalformedFilesNamingTheLine) {
    const std::string header = "tembril-atlas 1\n";
    const std::string page = "page p.png 32 32\n";
    // expected is a piece of the message the text must produce; an empty one marks text that has
    // to parse.
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", "empty"},
        {"tembril-atlas 2\n", "version"},
        {"something else\n", "not an atlas"},
        {header + "region a x=0 y=0 w=4 h=4\n", ":2: a region before any page"},
        {header + "page p.png 32\n", ":2: a page needs"},
        {header + "page p.png 0 32\n", "page size"},
        {header + "page p.png 99999 32\n", "page size"},
        {header + "page ../secret.png 32 32\n", "folder"},
        {header + "page /etc/p.png 32 32\n", "folder"},
        {header + "fold p.png\n", "unknown line"},
        {header + page + "region a x=0 y=0 w=4\n", "no size"},
        {header + page + "region a x=0 y=0 w=4 h=4.5\n", "whole number"},
        {header + page + "region a x=0 y=0 w=4 h=4 colour=3\n", "unknown region key"},
        {header + page + "region a x=0 y=0 w=4 h=4 rotate=45\n", "rotate"},
        {header + page + "region a x=30 y=0 w=4 h=4\n", "outside its page"},
        {header + page + "region a x=-1 y=0 w=4 h=4\n", "outside its page"},
        {header + page + "region a x=0 y=0 w=4 h=30 rotate=90\n", ""},
        {header + page + "region a x=4 y=0 w=4 h=30 rotate=90\n", "outside its page"},
        {header + page + "region a x=0 y=0 w=4 h=4 ox=1 ow=4\n", "offsets"},
        {header + page + "region a x=0 y=0 w=4 h=4 x=2147483647\n", "outside its page"},
        {header + page + "region a x=0 y=0 w=4 h=4 y=99999999999\n", "whole number"},
        {header + page + "region a x=0 y=0 w=4 h=4\nregion a x=4 y=0 w=4 h=4\n", ":4: region 'a' appears twice"},
        {header + page + "region a x=0 y=0 w=4 h=4 oops\n", "key=value"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto atlas = SkeletonAtlas::parse(c.text, "bad.atlas", error);
        if (c.expected.empty()) {
            EXPECT_TRUE(atlas) << c.text << error;
            continue;
        }
        EXPECT_FALSE(atlas) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        // rfind() from position 0 can match nowhere but at the start, so this tests that the
        // message begins with the file name.
        EXPECT_EQ(error.rfind("bad.atlas", 0), 0u) << error;
    }
}

TEST(SkeletonAtlas, AMissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(SkeletonAtlas::load("no/such.atlas", error));
    EXPECT_NE(error.find("no/such.atlas"), std::string::npos);
}
