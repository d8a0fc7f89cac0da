// The jigsaw level's win panel with its real board, tray and scene file, pressed by fingers: a restart of the
// finished level, Next into an open level, past the last one and into the line game from the tip, and the
// completion animation.
#include <gtest/gtest.h>

#include <string>

#include "LevelSceneStage.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "jigsaw/scenes/Recovery.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

class LevelWinPanel : public LevelSceneStage {
protected:
    void TearDown() override {
        CbCfg::instance()->nextLevelThroughWall = true;
        Recovery* record = Recovery::getInstance();
        record->setEnable(true);
        record->store().eraseAll();
        record->setEnable(false);
        LevelSceneStage::TearDown();
    }

    /// Opens a level and completes its picture; the win panel is up when this returns.
    void winLevel(int number) {
        ASSERT_TRUE(openLevel(number));
        play(0.5f);
        finishPicture();
        ASSERT_TRUE(runUntil([&] { return layer->getBoard()->beFinishedCurLvl(); }, 5));
        play(3.0f);
        ASSERT_TRUE(layer->getMember("ndWin")->isVisible());
    }
    /// The parameters the picture wall was opened with; null while the level scene still runs.
    pz::Json wallParams() const {
        engine::Scene* wall = director->getRunningScene();
        if (wall == scene.get()) return pz::Json();
        for (engine::Node* child : wall->getChildren())
            if (auto* gallery = dynamic_cast<QCoreLayer*>(child)) return gallery->_params;
        return pz::Json();
    }
    bool piecesCut() const {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(level.pieceFramePrefix + "1.png");
    }
};

// The win panel's restart clears the finished flag before the level starts again, so the board starts in play
// mode from an empty board with every piece back in the tray and the tray shown again.
TEST_F(LevelWinPanel, RestartFromTheWinPanelPlaysTheFinishedLevelAgainFromTheTray) {
    winLevel(3);
    EXPECT_EQ(CDataCenter::instance()->_finishedJigsawDic["3"], 1);
    const engine::WeakPtr<CJigsawBoard> won(layer->getBoard());
    pressButton("btnWinRestart");
    play(1.5f);
    EXPECT_EQ(won.get(), nullptr) << "the won board is released";
    CJigsawBoard* board = layer->getBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->getMode(), JigsawModePlay);
    EXPECT_FALSE(board->beFinishedCurLvl());
    EXPECT_TRUE(board->getPieceContainerVec().empty());
    EXPECT_EQ(int(trayIds().size()), kPieces);
    EXPECT_TRUE(layer->getMember("lnClassicJigsaw")->isVisible());
    EXPECT_TRUE(layer->getTray()->isVisible());
    EXPECT_EQ(CDataCenter::instance()->_finishedJigsawDic["3"], 0);
}

