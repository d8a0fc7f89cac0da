// The jigsaw level's two prompts beside the tutorial's steps, on the first level's real tutorial: the pinch
// prompt, which a pinch of the board closes, and the tap prompt with its looping sequence, which the hint
// picture's button closes. Both hand the player the tray and the board.
#include <gtest/gtest.h>

#include <string>

#include "LevelSceneStage.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

class LevelTutorialPrompts : public LevelSceneStage {
protected:
    void SetUp() override {
        LevelSceneStage::SetUp();
        ASSERT_TRUE(openLevel(1));
        play(0.5f);
        ASSERT_TRUE(layer->getBoard()->isGuiding());
        ASSERT_TRUE(layer->getTutorialLayer()) << "the first step is shown";
        ASSERT_EQ(layer->getTray(), nullptr) << "the tutorial builds no tray";
    }

    /// The tray and the board view that a prompt hands over: a full tray and the tutorial's display gone.
    void expectTrayAndNoTutorial() {
        ASSERT_TRUE(layer->getTray());
        EXPECT_EQ(int(trayIds().size()), kPieces - int(placedPieces()));
        EXPECT_EQ(layer->getTutorialLayer(), nullptr);
        EXPECT_TRUE(layer->getMember("lnClassicJigsaw")->isVisible());
    }
    size_t placedPieces() const {
        size_t count = 0;
        for (CPieceContainer* group : layer->getBoard()->getPieceContainerVec())
            count += group->pieceCount();
        return count;
    }
    /// Two fingers on the board that spread apart by `spread` points each, then lift.
    void pinch(float spread) {
        const engine::Vec2 middle = pzui::getCenterPosInWorld(layer->getBoardLayer());
        const engine::Vec2 left = middle - engine::Vec2(60, 0), right = middle + engine::Vec2(60, 0);
        touch(engine::EventTouch::EventCode::BEGAN, 0, left);
        touch(engine::EventTouch::EventCode::BEGAN, 1, right);
        frames(1);
        for (int step = 1; step <= 6; ++step) {
            const engine::Vec2 by(spread * float(step) / 6.0f, 0);
            touch(engine::EventTouch::EventCode::MOVED, 0, left - by);
            touch(engine::EventTouch::EventCode::MOVED, 1, right + by);
            frames(1);
        }
        touch(engine::EventTouch::EventCode::ENDED, 0, left - engine::Vec2(spread, 0));
        touch(engine::EventTouch::EventCode::ENDED, 1, right + engine::Vec2(spread, 0));
        frames(2);
    }
};

// The pinch prompt opens over the middle of the board with the board view free to zoom. The view keeps the fingers
// that it zooms with, so the level's touch end never hears them; what that end asks, the prompt answers: it stays
// while the zoom is unchanged and closes once a pinch has zoomed the board. The tutorial goes on meanwhile.
TEST_F(LevelTutorialPrompts, ThePinchPromptClosesOnceAPinchHasZoomedTheBoard) {
    layer->onGuideViewScale();
    expectTrayAndNoTutorial();
    EXPECT_TRUE(layer->getBoardView()->isEnable());
    engine::RefPtr<engine::Node> prompt(layer->getPinchPromptLayer());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->getParent(), layer.get());
    const engine::Size window = director->getWinSize();
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(window.width * 0.5f - 150, window.height * 0.5f));
    layer->onGuideViewScale();
    EXPECT_EQ(layer->getPinchPromptLayer(), prompt.get()) << "one prompt";

    const engine::Vec2 empty = pzui::getCenterPosInWorld(layer->getMember("nTopHeight1")) - engine::Vec2(0, 40);
    tap(empty);
    frames(2);
    layer->onGuideViewScaleEnd();
    EXPECT_FALSE(layer->getBoardView()->isZoomScaleChanged());
    EXPECT_EQ(layer->getPinchPromptLayer(), prompt.get()) << "no zoom, no close";
    pinch(120);
    EXPECT_GT(layer->getScrollViewZoomScale(), 1.2f);
    EXPECT_TRUE(layer->getBoardView()->isZoomScaleChanged());
    EXPECT_EQ(layer->getPinchPromptLayer(), prompt.get()) << "the view kept the pinch";
    layer->onGuideViewScaleEnd();
    EXPECT_EQ(layer->getPinchPromptLayer(), nullptr);
    EXPECT_EQ(prompt->getParent(), nullptr);
    EXPECT_TRUE(layer->getBoard()->isGuiding());
    screenshot("tutorial_pinched.png");
}

// The tap prompt sits under the top edge and plays its looping "teach" sequence, whose length it returns; the
// hint picture's button stops and hides it, and it comes back in place when asked again.
TEST_F(LevelTutorialPrompts, TheTapPromptLoopsUntilTheHintPictureButtonIsPressed) {
    const float duration = layer->onGuideShowTeachClickLayer(true);
    expectTrayAndNoTutorial();
    engine::Node* prompt = layer->getTapPromptLayer();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->getName(), "teach_layer_loop");
    EXPECT_EQ(layer->getChildByName("teach_layer_loop"), prompt);
    auto* timeline = dynamic_cast<kelream::KELAnimationManager*>(prompt->getUserObject());
    ASSERT_TRUE(timeline);
    EXPECT_FLOAT_EQ(duration, timeline->getSequenceDuration("teach"));
    EXPECT_GT(duration, 0);
    const engine::Size window = director->getWinSize();
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(window.width * 0.5f, window.height - 35));
    EXPECT_TRUE(prompt->isVisible());
    play(duration * 1.5f);
    ASSERT_TRUE(timeline->getRunningSequenceName());
    EXPECT_STREQ(timeline->getRunningSequenceName(), "teach") << "the sequence loops";
    screenshot("tutorial_tap_prompt.png");

    // The hint picture's button, pressed by a finger in the tutorial, shows the picture and ends the prompt.
    const engine::Vec2 button = pzui::getCenterPosInWorld(layer->getMember("btnPicture"));
    touch(engine::EventTouch::EventCode::BEGAN, 0, button);
    frames(1);
    touch(engine::EventTouch::EventCode::ENDED, 0, button);
    frames(2);
    EXPECT_TRUE(layer->getHintPicture()->isVisible());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(prompt->getParent(), layer.get()) << "it stays, hidden";
    EXPECT_EQ(prompt->getNumberOfRunningActions(), 0u);

    // Without category buttons the prompt's place is the same whichever place is asked for.
    prompt->setPosition(engine::Vec2(1, 1));
    EXPECT_FLOAT_EQ(layer->onGuideShowTeachClickLayer(false), duration);
    EXPECT_EQ(layer->getTapPromptLayer(), prompt);
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(window.width * 0.5f, window.height - 35));
    EXPECT_TRUE(prompt->isVisible());
}

}  // namespace
}  // namespace tembril::test
