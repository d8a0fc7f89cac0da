// The wall's layout: how many frames and sections it shows, the fog after the last shown frame, centring on a
// frame within the content, the near-screen rule, the clock hands and the privacy tick box; and its returns from
// a level; the icons of the wall's control buttons stay above their backgrounds through presses.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/scenes/WallStage.h"
#include "ui/TovTableView.h"

namespace {

using tembril::test::WallLevel;

bool showsFrame(const engine::Node* node, const char* frame) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    const engine::SpriteFrame* expected = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return sprite && expected && sprite->getSpriteFrame() &&
           sprite->getSpriteFrame()->getTexture() == expected->getTexture() &&
           sprite->getSpriteFrame()->getRect().origin == expected->getRect().origin;
}

/// Whether a sprite of that frame lies anywhere under the node.
bool holdsFrame(const engine::Node* node, const char* frame) {
    if (showsFrame(node, frame)) return true;
    for (const engine::Node* child : node->getChildren())
        if (holdsFrame(child, frame)) return true;
    return false;
}

/// Whether the button's shown background is the first of its children in drawing order, so that what the scene
/// file placed on the button (its icon) is drawn over it.
bool drawsBackgroundFirst(engine::Node* node) {
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (!button || !button->getBackgroundSprite() || button->getChildren().size() < 3) return false;
    button->sortAllChildren();
    return button->getChildren().front() == button->getBackgroundSprite();
}

class WallLayoutTest : public tembril::test::WallStage {
protected:
    float offset(CJigsawMapLayer* layer) const { return layer->getTableView()->getContentOffset().x; }

    /// A wall of two frames, the first open.
    CJigsawMapLayer* openTwoFrameWall() {
        levels(std::vector<WallLevel>(2), 1, 0);
        return openWall();
    }

    /// A finger down on the button and up at `release`, checking the drawing order while it is held and after.
    void pressKeepingTheIcon(engine::Node* button, const engine::Vec2& release) {
        const engine::Vec2 at = centre(button);
        touch(engine::EventTouch::EventCode::BEGAN, 0, at);
        frames(1);
        EXPECT_TRUE(drawsBackgroundFirst(button)) << button->getName() << " held";
        touch(engine::EventTouch::EventCode::MOVED, 0, release);
        touch(engine::EventTouch::EventCode::ENDED, 0, release);
        frames(1);
        EXPECT_TRUE(drawsBackgroundFirst(button)) << button->getName() << " released";
    }
};

TEST_F(WallLayoutTest, TheWallShowsSixFramesBeyondTheOpenOnesAndFogAfterTheLast) {
    levels(std::vector<WallLevel>(10), 2, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->frameCount(), 8);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTableView()), 8);
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getTableView(), 3).width, 854);
    layer->scrollToFrame(7, false);
    frames(1);
    CJigsawFrame* last = layer->frameAt(7);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(holdsFrame(layer->tableCellAtIndex(layer->getTableView(), 7), "lock_cloud.png"));
    EXPECT_FALSE(holdsFrame(layer->tableCellAtIndex(layer->getTableView(), 6), "lock_cloud.png"));
}

TEST_F(WallLayoutTest, AWallOfEveryLevelHasNoFogAndAnEmptyListStillHasOneSection) {
    levels(std::vector<WallLevel>(3), 3, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    layer->scrollToFrame(2, false);
    frames(1);
    EXPECT_FALSE(holdsFrame(layer->tableCellAtIndex(layer->getTableView(), 2), "lock_cloud.png"));

    levels({}, 0, 0);
    layer = openWall();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->frameCount(), 0);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTableView()), 1);
    EXPECT_TRUE(layer->frames().empty());
}

