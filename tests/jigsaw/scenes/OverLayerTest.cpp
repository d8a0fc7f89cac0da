// The after-game overlay by real taps: without pieces it leads to the wall in play mode after its callback; with
// normal or story pieces (or both) it shows one panel per kind and hands the wall each count with the point its
// pieces fly from; a tap before the overlay is ready does nothing, and a second overlay is refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "jigsaw/scenes/JigsawScenesStage.h"
#include "jigsaw/scenes/OverLayer.h"

namespace {

using tembril::test::JigsawScenesStage;

// Longer than the overlay's appearing timelines (0.6 s at most) and its leaving ones (0.6 s).
constexpr int kAppearFrames = 45;
// Long enough for the wall to be running after an accepted tap. The first test also runs it after
// the early tap, so a tap taken too soon would have had time to show.
constexpr int kLeaveFrames = 45;
// At the 60 frames a second the stage runs, this is a little over a second.
constexpr int kCountUpFrames = 70;

class OverLayerTest : public JigsawScenesStage {
protected:
    // The overlay is a singleton that outlives the fixture, and it refuses to open while another
    // is shown. It is cleaned before the stage is torn down, so a test that stops at an assertion
    // leaves nothing behind for the next one.
    void TearDown() override {
        overlay()->clean();
        JigsawScenesStage::TearDown();
    }

