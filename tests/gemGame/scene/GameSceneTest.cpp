// The game scene through real taps: it starts the saved game and shows its scores, the pause panel opens and
// closes, restart is refused while a game is ending, the game-over screen takes one replay, and games leave
// nothing behind.
#include "SceneStage.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/rules/GameEngine.h"
#include "jigsaw/scenes/CJigsawMapLayer.h"
#include "util/PzCoreAudio.h"

namespace tembril::test {
namespace {

class GameSceneTest : public SceneStage {};

const std::vector<Block> kFewBlocks = {{1, 0, 0, 2}, {3, 6, 0, 1}, {4, 0, 1, 1}};

TEST_F(GameSceneTest, StartsTheSavedGameInsideItsBoardAreaAndShowsTheScores) {
    data->bestScore = 12345;
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    ASSERT_NE(board.get(), nullptr);
    // The board hangs under nd_mid and not directly under the game view, so its positions are
    // relative to that node.
    EXPECT_EQ(board->getParent(), gameView->getMember("nd_mid"));
    EXPECT_EQ(gameEngine->getCellRef(6, 0)->colour, 3);
    // 620 is the score of the game that openGame() starts; the blocks do not carry it. The best
    // score is set before opening because the scene shows it from the start, with a comma between
    // thousands.
    EXPECT_EQ(labelText(gameView.get(), "lbCurScore"), "620");
    EXPECT_EQ(labelText(gameView.get(), "lbHighScore"), "12,345");
    EXPECT_EQ(labelText(gameView.get(), "lbGameScore"), lang("gLayer.CurScoreGT"));
    EXPECT_EQ(labelText(gameView.get(), "lbGameHiScore"), lang("gLayer.HighScoreGT"));
    EXPECT_FALSE(gameView->getMember("nd_5star")->isVisible());
    EXPECT_FALSE(gameView->getMember("nd_jigsaw")->isVisible());
    // With the jigsaw switch off its button does not exist at all, while the star and jigsaw nodes
    // exist but are hidden. Code that looks up cb_jigsaw has to expect null.
    EXPECT_EQ(gameView->getMember("cb_jigsaw"), nullptr);
}

TEST_F(GameSceneTest, PauseOpensAndClosesOncePerTapAndADragClosesIt) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    QCoreLayer* pause = member(gameView.get(), "cbPause");
    engine::Node* panel = gameView->getMember("nd_pause");
    tap(pause);
    // The paused state changes with the tap itself, while the panel needs time to slide, so its
    // visibility is checked only after 0.5 s.
    EXPECT_TRUE(gameView->isPaused());
    // Within 0.4 s the button is still disarmed.
    tap(pause);
    EXPECT_TRUE(gameView->isPaused());
    play(0.5f);
    EXPECT_TRUE(panel->isVisible());
    tap(pause);
    EXPECT_FALSE(gameView->isPaused());
    play(0.5f);
    EXPECT_FALSE(panel->isVisible());

    tap(pause);
    ASSERT_TRUE(gameView->isPaused());
    // The drag goes to the board, not to the button, and is enough to end the pause.
    drag(0, 6, 0, 4);
    EXPECT_FALSE(gameView->isPaused());
}

TEST_F(GameSceneTest, TheSoundButtonFlipsEachSwitchAndShowsTheEffectsOne) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    PzCoreAudio& audio = PzCoreAudio::instance();
    // The audio object is shared, so its switches may stand either way here. Starting with music
    // off and effects on shows that a tap flips each switch by itself: setting both to one value
    // could not give effects off and music on.
    if (audio.isMusicOn()) audio.switchBGMusic();
    if (!audio.isSoundOn()) audio.switchEFSound();
    tap(member(gameView.get(), "cbPause"));
    play(0.5f);
    QCoreLayer* sound = member(gameView.get(), "cbSound");
    tap(sound);
    EXPECT_FALSE(audio.isSoundOn());
    EXPECT_TRUE(audio.isMusicOn());
    // Music is on at this point, so the "off" frames prove that the icons follow the effects
    // switch.
    EXPECT_TRUE(showsFrame(sound->getMember<engine::Sprite>("icon1"), "btnEffectOff_2.png"));
    EXPECT_TRUE(showsFrame(sound->getMember<engine::Sprite>("icon2"), "btnEffectOff_3.png"));
    // Re-armed at once.
    tap(sound);
    EXPECT_TRUE(audio.isSoundOn());
    EXPECT_FALSE(audio.isMusicOn());
}

