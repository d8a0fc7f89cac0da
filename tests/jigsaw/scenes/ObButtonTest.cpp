// The sprite button: a click needs a release on the sprite while pressed; a move past the threshold cancels the
// press when asked to, and reports a release each time; the frame hit test leaves out the transparent margin; a
// hidden ancestor or a disabled button refuses the touch.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/scenes/ObButton.h"
#include "jigsaw/scenes/WallStage.h"

namespace {

using engine::EventTouch;

class ObButtonTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        writePicture("btn.png", 100, 100, {200, 200, 200});
        holder = engine::Node::create();
        holder->setPosition(engine::Vec2(200, 300));
        root->addChild(holder);
    }
    ObButton* make(ObButton::sObBtnCfg cfg) {
        engine::Sprite* sprite = engine::Sprite::create("btn.png");
        sprite->setPosition(engine::Vec2(50, 60));
        holder->addChild(sprite);
        cfg.click = [this](ObButton*) { ++clicks; };
        cfg.onPress = [this](ObButton*) { ++presses; };
        cfg.onRelease = [this](ObButton*) { ++releases; };
        return ObButton::create(sprite, cfg);
    }
    engine::Vec2 at(float dx = 0, float dy = 0) const { return engine::Vec2(250 + dx, 360 + dy); }

    engine::Node* holder = nullptr;
    int clicks = 0, presses = 0, releases = 0;
};

TEST_F(ObButtonTest, TheButtonTakesTheSpritesPlace) {
    ObButton* button = make({});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), holder);
    EXPECT_EQ(button->getSp()->getParent(), button);
    EXPECT_EQ(button->getPosition(), engine::Vec2(50, 60));
    EXPECT_EQ(button->getSp()->getPosition(), engine::Vec2());
    EXPECT_EQ(button->getLabel(), nullptr);
}

TEST_F(ObButtonTest, PressMoveAndReleaseGiveClicksAndReleasesAsConfigured) {
    const struct Case {
        bool cancelsOnMove;
        float moveBy, releaseAt;
        int clicks, releases;
    } cases[] = {
        {true, 11, 11, 0, 2},   // the move cancels and reports; the next move beyond reports again; no click
        {false, 11, 11, 1, 1},  // without cancelling the click still happens
        {true, 5, 5, 1, 1},     // within the threshold
        {false, 0, 80, 0, 1},   // released outside the sprite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBy + c.releaseAt * 100 + c.cancelsOnMove);
        clicks = presses = releases = 0;
        holder->removeAllChildren();
        ObButton::sObBtnCfg cfg;
        cfg.cancelsOnMove = c.cancelsOnMove;
        ObButton* button = make(cfg);
        touch(EventTouch::EventCode::BEGAN, 0, at());
        EXPECT_TRUE(button->isPressed());
        frames(1);
        touch(EventTouch::EventCode::MOVED, 0, at(c.moveBy));
        touch(EventTouch::EventCode::MOVED, 0, at(c.moveBy + 0.5f));
        touch(EventTouch::EventCode::ENDED, 0, at(c.releaseAt));
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(releases, c.releases);
        EXPECT_FALSE(button->isPressed());
        frames(10);
        EXPECT_FLOAT_EQ(button->getSp()->getScale(), 1.0f);
    }
}

TEST_F(ObButtonTest, RefusedTouchesLeaveTheButtonIdle) {
    ObButton::sObBtnCfg cfg;
    cfg.frameHitTest = true;
    ObButton* button = make(cfg);
    // A frame of the middle 40 x 40 in a 100 x 100 content box: the margin is transparent.
    engine::Sprite* sprite = button->getSp();
    auto* frame = engine::SpriteFrame::createWithTexture(sprite->getTexture(), engine::Rect(30, 30, 40, 40));
    sprite->setSpriteFrame(frame);
    sprite->setContentSize(engine::Size(100, 100));
    tap(at(35, 0));
    EXPECT_EQ(presses, 0);
    tap(at(5, 5));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);

    button->setEnabled(false);
    tap(at());
    button->setEnabled(true);
    holder->setVisible(false);
    tap(at());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
