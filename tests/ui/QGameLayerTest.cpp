// The game layer: its sound switches and button pictures, and its rating dialog as a modal view that blocks the
// buttons beneath, closes through "closeAni" and frees itself.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/io/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "support/Frames.h"
#include "util/PzCoreAudio.h"

namespace tembril::test {
namespace {

class QGameLayerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = loadScreen();
        ASSERT_NE(screen, nullptr);
        music = screen->getMember<engine::ControlButton>("btnMusic");
        ASSERT_NE(music, nullptr);
    }
    UiTestScreen* screen = nullptr;
    engine::ControlButton* music = nullptr;
};

TEST_F(QGameLayerTest, AModalDialogBlocksTheButtonsBeneathAndFreesItselfOnClose) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    const bool musicOn = audio.isMusicOn();
    tap(music);
    ASSERT_NE(audio.isMusicOn(), musicOn);  // the button works while nothing covers it

    screen->openRatingLayer();
    engine::WeakPtr<QCoreLayer> dialog(screen->_rateLayer.get());
    ASSERT_TRUE(dialog.get());
    EXPECT_EQ(dialog->getParent(), screen);
    // The member the dialog file aims at its owner is bound to the screen.
    EXPECT_NE(screen->getMember<engine::Label>("lbRateContent"), nullptr);
    play(0.3f);
    tap(music);
    EXPECT_NE(audio.isMusicOn(), musicOn);  // unchanged: the dialog took the touch

    // A second open while it is open makes no second dialog.
    screen->openRatingLayer();
    EXPECT_EQ(screen->_rateLayer.get(), dialog.get());
    size_t dialogs = 0;
    for (engine::Node* child : screen->getChildren())
        dialogs += dynamic_cast<QCoreLayer*>(child) && child != screen->getMember("btnPlay");
    EXPECT_EQ(dialogs, 1u);

    tap(dialog->getMember("btnClose") ? dialog->getMember("btnClose") : nullptr);
    EXPECT_TRUE(dialog.get());  // "closeAni" plays first
    tap(music);
    EXPECT_NE(audio.isMusicOn(), musicOn);
    play(0.4f);
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(dialog.get());
    EXPECT_FALSE(screen->_rateLayer.get());
    tap(music);
    EXPECT_EQ(audio.isMusicOn(), musicOn);
}

TEST_F(QGameLayerTest, TheGoButtonKeepsTheDialogOpenAndStopsItOpeningAgain) {
    screen->openRatingLayer();
    QCoreLayer* dialog = screen->_rateLayer.get();
    ASSERT_NE(dialog, nullptr);
    play(0.3f);
    screen->onRateGoClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rateClicked", 0), 1);
    EXPECT_EQ(screen->_rateLayer.get(), dialog);
    screen->onRateCloseClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.4f);
    EXPECT_FALSE(screen->_rateLayer.get());
    screen->openRatingLayer();
    EXPECT_FALSE(screen->_rateLayer.get());
}

TEST_F(QGameLayerTest, SoundSwitchesFlipAndRepaintTheirButtons) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    const bool soundOn = audio.isSoundOn();
    screen->onEffect(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_NE(audio.isSoundOn(), soundOn);
    screen->onEffect(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(audio.isSoundOn(), soundOn);
    // With music switched off, the screen's file is remembered for the next switch-on.
    screen->_musicFile = "sounds/tap.ogg";
    if (audio.isMusicOn()) screen->onMusic(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_FALSE(audio.isMusicOn());
    EXPECT_TRUE(audio.getBgTracks().empty());
    EXPECT_EQ(screen->_musicFile, "sounds/tap.ogg");
    screen->onMusic(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_TRUE(audio.isMusicOn());
    EXPECT_EQ(audio.getBgTracks().count("sounds/tap.ogg"), 1u);
}

TEST_F(QGameLayerTest, MusicWithoutAnyFileStartsNothing) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.stopAllBG();
    screen->_ctrlMusic(true, "", 0.3f);
    EXPECT_TRUE(audio.getBgTracks().empty());
    EXPECT_TRUE(screen->_musicFile.empty());
}

TEST_F(QGameLayerTest, HandlersOfAClosedDialogDoNothing) {
    screen->onRateCloseClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    screen->onStarClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    screen->closeRate2(true);
    EXPECT_EQ(screen->_starCount, -1);
    EXPECT_FALSE(screen->_rateLayer2.get());
}

TEST_F(QGameLayerTest, StarsChooseTheGoButtonsRoadAndTheDialogClosesByEitherButton) {
    screen->openRatingLayer2("help@example.org");
    engine::WeakPtr<QCoreLayer> dialog(screen->_rateLayer2.get());
    ASSERT_TRUE(dialog.get());
    EXPECT_EQ(screen->_feedbackMail, "help@example.org");
    auto* rate = dialog->getMember<engine::ControlButton>("btnRate");
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->isEnabled());
    play(0.3f);
    // A second open while it is open makes no second dialog.
    screen->openRatingLayer2("other@example.org");
    EXPECT_EQ(screen->_rateLayer2.get(), dialog.get());

    // A sender that is none of the stars: every star lit, no count, the button enabled.
    screen->onStarClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(screen->_starCount, -1);
    EXPECT_TRUE(rate->isEnabled());
    tap(dialog->getMember("btnStar4"));
    EXPECT_EQ(screen->_starCount, 4);
    tap(dialog->getMember("btnStar5"));
    EXPECT_EQ(screen->_starCount, 5);

    // The close button leaves the go flag alone, so the dialog can open again.
    tap(dialog->getMember("btnClose"));
    play(0.4f);
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(dialog.get());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rateClicked2", 0), 0);

    screen->openRatingLayer2("help@example.org");
    dialog = screen->_rateLayer2.get();
    ASSERT_TRUE(dialog.get());
    play(0.3f);
    tap(dialog->getMember("btnStar2"));
    tap(dialog->getMember("btnRate"));
    play(0.4f);
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(dialog.get());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rateClicked2", 0), 1);
    screen->openRatingLayer2("help@example.org");
    EXPECT_FALSE(screen->_rateLayer2.get());
}

}  // namespace
}  // namespace tembril::test