TEST_F(GameSceneTest, RestartStaysDisarmedFromTheGameOverTestUntilTheReplay) {
    // A best score of 100 lies below the 620 the game is opened with, so this game ends with a new
    // record.
    data->bestScore = 100;
    ASSERT_NE(openGame(nineRows()), nullptr);
    const int gamesBefore = data->finishedGames;
    QCoreLayer* restart = member(gameView.get(), "cbRestart");
    overflow();
    ASSERT_TRUE(gameEngine->isGameOver());
    // The restart button is reached through the pause panel, so the panel is opened while the game
    // is already ending.
    tap(member(gameView.get(), "cbPause"));
    play(0.5f);
    WXGameBoard* ended = board.get();
    // During the explosion: the tap neither restarts nor re-arms.
    tap(restart);
    EXPECT_EQ(gameView->getBoardLayer(), ended);
    EXPECT_FALSE(restart->_clickAllowed);
    // Six seconds cover the explosion and the opening of the game-over screen, which is null until
    // then.
    play(6);
    WXGameOver* over = gameView->getGameOverLayer();
    ASSERT_NE(over, nullptr);
    tap(restart);
    EXPECT_EQ(gameView->getBoardLayer(), ended);
    EXPECT_EQ(data->finishedGames, gamesBefore + 1);
    // The screen blocks what lies beneath: the pause button hears nothing.
    const bool paused = gameView->isPaused();
    tap(member(gameView.get(), "cbPause"));
    EXPECT_EQ(gameView->isPaused(), paused);

    // Two taps on replay while the screen slides out give one new game.
    QCoreLayer* replay = member(over, "btn_resume");
    tap(replay);
    WXGameBoard* replayed = gameView->getBoardLayer();
    EXPECT_NE(replayed, ended);
    // Arming the button by hand lets the second tap through to its handler, so the refusal has to
    // come from the game's own state and not just from the disarmed button.
    replay->_clickAllowed = true;
    tap(replay);
    EXPECT_EQ(gameView->getBoardLayer(), replayed);
    play(1);
    EXPECT_EQ(gameView->getGameOverLayer(), nullptr);
    follow();
    EXPECT_FALSE(gameEngine->isGameOver());
    // The replay starts a game but does not finish one: the count stays at the single end from
    // overflow().
    EXPECT_EQ(data->finishedGames, gamesBefore + 1);
    EXPECT_EQ(data->bestScore, 620) << "the new record, set once";

    // The new game may be restarted again.
    EXPECT_TRUE(restart->_clickAllowed);
    // The explosion's shake closed the pause panel: one tap opens it again.
    tap(member(gameView.get(), "cbPause"));
    play(0.5f);
    EXPECT_TRUE(gameView->getMember("nd_pause")->isVisible());
    tap(restart);
    EXPECT_NE(gameView->getBoardLayer(), replayed);
}

TEST_F(GameSceneTest, ARestartTakesTheOldBoardAndItsOverlaysAway) {
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    // Counted while a board is in place and before any tip frame is added, so every later game
    // must come back to exactly this number.
    const size_t children = gameView->getChildrenCount();
    for (int game = 0; game < 3; ++game) {
        follow();
        board->lineRemoveTips(4, 2);
        engine::Node* frame = board->reviveFrame;
        ASSERT_NE(frame, nullptr);
        // The frame is a child of the game view, not of the board. Removing the board alone would
        // leave it on screen, so the restart has to take it away separately.
        EXPECT_EQ(frame->getParent(), static_cast<engine::Node*>(gameView.get()));
        // Weak pointers observe the board and the frame without keeping them alive; they turn null
        // once the last owner lets go.
        engine::WeakPtr<WXGameBoard> old(board.get());
        engine::WeakPtr<engine::Node> oldFrame(frame);
        drag(0, 6, 0, 4);
        settle();
        gameView->restartGame(true);
        // The fixture's own references must go first, and the autorelease pool is drained below,
        // or these would keep the old board alive and the check would fail without any leak in the
        // scene.
        board = nullptr;
        gameEngine = nullptr;
        frames(2);
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(old.get(), nullptr) << "game " << game;
        EXPECT_EQ(oldFrame.get(), nullptr) << "game " << game;
        EXPECT_EQ(gameView->getChildrenCount(), children);
    }
}

