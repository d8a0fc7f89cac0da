// The game-over screen: the count-up, the best-score panel that slides in for a new record, the buttons that
// stay usable, and the share text whose markers are replaced in one pass.
#include "SceneStage.h"

namespace tembril::test {
namespace {

class GameOverScreenTest : public SceneStage {
protected:
    // The 0 passed to freshUI() is the number of jigsaw pieces. The fixture keeps the reference,
    // so the returned raw pointer stays valid while screen holds the layer.
    WXGameOver* openScreen(int score, int best, bool record) {
        screen = WXGameOver::Layer();
        if (!screen) return nullptr;
        scene->addChild(screen.get());
        screen->freshUI(score, best, 0, record);
        frames(1);
        return screen.get();
    }
    float cupX() const { return screen->getMember("nd_cupanel")->getPositionX(); }
    /// Where the panel comes to rest: the cup and the best score centred together on the panel's line.
    float cupTarget() const {
        auto* best = screen->getMember<engine::Label>("lbHighScoreO");
        const float width = best->getContentSize().width * best->getScaleX();
        // The width comes from the label's text, so call this only after freshUI(). A scaled width
        // of 99 gives kCupPanelX - 100 + 185.5, that is kCupPanelX + 85.5; each further unit of
        // width moves the panel left by half a unit.
        return WXGameOver::kCupPanelX - (width + 101) / 2 + 40.5f + 145;
    }
    engine::RefPtr<WXGameOver> screen;
};

TEST_F(GameOverScreenTest, ARecordDelaysTheCountAndSlidesTheCupIn) {
    ASSERT_NE(openScreen(1234, 1234, true), nullptr);
    EXPECT_EQ(labelText(screen.get(), "lbHighScoreO"), "1234");
    EXPECT_EQ(labelText(screen.get(), "lbCurScoreOT"), lang("oLayer.CurScoreOT") + ":");
    // The times add up: at about 1.9 s neither the count nor the cup has moved, by 2.6 s the cup
    // rests, and by 3.8 s the count has reached 1234.
    play(1.9f);
    EXPECT_EQ(labelText(screen.get(), "lbCurScoreO"), "0");
    EXPECT_FLOAT_EQ(cupX(), WXGameOver::kCupPanelX);
    play(0.7f);
    EXPECT_NEAR(cupX(), cupTarget(), 0.01);
    play(1.2f);
    EXPECT_EQ(labelText(screen.get(), "lbCurScoreO"), "1234");
}

TEST_F(GameOverScreenTest, WithoutARecordTheCupStandsStillAndTheCountStartsAtOnce) {
    ASSERT_NE(openScreen(0, 90, false), nullptr);
    EXPECT_NEAR(cupX(), cupTarget(), 0.01);
    play(1.2f);
    EXPECT_EQ(labelText(screen.get(), "lbCurScoreO"), "0");
    EXPECT_GT(screen->hiddenGameOver(), 0);
}

TEST_F(GameOverScreenTest, ButtonsOtherThanReplayStayUsableAndReplayReportsOnce) {
    ASSERT_NE(openScreen(10, 20, false), nullptr);
    int replays = 0;
    screen->_ownerCallback = [&](QCoreLayer* layer, int value) {
        EXPECT_EQ(layer, screen.get());
        EXPECT_EQ(value, 1);
        ++replays;
    };
    for (const char* name : {"btn_share", "btn_rank", "btn_rate"}) {
        tap(member(screen.get(), name));
        tap(member(screen.get(), name));
        EXPECT_TRUE(member(screen.get(), name)->_clickAllowed) << name;
    }
    // Unlike the buttons above, replay must take one tap only, since each report asks the owner
    // for a new game.
    tap(member(screen.get(), "btn_resume"));
    tap(member(screen.get(), "btn_resume"));
    EXPECT_EQ(replays, 1);
}

TEST(ShareTextTest, ReplacesTheThreeMarkersInOnePass) {
    struct Case {
        const char* pattern;
        int score;
        int best;
        const char* expected;
    };
    // In the first case the score 1333 itself contains the marker 333; replacing markers one after
    // another would turn it into 15000. In "3333" the first three digits become 8 and the fourth
    // stays, giving 83, and "22" is too short to be a marker.
    const Case cases[] = {
        {"111: 222 of 333", 1333, 5000, "Gems: 1333 of 5000"},
        {"222 then 333", 111, 222, "111 then 222"},
        {"no markers here", 1, 2, "no markers here"},
        {"3333 and 22", 7, 8, "83 and 22"},
        {"", 1, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WXGameOver::shareText(c.pattern, "Gems", c.score, c.best), c.expected) << c.pattern;
}

}  // namespace
}  // namespace tembril::test
