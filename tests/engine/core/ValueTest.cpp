// The variant value's conversions, and rectangle arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Types.h"
#include "engine/core/Value.h"

using namespace engine;

// Checks a variant value through tables and small cases: how it converts to other kinds, what
// container access gives on the wrong kind, assignment from its own elements, and equality; a last
// test covers rectangles. Conversions give a fallback or the nearest limit instead of throwing, so
// callers can read badly typed data without checking first.
TEST(ValueTest, ConversionsNeverThrowAndSaturate) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // A string is read up to the first character that is not part of a number, so 12abc gives 12
    // and abc gives 0. As a bool, only the empty string, 0 and false are false in this table,
    // which makes abc true although its number is 0.
    const Case cases[] = {
        {Value("42"), 42, 42, true, "42"},
        {Value("3.75"), 3, 3.75, true, "3.75"},
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value("abc"), 0, 0, true, "abc"},
        {Value("0"), 0, 0, false, "0"},
        {Value("false"), 0, 0, false, "false"},
        {Value(""), 0, 0, false, ""},
        {Value("1e40"), INT_MAX, 1e40, true, "1e40"},
        {Value("-99999999999"), INT_MIN, -99999999999.0, true, "-99999999999"},
        {Value(2.5f), 2, 2.5, true, "2.5"},
        {Value(1e300), INT_MAX, 1e300, true, "1e+300"},
        {Value(true), 1, 1, true, "true"},
        {Value(static_cast<unsigned char>(200)), 200, 200, true, "200"},
        {Value(), 0, 0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    EXPECT_EQ(Value(-5).asUnsignedInt(), static_cast<unsigned>(-5));
    // Bytes are clamped: a plain cast of 300 would wrap to 44. The unsigned conversion above does
    // wrap for negative values.
    EXPECT_EQ(Value(300).asByte(), 255);
}

TEST(ValueTest, ContainerOfAnotherKindIsEmpty) {
    const Value number(7);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    Value text("x");
    // Writing through the wrong kind is allowed but has no effect: the value stays a string, and
    // the entry does not turn up in the empty map that another value hands out.
    text.asValueMap()["dropped"] = Value(1);
    EXPECT_EQ(text.getType(), Value::Type::STRING);
    EXPECT_TRUE(Value("y").asValueMap().empty());
}

TEST(ValueTest, AssigningAnElementOfItselfKeepsTheElement) {
    ValueMap inner{{"name", Value("gem")}};
    Value outer(ValueVector{Value(inner), Value(2)});
    // The source lives inside the vector that the assignment replaces. Destroying the old contents
    // first would leave nothing to copy, so the element has to be taken out before they go. The
    // move below has the same hazard.
    outer = outer.asValueVector()[0];
    EXPECT_EQ(outer.asValueMap().at("name").asString(), "gem");
    Value moved(ValueVector{Value("kept")});
    moved = std::move(moved.asValueVector()[0]);
    EXPECT_EQ(moved.asString(), "kept");
}

TEST(ValueTest, EqualityComparesKindAndContents) {
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(1)}}));
    // Equal numbers of different kinds are not equal values, so 1 and 1.0 differ.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(2)}));
}

TEST(RectTest, IntersectionAndUnion) {
    struct Case {
        Rect a, b, intersection, united;
    };
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
        {Rect(0, 0, 10, 10), Rect(2, 3, 4, 4), Rect(2, 3, 4, 4), Rect(0, 0, 10, 10)},
        {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect::ZERO, Rect(0, 0, 25, 25)},
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 10), Rect::ZERO, Rect(0, 0, 15, 10)},  // touching edges share no area
        {Rect(-5, -5, 10, 10), Rect::ZERO, Rect::ZERO, Rect(-5, -5, 10, 10)},      // an empty rect adds nothing
    };
    // Each pair is tried both ways round, as neither operation may depend on the order. A union
    // also spans the gap between separate rectangles: 0..10 and 20..25 give 0..25.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.b.intersection(c.a), c.intersection);
        EXPECT_EQ(c.a.unionWithRect(c.b), c.united);
        EXPECT_EQ(c.b.unionWithRect(c.a), c.united);
    }
}
