// The revive offer and the rating view through real taps: declining ends the game once and leaves no button
// armed, continuing without a ready video does nothing, the rating view needs a star, counts only the stars it
// shows, and ends the game however it is left. Both dim and block the board beneath.
#include "SceneStage.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/rules/GameEngine.h"
#include "sdk/NativeUtilities.h"

namespace tembril::test {
namespace {

class DialogsTest : public SceneStage {};

// Each entry is colour, column, row and width: {3, 6, 0, 1} is a single of colour 3 at column 6 of
// row 0. Columns 2 to 5 of that row are free, so the single has room to slide left if a drag
// reaches the board.
const std::vector<Block> kFewBlocks = {{1, 0, 0, 2}, {3, 6, 0, 1}, {4, 0, 1, 1}};

TEST_F(DialogsTest, DecliningTheReviveEndsTheGameOnceAndDisarmsBothButtons) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    const int games = data->finishedGames;
    gameView->showRiverView(640);
    QCoreLayer* offer = gameView->getReviveView();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(labelText(offer, "lbScore"), "SCORE:640");
    QCoreLayer* goOn = member(offer, "cb_goon");
    QCoreLayer* close = member(offer, "cb_close");

    // The offer blocks the board: a drag beneath it moves nothing.
    drag(0, 6, 0, 4);
    // drag() takes row before column, getCellRef() column before row. Had the drag to column 4 got
    // through, colour 3 would have left cell (6, 0).
    EXPECT_EQ(gameEngine->getCellRef(6, 0)->colour, 3);

    tap(close);
    EXPECT_TRUE(gameEngine->isGameOver());
    EXPECT_FALSE(goOn->_clickAllowed);
    EXPECT_FALSE(close->_clickAllowed);
    // A tap on "continue" while "out" plays changes nothing.
    tap(goOn);
    EXPECT_TRUE(gameEngine->isGameOver());
    // A second end, caused by the tap on the disarmed button, would give games + 2.
    EXPECT_EQ(data->finishedGames, games + 1);
    play(0.5f);
    EXPECT_FALSE(offer->isVisible());
}

TEST_F(DialogsTest, ContinuingWithoutAReadyVideoDoesNothingAndCloseStillWorks) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    gameView->showRiverView(10);
    QCoreLayer* offer = gameView->getReviveView();
    QCoreLayer* goOn = member(offer, "cb_goon");
    tap(goOn);
    EXPECT_TRUE(offer->isVisible());
    // The tap disarms the button, and with no video ready nothing arms it again; the next offer
    // has to.
    EXPECT_FALSE(goOn->_clickAllowed);
    EXPECT_FALSE(gameEngine->isGameOver());
    tap(member(offer, "cb_close"));
    EXPECT_TRUE(gameEngine->isGameOver());

    // A later offer reuses the view and arms both buttons again.
    gameView->showRiverView(20);
    EXPECT_EQ(gameView->getReviveView(), offer);
    EXPECT_TRUE(goOn->_clickAllowed);
    EXPECT_TRUE(member(offer, "cb_close")->_clickAllowed);
}

// A star missing from the view gives false, so the expectation fails instead of dereferencing
// null. The frame is on the child sprite named "star", not on the tapped layer.
bool starShows(QCoreLayer* star, const char* frame) {
    return star && showsFrame(star->getMember<engine::Sprite>("star"), frame);
}

