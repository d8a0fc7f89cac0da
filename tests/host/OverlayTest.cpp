// Placeholders over the game: their boxes in window pixels, inside the picture of a letterboxed window, replacement
// by id, and which of them hold touches.
#include <gtest/gtest.h>

#include "host/desktop/Overlay.h"

namespace {

using tembril::host::Overlay;

TEST(HostOverlay, ListsPlaceholdersWithWindowBoxesFromTheTopLeft) {
    Overlay overlay;
    // A banner along the bottom tenth, and a full-screen ad whose own area does not matter.
    overlay.show({"banner", "Banner ad", engine::Rect(0, 0, 1, 0.1f), false});
    overlay.show({"video", "", engine::Rect(0.2f, 0.2f, 0.1f, 0.1f), true});
    pz::Json::array nodes;
    overlay.appendTree(engine::Rect(0, 0, 640, 1136), engine::Size(640, 1136), nodes);
    EXPECT_EQ(pz::Json(nodes).dump(),
              R"([{"box":[0,1022,640,114],"name":"banner","text":"Banner ad","type":"Placeholder"},)"
              R"({"box":[0,0,640,1136],"name":"video","type":"Placeholder"}])");
}

TEST(HostOverlay, PlaceholdersLieInsideThePictureNotOnTheBars) {
    Overlay overlay;
    overlay.show({"banner", "Banner ad", engine::Rect(0, 0, 1, 0.1f), false});
    overlay.show({"video", "", engine::Rect(0, 0, 0, 0), true});
    pz::Json::array nodes;
    // A 1280x720 window showing a 540x720 picture between two bars of 370 pixels.
    overlay.appendTree(engine::Rect(370, 0, 540, 720), engine::Size(1280, 720), nodes);
    EXPECT_EQ(pz::Json(nodes).dump(),
              R"([{"box":[370,648,540,72],"name":"banner","text":"Banner ad","type":"Placeholder"},)"
              R"({"box":[370,0,540,720],"name":"video","type":"Placeholder"}])");
    // Bars above and below: the picture's bottom is 100 pixels up from the window's.
    nodes.clear();
    overlay.appendTree(engine::Rect(0, 100, 400, 1000), engine::Size(400, 1200), nodes);
    EXPECT_EQ(pz::Json(nodes).dump(),
              R"([{"box":[0,1000,400,100],"name":"banner","text":"Banner ad","type":"Placeholder"},)"
              R"({"box":[0,100,400,1000],"name":"video","type":"Placeholder"}])");
}

TEST(HostOverlay, OnlyAFullScreenPlaceholderHoldsTouchesAndAnIdReplacesItsOldSelf) {
    Overlay overlay;
    overlay.show({"ad", "small", engine::Rect(0, 0, 0.5f, 0.5f), false});
    EXPECT_FALSE(overlay.blocksTouches());
    overlay.show({"ad", "large", engine::Rect(0, 0, 1, 1), true});
    EXPECT_TRUE(overlay.blocksTouches());
    pz::Json::array nodes;
    overlay.appendTree(engine::Rect(0, 0, 100, 200), engine::Size(100, 200), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]["text"].string_value(), "large");
    overlay.remove("ad");
    EXPECT_FALSE(overlay.blocksTouches());
    EXPECT_TRUE(overlay.empty());
}

TEST(HostOverlay, ACountdownShowsWholeSecondsRoundedUp) {
    EXPECT_EQ(Overlay::countdownText(2.0), "Closes in 2 s");
    EXPECT_EQ(Overlay::countdownText(2.0 - 1.0 / 60), "Closes in 2 s");
    // Sixty frames of 1/60 s taken from two seconds may leave a hair over one; that still reads as one.
    double left = 2.0;
    for (int frame = 0; frame < 60; ++frame)
        left -= 1.0 / 60;
    EXPECT_EQ(Overlay::countdownText(left), "Closes in 1 s");
    EXPECT_EQ(Overlay::countdownText(0.01), "Closes in 1 s");
    EXPECT_EQ(Overlay::countdownText(0), "Closes in 0 s");
    EXPECT_EQ(Overlay::countdownText(-3), "Closes in 0 s");
}

}  // namespace