TEST_F(WallLayoutTest, CentringPutsTheFrameMidScreen) {
    levels(std::vector<WallLevel>(5), 5, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    const float width = screenSize().width;
    // The slot sits in the middle of its section, so that the first frame, too, can be centred.
    for (int frame : {0, 2, 4}) {
        layer->scrollToFrame(frame, false);
        EXPECT_FLOAT_EQ(offset(layer), width / 2 - 427 - frame * 854) << frame;
    }
}

TEST_F(WallLayoutTest, AFrameExactlyTwoThirdsOfAScreenLeftOfTheViewIsFar) {
    levels(std::vector<WallLevel>(5), 5, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    layer->getTableView()->setContentOffset(engine::Vec2(-1000, 0), false);
    const float width = screenSize().width;
    const float edge = 1000 - 2 * width / 3;
    EXPECT_FALSE(layer->isNearScreen(edge));
    EXPECT_TRUE(layer->isNearScreen(edge + 1));
    EXPECT_TRUE(layer->isNearScreen(1000 + 4 * width / 3 - 1));
    EXPECT_FALSE(layer->isNearScreen(1000 + 4 * width / 3));
}

TEST_F(WallLayoutTest, TheClockHandsFollowTheLocalTime) {
    engine::Node* design = pz::stb::loadFromSTB("gem_jigsawMapWall_1.kelream", nullptr);
    ASSERT_NE(design, nullptr);
    for (const char* name : {"spClockHour", "spClockMinute", "spClockSecond"}) {
        engine::Node* hand = engine::Node::create();
        hand->setName(name);
        design->addChild(hand);
    }
    engine::Clock::instance().setUtcOffset(0);
    engine::Clock::instance().setFixed(15 * 3600 + 30 * 60);  // 15:30:00 on the first day
    CJigsawMapLayer::updateClock(design);
    EXPECT_FLOAT_EQ(design->getChildByName("spClockHour")->getRotation(), 105);
    EXPECT_FLOAT_EQ(design->getChildByName("spClockMinute")->getRotation(), 180);
    EXPECT_FLOAT_EQ(design->getChildByName("spClockSecond")->getRotation(), 0);
    engine::Clock::instance().clearUtcOffset();
}

TEST_F(WallLayoutTest, TappingThePrivacyBoxTwiceRestoresFlagAndPicture) {
    CJigsawMapLayer* layer = openTwoFrameWall();
    ASSERT_NE(layer, nullptr);
    engine::Node* box = layer->getMember("btnPPStatus");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsFrame(layer->getMember("sp_ppStatus"), "pp_select.png"));
    EXPECT_TRUE(drawsBackgroundFirst(box));
    pressKeepingTheIcon(box, centre(box));
    EXPECT_EQ(GameData::SharedData()->privacyTicked, 0);
    EXPECT_TRUE(showsFrame(layer->getMember("sp_ppStatus"), "pp_unselect.png"));
    pressKeepingTheIcon(box, centre(box));
    EXPECT_EQ(GameData::SharedData()->privacyTicked, 1);
    EXPECT_TRUE(showsFrame(layer->getMember("sp_ppStatus"), "pp_select.png"));
}

TEST_F(WallLayoutTest, ThePolicyAndTipCloseButtonsKeepTheirIconsThroughPresses) {
    CJigsawMapLayer* layer = openTwoFrameWall();
    ASSERT_NE(layer, nullptr);
    engine::Node* policy = layer->getMember("btnPrivacyPolicy");
    ASSERT_NE(policy, nullptr);
    pressKeepingTheIcon(policy, centre(policy));
    pressKeepingTheIcon(policy, centre(policy));

    layer->showWifiLayer();
    seconds(0.5f);
    ASSERT_NE(layer->wifiTip(), nullptr);
    engine::Node* close = layer->wifiTip()->getMember("btnClose");
    ASSERT_NE(close, nullptr);
    // Released off the button, the first press leaves the tip open for the second, which closes it.
    pressKeepingTheIcon(close, engine::Vec2(20, 20));
    ASSERT_NE(layer->wifiTip(), nullptr);
    pressKeepingTheIcon(close, centre(close));
    seconds(0.5f);
    EXPECT_EQ(layer->wifiTip(), nullptr);
}

TEST_F(WallLayoutTest, AReturnFromALevelCentresItAndCelebratesAFirstFinishOnly) {
    levels(std::vector<WallLevel>(4), 3, 0);
    // A first finish: marked ever finished, the frame plays its completion.
    CJigsawMapLayer* layer = openWall(pz::Json::object({{"type", "back"}, {"curPlayIdx", 2}, {"finish", 1}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->frameShown(), 2);
    EXPECT_EQ(g_data->_everFinishedJigsawDic["3"], 1);
    ASSERT_NE(layer->currentFrame(), nullptr);
    EXPECT_EQ(layer->currentFrame()->lastAnimation(), "unlock_complete");
    EXPECT_NE(layer->currentFrame()->getFinishedButton(), nullptr);
    // Not finished: only the centring changes.
    layer = openWall(pz::Json::object({{"type", "back"}, {"curPlayIdx", 1}, {"finish", 0}}));
    EXPECT_EQ(layer->frameShown(), 1);
    EXPECT_EQ(layer->currentFrame(), nullptr);
    EXPECT_EQ(g_data->_everFinishedJigsawDic.count("2"), 0u);
    // A frame that is not on the wall keeps the frame chosen at load, without a celebration.
    for (int outside : {-1, 4, 99}) {
        layer = openWall(pz::Json::object({{"type", "back"}, {"curPlayIdx", outside}, {"finish", 1}}));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->frameShown(), 0) << outside;
        EXPECT_EQ(layer->currentFrame(), nullptr);
    }
    EXPECT_EQ(g_data->_everFinishedJigsawDic.size(), 1u);
}

TEST_F(WallLayoutTest, EachFrameShowsItsStateAndProgress) {
    // The only open frame asks to be tapped once the player has had a few games.
    for (const auto& [games, expected] : {std::pair{5, "unlock_tech"}, std::pair{4, "unlock"}}) {
        GameData::SharedData()->finishedGames = games;
        levels(std::vector<WallLevel>(5), 1, 3);
        CJigsawMapLayer* layer = openWall();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->frameAt(0)->lastAnimation(), expected) << games;
    }
    // The collecting frame counts the bank; the one after it counts nothing yet.
    CJigsawMapLayer* layer = wall();
    for (int index : {1, 2}) {
        layer->scrollToFrame(index, false);
        frames(1);
        CJigsawFrame* frame = layer->frameAt(index);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->lastAnimation(), "lock_1");
        EXPECT_EQ(frame->getStartButton(), nullptr);
        auto* label = frame->getFrameLayer()->getMember<engine::Label>("lbProgress");
        EXPECT_EQ(label->getString(), index == 1 ? "3/10" : "0/15");
        EXPECT_FLOAT_EQ(frame->getProgressTimer()->getPercentage(), index == 1 ? 30 : 0);
    }
}

}  // namespace