    OverLayer* overlay() { return OverLayer::getInstance(); }
    // Opens the ordinary variant with a score of 120 and a high score of 300; the first flag,
    // false here, is the one the record test sets. The result is null when the overlay refuses to
    // open.
    QCoreLayer* show(int pieces, int storyPieces) {
        return overlay()->showOverLayer3At(
            scene, false, pieces, storyPieces, 120, 300, [this] { ++doneCalls; }, false);
    }
    void tapContinue() { tap({kWidth / 2, kHeight / 2}); }
    std::string label(QCoreLayer* layer, const char* name) {
        auto* found = layer ? layer->getMember<engine::Label>(name) : nullptr;
        return found ? found->getString() : "<none>";
    }
    // The node's position is relative to its parent, so the parent does the conversion to world
    // space. The panel must still exist: read this before the tap on continue, because the
    // overlay's root is gone once the wall is running.
    static engine::Vec2 flyPoint(QCoreLayer* panel) {
        engine::Node* node = panel->getMember("lnJigsawPieces");
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    int doneCalls = 0;
};

TEST_F(OverLayerTest, WithoutPiecesItCountsTheScoreAndLeadsToTheWallInPlayMode) {
    QCoreLayer* root = show(0, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), scene.get());
    EXPECT_EQ(overlay()->piecesLayer(), nullptr);
    EXPECT_EQ(root->getChildByName("overLayerMove"), nullptr) << "the empty pieces layer leaves the overlay";
    // The count starts from zero although 120 was passed in, while the high score stands at its
    // final value at once.
    EXPECT_EQ(label(root, "lbCurScoreO"), "0");
    EXPECT_EQ(label(root, "lbHighScoreO"), "300");
    auto* button = root->getMember<engine::ControlButton>("continueButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    // Too early: the overlay is still appearing.
    tapContinue();
    // Waiting out a whole leaving time proves that the early tap was dropped, not merely delayed.
    frames(kLeaveFrames);
    EXPECT_EQ(doneCalls, 0);
    EXPECT_EQ(director->getRunningScene(), scene.get());

    frames(kCountUpFrames);
    EXPECT_EQ(label(root, "lbCurScoreO"), "120");
    EXPECT_TRUE(button->isEnabled());
    tapContinue();
    // Checked before another frame runs: the accepted tap itself disables the button, so it is
    // already off while the overlay leaves.
    EXPECT_FALSE(button->isEnabled());
    frames(kLeaveFrames);
    EXPECT_EQ(doneCalls, 1);
    ASSERT_EQ(runningTag(), tembril::test::kWallTag);
    // The whole object is compared, so a stray piece count or fly point in play mode would fail
    // here too.
    EXPECT_EQ(runningLayer()->_params, pz::Json(pz::Json::object{{"type", "play"}}));
    EXPECT_EQ(overlay()->root(), nullptr);
}

TEST_F(OverLayerTest, EachKindOfPiecesGetsItsPanelAndTheWallItsCountAndPoint) {
    struct Case {
        int pieces;
        int storyPieces;
        const char* normalHolder;  // null: no panel of that kind
        const char* storyHolder;
    };
    const Case cases[] = {
        {3, 0, "placeBoth", nullptr},
        {0, 4, nullptr, "placeBoth"},
        {2, 5, "place1", "place2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " and " + std::to_string(c.storyPieces));
        QCoreLayer* root = show(c.pieces, c.storyPieces);
        ASSERT_NE(root, nullptr);
        QCoreLayer* pieces = overlay()->piecesLayer();
        ASSERT_NE(pieces, nullptr);
        const bool both = c.normalHolder && c.storyHolder;
        EXPECT_EQ(pieces->getMember("placeBoth")->isVisible(), !both);
        EXPECT_EQ(pieces->getMember("place1")->isVisible(), both);
        EXPECT_EQ(pieces->getMember("place2")->isVisible(), both);
        QCoreLayer* normal = overlay()->normalPanel();
        QCoreLayer* story = overlay()->storyPanel();
        // This has to be an assertion: the blocks below look up the holder by name whenever the
        // panel exists, and the name is null for a kind that should have no panel.
        ASSERT_EQ(normal != nullptr, c.normalHolder != nullptr);
        ASSERT_EQ(story != nullptr, c.storyHolder != nullptr);
        if (normal) {
            EXPECT_EQ(normal->getParent(), pieces->getMember(c.normalHolder));
            EXPECT_EQ(label(normal, "lbPiecesTip"), std::to_string(c.pieces));
        }
        if (story) {
            EXPECT_EQ(story->getParent(), pieces->getMember(c.storyHolder));
            EXPECT_EQ(label(story, "lbPiecesTip"), std::to_string(c.storyPieces));
        }

        frames(kAppearFrames);
        // The points are taken after the appearing timelines have ended, so they match what the
        // tap hands over. The empty vector for an absent panel is never compared.
        const engine::Vec2 normalFrom = normal ? flyPoint(normal) : engine::Vec2();
        const engine::Vec2 storyFrom = story ? flyPoint(story) : engine::Vec2();
        tapContinue();
        frames(kLeaveFrames);
        EXPECT_EQ(doneCalls, 0) << "the callback belongs to the way without pieces";
        ASSERT_EQ(runningTag(), tembril::test::kWallTag);
        const pz::Json& params = runningLayer()->_params;
        EXPECT_EQ(params["type"].string_value(), "unlock");
        // A kind without pieces must read as null, not as 0: for 3 and 0, "pieces" is 3 and
        // "piecesStory" is null.
        EXPECT_EQ(params["pieces"].is_null(), normal == nullptr);
        EXPECT_EQ(params["piecesStory"].is_null(), story == nullptr);
        if (normal) {
            EXPECT_EQ(params["pieces"].int_value(), c.pieces);
            EXPECT_FLOAT_EQ(float(params["x"].number_value()), normalFrom.x);
            EXPECT_FLOAT_EQ(float(params["y"].number_value()), normalFrom.y);
        }
        if (story) {
            EXPECT_EQ(params["piecesStory"].int_value(), c.storyPieces);
            EXPECT_FLOAT_EQ(float(params["xStory"].number_value()), storyFrom.x);
            EXPECT_FLOAT_EQ(float(params["yStory"].number_value()), storyFrom.y);
        }
        EXPECT_EQ(overlay()->root(), nullptr);
        // The next case's overlay goes onto the scene now running.
        scene = director->getRunningScene();
    }
    // The wall still running belongs to the last case, 2 and 5, the one case whose parameters hold
    // both points.
    if (QCoreLayer* layer = runningLayer()) {
        EXPECT_NE(layer->_params["x"].number_value(), layer->_params["xStory"].number_value())
            << "two panels fly from two places";
    }
}

TEST_F(OverLayerTest, TheRecordVariantPlaysItsBadgeAndKeepsTheScoreAsItIs) {
    QCoreLayer* root = overlay()->showOverLayer3At(scene, true, 2, 0, 120, 300, {}, false);
    ASSERT_NE(root, nullptr);
    auto* badge = root->getMember<engine::SkeletonAnimation>("skel");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->getCurrent(0), nullptr);
    EXPECT_EQ(badge->getCurrent(0)->getAnimationName(), "1");
    // This wait also covers the appearing time, so the tap below is accepted.
    frames(kCountUpFrames);
    EXPECT_EQ(label(root, "lbCurScoreO"), "0") << "the record variant does not count the score up";
    tapContinue();
    frames(kLeaveFrames);
    ASSERT_EQ(runningTag(), tembril::test::kWallTag);
    EXPECT_EQ(runningLayer()->_params["pieces"].int_value(), 2);
}

TEST_F(OverLayerTest, ASecondOverlayIsRefusedWhileOneIsShown) {
    QCoreLayer* first = show(1, 0);
    ASSERT_NE(first, nullptr);
    // The arguments differ from the first call in variant, pieces and scores, so an overlay that
    // was replaced or updated would show in the root or in the panel's count.
    EXPECT_EQ(overlay()->showOverLayer3At(scene, true, 0, 0, 5, 6, {}, false), nullptr);
    EXPECT_EQ(overlay()->root(), first);
    EXPECT_EQ(label(overlay()->normalPanel(), "lbPiecesTip"), "1");
}

}  // namespace
