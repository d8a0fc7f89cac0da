// The label helpers: grouped numbers, fitting a text into a box, the counting animation by the label's schedule
// (its first and last ticks, exact large targets, a zero-step count, a repeated count), and progress timers.
#include "util/PzLabel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "util/UtilStage.h"

namespace {

using engine::Label;
using engine::Size;
using engine::Vec2;
using tembril::test::UtilStage;

TEST(PzLabelNumbers, GroupsOfThreeFromTheRight) {
    // The minus sign does not count towards a group, so -999 gets no comma, nor does a full
    // leading group as in 123,456. INT_MIN has no positive counterpart in int, so the sign cannot
    // be removed by plain negation.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {-1234567, "-1,234,567"},
        {123456, "123,456"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(pz::label::number2dotstring(number), text) << number;
}

class PzLabelTest : public UtilStage {
protected:
    // The scene holds the label, so the raw pointer stays valid through the test, and the label is
    // part of the running scene when its schedule has to tick.
    Label* label(const std::string& text) {
        Label* made = Label::createWithSystemFont(text, Label::kDefaultFont, 30);
        scene->addChild(made);
        return made;
    }
    /// Runs frames until the count-up's schedule has ended.
    void finishCount(Label* counted) {
        // The limit of 600 frames turns a count that never ends into a failed expectation below,
        // not a hang.
        for (int i = 0; i < 600 && counted->isScheduled(pz::label::kPulseKey); ++i)
            frames(1);
        EXPECT_FALSE(counted->isScheduled(pz::label::kPulseKey));
    }
};

TEST_F(PzLabelTest, FittingShrinksToTheBoxAndNeverGrows) {
    Label* text = label("");
    text->setString("12345");
    // Every box below is a multiple of this measured size, so the expected scales do not depend on
    // the metrics of the font.
    const Size natural = text->getContentSize();
    ASSERT_GT(natural.width, 0);
    pz::label::setLabelAutoLayout(text, "12345", Size(natural.width * 4, natural.height * 4));
    EXPECT_FLOAT_EQ(text->getScale(), 1.0f);
    // Half the width asks for 0.5 and the full height for 1; the smaller ratio wins, so the text
    // fits both ways.
    pz::label::setLabelAutoLayout(text, "12345", Size(natural.width / 2, natural.height));
    EXPECT_FLOAT_EQ(text->getScale(), 0.5f);
    // A width of -1 takes the size the label has on screen now (half its natural size) as the box.
    pz::label::setLabelAutoLayout(text, "1234512345", Size(-1, 0));
    EXPECT_EQ(text->getString(), "1234512345");
    // The box is half the old width and the new text about twice as long, so 0.5 / 2 = 0.25. The
    // tolerance allows for glyph widths that do not add up exactly. The height of 0 passed with
    // the -1 plays no part.
    EXPECT_NEAR(text->getScale(), 0.25f, 0.02f);
    // A scale that none of the fits above produced, so an untouched label can be told from a
    // refitted one.
    text->setScale(0.7f);
    pz::label::setLabelAutoLayout(text, "", Size(10, 10));
    EXPECT_EQ(text->getString(), "");
    EXPECT_FLOAT_EQ(text->getScale(), 0.7f);  // an empty text has no size to fit
}

TEST_F(PzLabelTest, ACountStartsAtTheShownNumberAndEndsOnTheTarget) {
    // The count takes its start from the text itself: prefix and suffix are left out and the comma
    // is dropped, giving 1200.
    Label* score = label("Score 1,200 pts");
    std::vector<std::string> shown;
    pz::label::labelNumPulseAction(score, 1500, 1.0f, "Score ", " pts", "", true, 0.1f,
                                   [&] { shown.push_back(score->getString()); });
    // The call itself does not tick; the first callback comes with a later frame.
    EXPECT_TRUE(shown.empty());
    finishCount(score);
    // The first tick shows the start value unchanged and the last one the target, hence one more
    // text than steps. The callback runs after the label has its new text, or the last entry would
    // not be the target.
    ASSERT_EQ(shown.size(), 59u);  // N + 1 ticks for 58 steps
    EXPECT_EQ(shown.front(), "Score 1,200 pts");
    EXPECT_EQ(shown.back(), "Score 1,500 pts");
    EXPECT_EQ(score->getString(), "Score 1,500 pts");
}

TEST_F(PzLabelTest, LargeTargetsAndCountsDownEndExactly) {
    Label* big = label("0");
    // 20000001 lies above 2^24, where a float holds just every second integer, so a count kept in
    // float would end on 20000000. The target has to be shown from the int.
    pz::label::labelNumPulseAction(big, 20000001, 1.0f, "", "", "", false, 0, nullptr);
    Label* down = label("-5");
    // Both counts use the same schedule key at the same time, which works because schedules belong
    // to their own label.
    pz::label::labelNumPulseAction(down, INT_MIN, 0.5f, "", "", "", true, 0, nullptr);
    finishCount(big);
    finishCount(down);
    EXPECT_EQ(big->getString(), "20000001");
    EXPECT_EQ(down->getString(), "-2,147,483,648");
}

TEST_F(PzLabelTest, ACountTooShortForAStepShowsTheTargetAtOnce) {
    Label* score = label("10");
    int ticks = 0;
    // With no step to take, nothing is scheduled: the target and the single callback both come
    // inside this call, unlike in a longer count.
    pz::label::labelNumPulseAction(score, 77, 0.01f, "", "", "", false, 0, [&] { ++ticks; });
    EXPECT_EQ(score->getString(), "77");
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(score->isScheduled(pz::label::kPulseKey));
}

TEST_F(PzLabelTest, ASecondCountReplacesTheOneUnderWay) {
    Label* score = label("0");
    int firstTicks = 0;
    pz::label::labelNumPulseAction(score, 1000, 1.0f, "", "", "", false, 0, [&] { ++firstTicks; });
    // Ten frames leave the first count partway, so the second one meets a live schedule under the
    // same key.
    frames(10);
    const int seen = firstTicks;
    ASSERT_GT(seen, 0);
    int secondTicks = 0;
    pz::label::labelNumPulseAction(score, 5, 0.5f, "", "", "", false, 0, [&] { ++secondTicks; });
    finishCount(score);
    // Any further tick of the first count would raise this number, so it shows that the old
    // callback was dropped along with its schedule.
    EXPECT_EQ(firstTicks, seen);
    EXPECT_EQ(secondTicks, 30);
    EXPECT_EQ(score->getString(), "5");
}

TEST_F(PzLabelTest, ProgressTimersTakeTheSpritesPlace) {
    writePicture("bar.png", 8, 4);
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    engine::Sprite* bar = engine::Sprite::create("bar.png");
    ASSERT_NE(bar, nullptr);
    bar->setPosition(30, 40);
    holder->addChild(bar);
    // The timer takes over the sprite's parent and position, and the sprite leaves the tree to be
    // drawn through the timer. True makes the bar change along its height, with the midpoint at
    // the bottom left; false, used at the end, makes it change along its width.
    engine::ProgressTimer* timer = pz::progress::createProgressBar(bar, true);
    EXPECT_EQ(timer->getParent(), holder);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(timer->getPosition(), Vec2(30, 40));
    EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(0, 1));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(timer->getSprite(), bar);

    // Without a parent there is no place to take over, so the timer comes back unattached and the
    // caller has to add it.
    engine::Sprite* loose = engine::Sprite::create("bar.png");
    engine::ProgressTimer* radial = pz::progress::createProgressRad(loose);
    EXPECT_EQ(radial->getParent(), nullptr);
    EXPECT_EQ(radial->getType(), engine::ProgressTimer::Type::RADIAL);
    EXPECT_EQ(pz::progress::createProgressBar(engine::Sprite::create("bar.png"), false)->getBarChangeRate(),
              Vec2(1, 0));
}

}  // namespace
