// Property lists read into values and written back.
#include <gtest/gtest.h>

#include "engine/core/PropertyList.h"

using namespace engine;

// Feeds property list text to the parser and compares the resulting values by kind and content,
// then sends values through the writer and back. Each test builds its own text or map, so they
// share no state and run in any order. Failure shows in two ways: parse returns false, while
// parseMap and parseVector return an empty container.
TEST(PropertyListTest, ReadsEveryKindOfEntry) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>gem_red.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{64,64}}</string>
            <key>rotated</key><true/>
            <key>trimmed</key><false/>
        </dict>
    </dict>
    <key>count</key><integer>-12</integer>
    <key>big</key><integer>5000000000</integer>
    <key>angle</key><real>0.125</real>
    <key>list</key><array><string>a</string><integer>2</integer></array>
    <key>texture</key><data>iVBORw0K</data>
    <key>title</key><string>宝石 &amp; gems</string>
</dict>
</plist>)";
    const ValueMap root = plist::parseMap(text);
    const ValueMap& frame = root.at("frames").asValueMap().at("gem_red.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{2,2},{64,64}}");
    EXPECT_TRUE(frame.at("rotated").asBool());
    EXPECT_FALSE(frame.at("trimmed").asBool());
    EXPECT_EQ(root.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(root.at("count").asInt(), -12);
    // 5000000000 is past the 32-bit limit of 2147483647, so the entry is read as a double; asInt
    // could not hold it.
    EXPECT_DOUBLE_EQ(root.at("big").asDouble(), 5000000000.0);
    EXPECT_DOUBLE_EQ(root.at("angle").asDouble(), 0.125);
    EXPECT_EQ(root.at("list").asValueVector().size(), 2u);
    // A data entry keeps its base64 text as a string. Decoding it is left to the caller.
    EXPECT_EQ(root.at("texture").asString(), "iVBORw0K");
    EXPECT_EQ(root.at("title").asString(), "宝石 & gems");
}

TEST(PropertyListTest, WrittenDocumentReadsBackTheSameValues) {
    ValueMap root{
        {"zeta", Value(1.0 / 3.0)},
        {"alpha", Value(ValueVector{Value(1), Value(true), Value("<tag> & \"quote\"")})},
        {"nested", Value(ValueMap{{"f", Value(0.1f)}, {"u", Value(7u)}})},
    };
    const std::string text = plist::writeMap(root);
    const ValueMap back = plist::parseMap(text);
    // Compared exactly, not nearly: the writer has to print enough digits for 1/3 to come back as
    // the same double.
    EXPECT_EQ(back.at("zeta").asDouble(), 1.0 / 3.0);
    EXPECT_EQ(back.at("alpha"), root.at("alpha"));
    EXPECT_EQ(back.at("nested").asValueMap().at("f").asFloat(), 0.1f);
    // Read as a number rather than compared as a whole Value, since the format has one integer
    // element for signed and unsigned alike.
    EXPECT_EQ(back.at("nested").asValueMap().at("u").asInt(), 7);
    // Keys in byte order, so that equal values give equal files.
    EXPECT_LT(text.find("<key>alpha</key>"), text.find("<key>nested</key>"));
    EXPECT_LT(text.find("<key>nested</key>"), text.find("<key>zeta</key>"));
    // Writing what was read gives the same bytes again, so loading and saving a document leaves it
    // unchanged.
    EXPECT_EQ(text, plist::writeMap(back));
}

TEST(PropertyListTest, DamagedOrForeignDocumentsGiveEmptyResults) {
    const char* documents[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>unclosed</dict>",
        "<html><body/></html>",
        "<plist version=\"1.0\"></plist>",
    };
    // The last document is well formed but has no root value, and that counts as a failure too.
    // With parseMap a caller can't tell any of these from a valid empty dict; only parse reports
    // the difference.
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        Value ignored;
        EXPECT_FALSE(plist::parse(document, ignored));
        EXPECT_TRUE(plist::parseMap(document).empty());
    }
    // A root of the other kind is not taken for the one asked for.
    EXPECT_TRUE(plist::parseMap("<plist><array><integer>1</integer></array></plist>").empty());
    EXPECT_EQ(plist::parseVector("<plist><array><integer>1</integer></array></plist>").size(), 1u);
}

// 100000 nested arrays would take as many nested calls in a plain recursive reader. The parse
// still succeeds and the root is still an array; how many levels survive is left open here.
TEST(PropertyListTest, DeepNestingIsCutOffInsteadOfOverflowingTheStack) {
    std::string text = "<plist>";
    for (int i = 0; i < 100000; ++i)
        text += "<array>";
    for (int i = 0; i < 100000; ++i)
        text += "</array>";
    text += "</plist>";
    Value root;
    EXPECT_TRUE(plist::parse(text, root));
    EXPECT_EQ(root.getType(), Value::Type::VECTOR);
}