TEST_F(GameSceneTest, WithTheJigsawSwitchTheSceneHasItsButtonAndCounters) {
    // The switch is set before openGame() because the scene decides on its jigsaw parts while it
    // is built.
    g_TBTest.jigsaw = true;
    ASSERT_NE(openGame(kFewBlocks), nullptr);
    auto* jigsaw = member(gameView.get(), "cb_jigsaw");
    ASSERT_NE(jigsaw, nullptr);
    EXPECT_TRUE(gameView->getMember("nd_jigsaw")->isVisible());
    // No picture is begun: the button shows no count.
    EXPECT_FALSE(jigsaw->getMember("lnJigsawTipNum")->isVisible());

    engine::Node* glow = gameView->getMember("ps_jigsaw");
    ASSERT_NE(glow, nullptr);
    gameView->freshJigsawTip(0);
    EXPECT_FALSE(glow->isVisible());
    gameView->freshJigsawTip(1);
    EXPECT_TRUE(glow->isVisible());
    // The label keeps the true count of 9, while the sprite uses the picture numbered 7. The two
    // frames are compared by their place in the texture.
    gameView->freshJigsawTip(9);
    EXPECT_EQ(labelText(gameView.get(), "lbPiecesTip"), "9");
    auto* pieces = gameView->getMember<engine::Sprite>("spPieces");
    EXPECT_EQ(
        pieces->getSpriteFrame()->getRect().origin.x,
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("puzzle_shoujikuai_7.png")->getRect().origin.x);

    // In the tutorial the button only re-arms; it never leaves the game.
    data->setInTutorial(true);
    tap(jigsaw);
    EXPECT_TRUE(jigsaw->_clickAllowed);
    EXPECT_EQ(gameView->getParent(), static_cast<engine::Node*>(scene.get()));
    // Out of the tutorial the button leaves the game for the picture wall.
    data->setInTutorial(false);
    tap(jigsaw);
    // The change of scene is not complete at the tap, so some frames have to run before the
    // running scene is compared.
    play(0.2f);
    EXPECT_NE(director->getRunningScene(), scene.get());
    ASSERT_FALSE(director->getRunningScene()->getChildren().empty());
    EXPECT_NE(dynamic_cast<CJigsawMapLayer*>(director->getRunningScene()->getChildren().front()), nullptr);
}

TEST_F(GameSceneTest, TheJigsawGameOverScreenShowsThePiecesGot) {
    g_TBTest.jigsaw = true;
    engine::RefPtr<WXGameOver> screen = WXGameOver::Layer();
    ASSERT_NE(screen.get(), nullptr);
    scene->addChild(screen.get());
    screen->freshUI(300, 900, 4, false);
    frames(1);
    // Unlike the screen without jigsaw, this one shows the full score after a single frame, with
    // no count-up.
    EXPECT_EQ(labelText(screen.get(), "lbCurScoreO"), "300");
    EXPECT_EQ(labelText(screen.get(), "lbHighScoreO"), "900");
    EXPECT_EQ(labelText(screen.get(), "lbPiecesTip"), "4");
    int replays = 0;
    // The callback adds up the reported values, so a total of 0 further down shows that the
    // hand-over to the picture wall is not reported as a replay.
    screen->_ownerCallback = [&](QCoreLayer*, int value) { replays += value; };
    EXPECT_TRUE(screen->isScheduled(WXGameOver::kWillHideKey));
    // After the pieces' opening (1.8 s) the screen hands them to the picture wall.
    play(1.5f);
    EXPECT_EQ(director->getRunningScene(), scene.get()) << "the pieces' opening lasts 1.8 s";
    play(0.5f);
    EXPECT_EQ(replays, 0);
    ASSERT_FALSE(director->getRunningScene()->getChildren().empty());
    auto* wall = dynamic_cast<CJigsawMapLayer*>(director->getRunningScene()->getChildren().front());
    ASSERT_NE(wall, nullptr);
    // The wall learns what to do from its parameters: the 4 given to freshUI() must arrive as a
    // number beside the type "unlock".
    EXPECT_EQ(wall->_params["type"].string_value(), "unlock");
    EXPECT_EQ(wall->_params["pieces"].int_value(), 4);
}

}  // namespace
}  // namespace tembril::test