// Next from the win panel, by where the next level stands: past the last level back to the wall with the level
// finished; an open next level back to the wall for the interstitial; and, when a next level is opened in place,
// that level on a new board with the resume record moved on. In every case the old picture's pieces are freed.
TEST_F(LevelWinPanel, NextLeavesForTheWallOrOpensTheNextLevelInPlace) {
    struct Case {
        const char* name;
        int level;
        int opened;
        bool throughWall;
        const char* reason;  // null: the level scene stays
    };
    for (const Case& c : {Case{"last level", kLevels, kLevels, true, ""}, Case{"open next", 3, 4, true, "backForAD"},
                          Case{"in place", 5, 6, false, nullptr}}) {
        SCOPED_TRACE(c.name);
        CDataCenter::instance()->_openedJigsawCnt = c.opened;
        CbCfg::instance()->nextLevelThroughWall = c.throughWall;
        // The next level's package is on the device: only the interstitial's rule sends the player to the wall.
        for (jigsawLevelCfg& each : g_levelsCfgArr)
            each.downloaded = true;
        director->replaceScene(scene.get());
        frames(2);
        Recovery* record = Recovery::getInstance();
        record->setEnable(true);
        record->trackGame(Recovery::kJigsaw, {{Recovery::PlayLevel, c.level}});
        winLevel(c.level);
        const engine::WeakPtr<CJigsawBoard> won(layer->getBoard());
        pressButton("btnNextGame");
        play(1.5f);
        if (c.reason) {
            const pz::Json params = wallParams();
            ASSERT_TRUE(params.is_object());
            EXPECT_EQ(params["type"].string_value(), "back");
            EXPECT_EQ(params["curPlayIdx"].int_value(), c.level - 1);
            EXPECT_EQ(params["finish"].int_value(), 1);
            EXPECT_EQ(params["backReason"].string_value(), c.reason);
            EXPECT_FALSE(piecesCut());
            continue;
        }
        EXPECT_EQ(director->getRunningScene(), scene.get());
        EXPECT_EQ(won.get(), nullptr);
        ASSERT_TRUE(layer->getBoard());
        EXPECT_EQ(layer->getLevel(), c.level + 1);
        EXPECT_EQ(layer->getBoard()->getLevelCode(), c.level + 1);
        EXPECT_EQ(int(trayIds().size()), kPieces);
        EXPECT_TRUE(piecesCut()) << "the next level cuts its own picture";
        EXPECT_EQ(record->lastParams().at(Recovery::PlayLevel).int_value(), c.level + 1);
    }
}

// With the next level locked, the tip's OK acts once: the board's state is written and the line game replaces
// the level scene.
TEST_F(LevelWinPanel, TheTipsOkSavesTheBoardAndGoesToTheLineGame) {
    CDataCenter::instance()->_openedJigsawCnt = 3;
    winLevel(3);
    const std::string state = dataDir() + _JigsawProfileKey(false, 3, -1);
    engine::FileUtils::getInstance()->removeFile(state);
    pressButton("btnNextGame");
    QCoreLayer* tip = layer->getTipLayer();
    ASSERT_TRUE(tip);
    pressButton("btnTipOk", tip);
    play(1.0f);
    EXPECT_NE(director->getRunningScene(), scene.get());
    const pz::Json saved = readJson(state);
    ASSERT_TRUE(saved.is_object()) << "the board's state is written";
    EXPECT_EQ(layer->getTipLayer(), nullptr);
    // A second OK on the same layer does nothing more.
    engine::FileUtils::getInstance()->removeFile(state);
    layer->onTipOk(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(1.0f);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(state));
}

// The completion animation shows over the level at the window's middle, plays its one timeline and hides itself
// after that timeline and 0.3 s more; it is made once per layer.
TEST_F(LevelWinPanel, TheCompletionAnimationShowsForItsTimelineAndHidesItself) {
    ASSERT_TRUE(openLevel(3));
    const float shown = layer->playAllCompletedOverSkel();
    engine::SkeletonAnimation* skel = layer->getOverSkel();
    ASSERT_TRUE(skel);
    ASSERT_GT(skel->getDuration("1"), 0);
    EXPECT_FLOAT_EQ(shown, skel->getDuration("1") + 0.3f);
    EXPECT_EQ(skel->getParent(), layer.get());
    EXPECT_EQ(skel->getLocalZOrder(), 10000);
    const engine::Size window = director->getWinSize();
    EXPECT_EQ(skel->getPosition(), engine::Vec2(window.width * 0.5f, window.height * 0.5f + 30));
    EXPECT_TRUE(skel->isVisible());
    ASSERT_TRUE(skel->getCurrent(1));
    EXPECT_EQ(skel->getCurrent(1)->getAnimationName(), "1");
    EXPECT_FALSE(skel->getCurrent(1)->getLoop());
    play(shown - 0.1f);
    EXPECT_TRUE(skel->isVisible());
    play(0.2f);
    EXPECT_FALSE(skel->isVisible());
    layer->cacheAllCompletedOverSkel();
    EXPECT_EQ(layer->getOverSkel(), skel);
}

}  // namespace
}  // namespace tembril::test
