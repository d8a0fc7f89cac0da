// Reading skeleton data: the model a valid file gives, the load scale, and that hostile or mistaken files are
// refused with a message naming the field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SkeletonTestData.h"
#include "engine/skeleton/SkeletonReader.h"

using engine::skel::BoneProperty;
using engine::skel::Curve;
using engine::skel::RegionAttachment;
using engine::skel::SkeletonData;
using skeleton_test::readSkeleton;
using skeleton_test::skeletonWith;

// Parses small JSON skeletons against an in-memory atlas and compares the resulting model, or the
// error text, with values worked out by hand. The good cases load one shared fixture and check its
// bones, slots, skins and timelines, then the corner and texture coordinates of its regions, and
// then the same lengths at twice the size. The bad cases swap one piece of text in that fixture
// per case, so a refusal can be laid to that change. No drawing takes place.
TEST(SkeletonReader, ReadsBonesSlotsSkinsAndAnimations) {
    const auto data = skeleton_test::testSkeleton();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are held as indexes into the bone list: head names torso, which stands at index 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[2].setup.y, 20);
    EXPECT_EQ(data->bones[2].setup.rotation, 90);
    EXPECT_EQ(data->bones[1].setup.scaleX, 1);  // left out: the neutral value
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].opacity, 0.5f);
    // The eye slot names no attachment, which reads as an empty string and not as an error.
    EXPECT_EQ(data->slots[2].attachment, "");
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->skins[0].name, "default");
    EXPECT_TRUE(data->findSkin("blue"));

    const auto* walk = data->findAnimation("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration, 2);  // the last key, of the opacity timeline
    // There is one entry per property timeline, not per bone: torso position, torso scale and head
    // rotation make three from two animated bones. Index 2 below is therefore the head's rotation.
    ASSERT_EQ(walk->bones.size(), 3u);
    EXPECT_EQ(walk->bones[0].property, BoneProperty::Position);
    EXPECT_EQ(walk->bones[2].keys[0].curve, Curve::Stepped);
    // The last key of "hold" is at 1, so a duration taken from the keys alone would give 1 here.
    EXPECT_FLOAT_EQ(data->findAnimation("hold")->duration, 3);  // "duration" outlasts the keys
    EXPECT_FLOAT_EQ(data->findAnimation("instant")->duration, 0);
    EXPECT_FALSE(data->findAnimation("run"));
}