TEST_F(DialogsTest, RatingNeedsAStarShowsTheChoiceAndEndsTheGame) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    gameView->showRateView1();
    QCoreLayer* rate = gameView->getRateView();
    ASSERT_NE(rate, nullptr);
    QCoreLayer* ok = member(rate, "cl_ok");
    EXPECT_EQ(labelText(ok, "lbRateTitle"), lang("framework.rating2.submit"));
    EXPECT_NE(labelText(rate, "lbTitle").find(getAppName()), std::string::npos);

    // Without a star the tap must also leave the button armed, or a star chosen afterwards could
    // not be submitted.
    tap(ok);
    EXPECT_EQ(gameView->getRateView(), rate);
    EXPECT_TRUE(ok->_clickAllowed);
    drag(0, 6, 0, 4);
    EXPECT_EQ(gameEngine->getCellRef(6, 0)->colour, 3) << "the view blocks the board";

    tap(member(rate, "star4"));
    // The caption follows the choice: 4 stars ask for feedback, while 5 bring back the caption
    // shown before any choice.
    EXPECT_EQ(labelText(ok, "lbRateTitle"), lang("framework.rating2.feedback"));
    EXPECT_FALSE(ok->getMember("sp_rate3")->isVisible());
    tap(member(rate, "star5"));
    EXPECT_EQ(labelText(ok, "lbRateTitle"), lang("framework.rating2.submit"));
    for (int j = 1; j <= 5; ++j)
        EXPECT_TRUE(starShows(member(rate, ("star" + std::to_string(j)).c_str()), "rate_btn_xingxing_2.png"));
    // Lowering the choice from 5 to 2 must put star 3 back to the unlit frame as well as change
    // the count.
    tap(member(rate, "star2"));
    EXPECT_TRUE(starShows(member(rate, "star3"), "rate_btn_xingxing.png"));
    EXPECT_TRUE(starShows(member(rate, "star2"), "rate_btn_xingxing_2.png"));
    EXPECT_EQ(gameView->rateStars(), 2);

    tap(ok);
    EXPECT_TRUE(data->rated);
    play(0.5f);
    EXPECT_EQ(gameView->getRateView(), nullptr);
    EXPECT_TRUE(gameEngine->isGameOver());
}

TEST_F(DialogsTest, ARatingViewOpenedAgainCountsNoStarsItDoesNotShow) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    gameView->showRateView1();
    tap(member(gameView->getRateView(), "star3"));
    ASSERT_EQ(gameView->rateStars(), 3);
    tap(member(gameView->getRateView(), "cl_close"));
    play(0.5f);
    ASSERT_EQ(gameView->getRateView(), nullptr);
    EXPECT_FALSE(data->rated);

    gameView->showRateView1();
    EXPECT_EQ(gameView->rateStars(), 0);
    QCoreLayer* ok = member(gameView->getRateView(), "cl_ok");
    // The count is read from gameView, which outlives the rating view. If the 3 from the closed
    // view carried over, this tap would submit a rating the new view does not show.
    tap(ok);
    EXPECT_NE(gameView->getRateView(), nullptr);
    EXPECT_FALSE(data->rated);
}

TEST_F(DialogsTest, AMissingReviveSceneEndsTheGameInsteadOfHoldingIt) {
    // The callback changes the name through its reference, so the load looks for an absent file.
    // It is set on the shared FileUtils instance, hence the reset to null at the end of the test.
    engine::FileUtils::getInstance()->setPathRedirect([](std::string&, std::string& file) {
        if (file == "contiune.kelream") file = "absent.kelream";
    });
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    gameView->showRiverView(10);
    EXPECT_EQ(gameView->getReviveView(), nullptr);
    // With no view there is no close button to end the game, so the failed load has to end it.
    EXPECT_TRUE(gameEngine->isGameOver());
    engine::FileUtils::getInstance()->setPathRedirect(nullptr);
}

TEST_F(DialogsTest, MissingOverlayAndGameOverScenesAreSkippedAndTheGameGoesOn) {
    engine::FileUtils::getInstance()->setPathRedirect([](std::string&, std::string& file) {
        if (file == "overLayer0_2.kelream" || file == "help_hand.kelream") file = "absent.kelream";
    });
    data->setInTutorial(true);
    ASSERT_NE(openGame({}), nullptr);
    play(1);
    EXPECT_NE(board->getTutorialRef(), nullptr);
    EXPECT_EQ(board->tutorialHand, nullptr);
    EXPECT_NE(board->tutorialMask, nullptr);

    data->setInTutorial(false);
    gameView->restartGame(false);
    frames(2);
    // The restart replaces the board, so follow() must point board and gameEngine at the new one
    // before they are used again.
    follow();
    WXGameBoard* ended = board.get();
    gameView->engineWillGameOver();
    ASSERT_TRUE(gameEngine->isGameOver());
    // With no game-over screen to replay from, the next game starts when the screen would have opened.
    play(6);
    EXPECT_EQ(gameView->getGameOverLayer(), nullptr);
    EXPECT_NE(gameView->getBoardLayer(), ended);
    follow();
    EXPECT_FALSE(gameEngine->isGameOver());
    engine::FileUtils::getInstance()->setPathRedirect(nullptr);
}

}  // namespace
}  // namespace tembril::test