TEST(SkeletonReader, PlacesTrimmedAndRotatedRegionsInTheirBox) {
    const auto data = skeleton_test::testSkeleton();
    ASSERT_TRUE(data);
    // The head keeps 16 x 16 of a 20 x 24 original, 2 from the left and 4 from the bottom.
    const RegionAttachment* head = data->defaultSkin()->find(1, "head");
    ASSERT_TRUE(head);
    // Corners run bottom left, top left, top right, bottom right, as x, y pairs about the centre
    // of the untrimmed box. That centre is (10, 12); the kept part spans 2 to 18 across and 4 to
    // 20 up, which gives -8 to 8 both ways.
    const float headCorners[8] = {-8, -8, -8, 8, 8, 8, 8, -8};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(head->corners[i], headCorners[i]) << i;
    // The page is 64 x 32 and the head fills x 32 to 48 and y 0 to 16, so u runs from 0.5 to 0.75
    // and v from 0 to 0.5. The bottom corners take the larger v, because v grows downwards in the
    // page.
    const float headUvs[8] = {0.5f, 0.5f, 0.5f, 0, 0.75f, 0, 0.75f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(head->uvs[i], headUvs[i]) << i;

    // The eye is 8 x 16 upright, stored turned clockwise over 16 x 8 pixels, and stretched to 16 x 8.
    const RegionAttachment* eye = data->defaultSkin()->find(2, "eye");
    ASSERT_TRUE(eye);
    const float eyeCorners[8] = {-8, -4, -8, 4, 8, 4, 8, -4};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(eye->corners[i], eyeCorners[i]) << i;
    // The stored pixels span x 48 to 64 and y 0 to 8. A clockwise turn moves the upright picture's
    // bottom left to the stored top left, (0.75, 0), and its top left to the stored top right, (1,
    // 0). Without the turn these pairs would follow the head's order.
    const float eyeUvs[8] = {0.75f, 0, 1, 0, 1, 0.25f, 0.75f, 0.25f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(eye->uvs[i], eyeUvs[i]) << i;
}

TEST(SkeletonReader, LoadScaleMultipliesLengthsButNotScalesOrAngles) {
    const auto data = skeleton_test::testSkeleton(2);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones[2].setup.y, 40);
    EXPECT_EQ(data->bones[2].setup.rotation, 90);
    const auto* walk = data->findAnimation("walk");
    EXPECT_FLOAT_EQ(walk->bones[0].keys[1].a, 20);  // position
    EXPECT_FLOAT_EQ(walk->bones[1].keys[0].a, 2);   // scale
    // Index 2 is the x of the top left corner: half of 32 is 16, doubled to 32 left of the centre.
    EXPECT_FLOAT_EQ(data->defaultSkin()->find(0, "body")->corners[2], -32);
    // This attachment draws the 8 wide eye region moved by 1, so its left edge is (-4 + 1) * 2 =
    // -6. Scaling only the size or only the offset would miss that value.
    EXPECT_FLOAT_EQ(data->defaultSkin()->find(1, "closed")->corners[0], -6);  // offset x 1 -> 2
}

TEST(SkeletonReader, RefusesMistakenFilesNamingTheField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each replacement touches the first match only, so "y": 10 hits bones[1] and not the later
    // keys. Where a whole section is swapped, its old content moves under an "unused" key to keep
    // the JSON well formed. The long run of brackets checks that deep nesting ends in an error,
    // and 1e300 fits a double but not a float. Moving the "closed" key from 1 to 2 puts it after
    // the key at 1.5, which breaks the time order.
    const Case cases[] = {
        {"", "malformed JSON"},
        {std::string(skeleton_test::kSkeletonJson).substr(0, 300), "malformed JSON"},
        {std::string(100000, '['), "malformed JSON"},
        {"[]", "not an object"},
        {skeletonWith("\"tembril-skeleton\"", "\"other\""), "not a skeleton file"},
        {skeletonWith("\"version\": 1", "\"version\": 7"), "version"},
        {skeletonWith("\"bones\": [", "\"bones\": {}, \"unused\": ["), "bones: expected an array"},
        {skeletonWith("\"bones\": [", "\"unused\": ["), "slots[0].bone: unknown bone 'torso'"},
        {skeletonWith("\"parent\": \"torso\"", "\"parent\": \"neck\""), "bones[2].parent: unknown bone 'neck'"},
        {skeletonWith("{\"name\": \"root\"}", "{\"name\": \"root\", \"parent\": \"head\"}"), "bones[0].parent"},
        {skeletonWith("{\"name\": \"root\"}", "{\"name\": 7}"), "bones[0].name: expected a string"},
        {skeletonWith("{\"name\": \"root\"}", "{\"name\": \"\"}"), "bones[0].name: must not be empty"},
        {skeletonWith("{\"name\": \"root\"}", "{\"name\": \"root\"}, {\"name\": \"root\"}"), "appears twice"},
        {skeletonWith("\"y\": 10", "\"y\": \"ten\""), "bones[1].y: expected a number"},
        {skeletonWith("\"y\": 10", "\"y\": 1e300"), "bones[1].y: number out of range"},
        {skeletonWith("\"opacity\": 0.5", "\"opacity\": 2"), "slots[1].opacity"},
        {skeletonWith("\"attachment\": \"body\"", "\"attachment\": \"bdoy\""), "no skin has 'bdoy'"},
        {skeletonWith("\"body\": {\"body\": {}}", "\"bdoy\": {\"body\": {}}"), "skins.default.bdoy: unknown slot"},
        {skeletonWith("\"region\": \"eye\"", "\"region\": \"ear\""), "the atlas has no region 'ear'"},
        {skeletonWith("\"body\": {\"body\": {}}", "\"body\": {\"body\": []}"),
         "skins.default.body.body: expected an object"},
        {skeletonWith("\"torso\": {\"position\"", "\"tail\": {\"position\""),
         "animations.walk.bones.tail: unknown bone"},
        {skeletonWith("\"scale\": [", "\"skew\": ["), "animations.walk.bones.torso.skew: unknown bone timeline"},
        {skeletonWith("\"opacity\": [", "\"colour\": ["), "unknown slot timeline"},
        {skeletonWith("{\"time\": 1, \"x\": 10", "{\"time\": -1, \"x\": 10"), "must not be negative"},
        {skeletonWith("{\"time\": 2, \"value\": 0}", "{\"time\": -2, \"value\": 0}"), "must not be negative"},
        {skeletonWith("{\"time\": 0.5, \"angle\": 45}", "{\"time\": -0.5, \"angle\": 45}"), "must not be negative"},
        {skeletonWith("{\"time\": 1, \"name\": \"closed\"}", "{\"time\": 2, \"name\": \"closed\"}"), "time order"},
        {skeletonWith("[{\"time\": 0.5, \"x\": 2, \"y\": 3}]", "[]"), "non-empty array of keys"},
        {skeletonWith("[{\"time\": 0.5, \"x\": 2, \"y\": 3}]", "{}"), "non-empty array of keys"},
        {skeletonWith("\"curve\": \"stepped\"", "\"curve\": \"bouncy\""), "unknown curve 'bouncy'"},
        {skeletonWith("\"name\": null", "\"name\": \"wing\""), "no skin has 'wing' for this slot"},
        {skeletonWith("\"name\": null", "\"name\": 3"), "expected a string or null"},
        {skeletonWith("{\"time\": 0.25, \"name\": \"eye\"}", "{\"time\": 0.25}"), "missing"},
        {skeletonWith("\"duration\": 3", "\"duration\": -3"), "must not be negative"},
        {skeletonWith("\"instant\": {}", "\"instant\": 5"), "animations.instant: expected an object"},
        {skeletonWith("\"animations\": {", "\"animations\": [], \"unused\": {"), "animations: expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps a message from one case from satisfying the next.
        std::string error;
        EXPECT_FALSE(readSkeleton(c.text, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected '" << c.expected << "', got: " << error;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    }
}

TEST(SkeletonReader, RefusesABadLoadScaleOrNoAtlas) {
    std::string error;
    // NaN fails every ordered comparison, so a plain "not above zero" test written as scale <= 0
    // would let it through; infinity is above zero and needs its own check.
    for (const float scale : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_FALSE(readSkeleton(skeleton_test::kSkeletonJson, error, scale)) << scale;
    }
    // Calls the reader directly, since the helper passes an atlas of its own.
    EXPECT_FALSE(engine::skel::SkeletonReader::read(skeleton_test::kSkeletonJson, nullptr, 1, "x", error));
}
