// The jigsaw level scene with its real board, tray and board view: how a level opens and lays out, the tray's
// first order (also from a damaged file), the tutorial played by drags and a restart after it, the save on going
// to the background, a level that no list holds, the locked next level and the share screen's progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "LevelSceneStage.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "sdk/GameEvents.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

std::vector<int> sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}
std::vector<int> range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}
engine::Vec2 centre(const std::vector<engine::Vec2>& rect) {
    return (rect[0] + rect[1]) * 0.5f;
}

class LevelScene : public LevelSceneStage {
protected:
    /// Plays the tutorial's steps by dragging each guided piece to its tile; the number of drags.
    int playTutorial() {
        int drags = 0;
        while (layer->getBoard() && layer->getBoard()->isGuiding() && drags < 12) {
            const auto rects = layer->getBoard()->getGuideRects2World();
            if (rects.size() < 2) {
                play(0.5f);
                continue;
            }
            drag(centre(rects[0]), centre(rects[1]));
            ++drags;
            play(1.0f);
        }
        return drags;
    }
    /// The parameters the picture wall was opened with; null when the level scene is still running.
    pz::Json wallParams() const {
        engine::Scene* wall = director->getRunningScene();
        if (wall == scene.get()) return pz::Json();
        for (engine::Node* child : wall->getChildren())
            if (auto* gallery = dynamic_cast<QCoreLayer*>(child)) return gallery->_params;
        return pz::Json();
    }
    /// The pieces that lie on the board away from their home tiles, with the tile each lies on.
    static std::map<int, CJigsawBoard::TPos> piecesAwayFromHome(const CJigsawBoard* board) {
        std::map<int, CJigsawBoard::TPos> away;
        for (const CPieceContainer* group : board->getPieceContainerVec())
            for (const auto& [tile, id] : group->getOccupyPieces())
                if (tile != home(id)) away.emplace(id, tile);
        return away;
    }
    engine::Label* percentLabel() const { return layer->getMember<engine::Label>("lbShareVMPercent"); }
};

TEST_F(LevelScene, OpenedWithALevelOnlyItPlaysThatLevelOutsideStoryMode) {
    ASSERT_TRUE(openLevel(3));
    EXPECT_EQ(layer->getLevel(), 3);
    EXPECT_FALSE(layer->isStoryMode());
    EXPECT_EQ(layer->getBookIdx(), -1);
    ASSERT_TRUE(layer->getBoard());
    EXPECT_EQ(layer->getBoard()->getLevelCode(), 3);
    EXPECT_FALSE(layer->getBoard()->isGuiding());
    EXPECT_EQ(sorted(trayIds()), range(1, kPieces));
}

// The board lies strictly inside the screen's width, below the top bar and above the tray, on every screen.
TEST_F(LevelScene, TheBoardSitsBetweenTheTopBarAndTheTrayOnEveryScreen) {
    for (const auto& [width, height] : {std::pair{640.0f, 1136.0f}, {640.0f, 1493.0f}, {852.0f, 1136.0f}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        useWindow(width, height);
        ASSERT_TRUE(openLevel(3));
        engine::Node* board = layer->getBoardLayer();
        EXPECT_EQ(board->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        const engine::Rect box = pz::node::boundingBox(board, true);
        EXPECT_GT(box.getMinX(), 0);
        EXPECT_LT(box.getMaxX(), width);
        const float topBar = pzui::getCenterPosInWorld(layer->getMember("nTopHeight")).y;
        EXPECT_LT(box.getMaxY(), topBar);
        engine::Node* tray = layer->getMember("lnClassicJigsaw");
        const float trayTop =
            tray->convertToWorldSpace(engine::Vec2(0, 0)).y + layer->getBottomScrollViewCellSize().height + 36;
        EXPECT_GT(box.getMinY(), trayTop);
        EXPECT_FLOAT_EQ(layer->getScrollViewZoomScale(), 1.0f);
    }
}

// Only a saved order that holds each piece left in the tray exactly once is taken; anything else is replaced by
// a fresh order of every such piece.
TEST_F(LevelScene, OnlyAPermutationOfTheTrayPiecesIsTakenAsTheSavedOrder) {
    ASSERT_TRUE(openLevel(3));
    const std::vector<int> placed = {1, 2, 3};
    const std::vector<int> left = range(4, kPieces);
    std::vector<int> reversed(left.rbegin(), left.rend());
    EXPECT_EQ(layer->trayOrder(reversed, placed, kPieces), reversed);

    std::vector<int> repeated = reversed;
    repeated[0] = repeated[1];
    std::vector<int> withPlaced = reversed;
    withPlaced[0] = 2;
    std::vector<int> outOfRange = reversed;
    outOfRange[0] = kPieces + 7;
    std::vector<int> shorter(reversed.begin() + 1, reversed.end());
    for (const auto& damaged : {repeated, withPlaced, outOfRange, shorter}) {
        std::vector<int> order = layer->trayOrder(damaged, placed, kPieces);
        std::vector<int> inTray;
        for (int id : order)
            if (std::find(placed.begin(), placed.end(), id) == placed.end()) inTray.push_back(id);
        EXPECT_EQ(sorted(inTray), left);
    }
}

TEST_F(LevelScene, ADamagedSavedTrayOrderStillShowsEveryPieceOnce) {
    ASSERT_TRUE(openLevel(2));
    pz::Json::object state = layer->getBoard()->getStateData().object_items();
    pz::Json::array damaged;
    for (int i = 0; i < kPieces; ++i)
        damaged.emplace_back(i < 10 ? 5 : i + 1);  // the right length, but piece 5 ten times
    state["_piecesAllInBottomOrder"] = damaged;
    layer->removeFromParent();
    layer = nullptr;
    frames(2);
    writeFile(saveFile(), pz::Json(state).dump());
    ASSERT_TRUE(openLevel(2));
    EXPECT_EQ(sorted(trayIds()), range(1, kPieces));
}

TEST_F(LevelScene, GoingToTheBackgroundWritesTheBoardsState) {
    ASSERT_TRUE(openLevel(2));
    engine::FileUtils::getInstance()->removeFile(saveFile());
    director->getEventDispatcher()->dispatchCustomEvent(CJigsawGameLayer::kBackgroundEvent);
    const pz::Json saved = readJson(saveFile());
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["_piecesAllInBottomOrder"].array_items().size(), size_t(kPieces));
}

TEST_F(LevelScene, ALevelThatNoListHoldsStartsNoBoardAndSavesNothing) {
    ASSERT_TRUE(openLevel(0));
    EXPECT_EQ(layer->getBoard(), nullptr);
    director->getEventDispatcher()->dispatchCustomEvent(CJigsawGameLayer::kBackgroundEvent);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dataDir() + _JigsawProfileKey(false, 0, -1)));
}

// The first level's tutorial is played by drags; a restart runs it again, and the guided piece dropped on the
// tray stays on the new board instead of entering a tray that still served the old one.
TEST_F(LevelScene, ARestartAfterTheTutorialKeepsTheGuidedPieceOffTheTray) {
    ASSERT_TRUE(openLevel(1));
    ASSERT_TRUE(layer->getBoard()->isGuiding());
    EXPECT_EQ(layer->getTray(), nullptr);
    EXPECT_TRUE(layer->getTutorialLayer());
    EXPECT_EQ(playTutorial(), 7);
    ASSERT_FALSE(layer->getBoard()->isGuiding());
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
    ASSERT_TRUE(layer->getTray());
    EXPECT_EQ(layer->getTray()->getJigsawBoard(), layer->getBoard());

    engine::WeakPtr<CJigsawBoard> old(layer->getBoard());
    layer->onRestartPop(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    EXPECT_EQ(old.get(), nullptr);
    CJigsawBoard* fresh = layer->getBoard();
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->isGuiding());
    // Until the new tutorial ends, tray and shape display hold no board at all, never the released one.
    EXPECT_EQ(layer->getTray()->getJigsawBoard(), nullptr);
    EXPECT_EQ(layer->getShapeDisplay()->getJigsawBoard(), nullptr);

    const auto rects = fresh->getGuideRects2World();
    ASSERT_GE(rects.size(), 2u);
    const size_t groups = fresh->getPieceContainerVec().size();
    drag(centre(rects[0]), engine::Vec2(320, 150));
    play(1.0f);
    EXPECT_EQ(fresh->getPieceContainerVec().size(), groups);
}

// A fresh first level played by drags alone: a guided piece dropped on the wrong tile comes back, the seven
// guided drops end the tutorial, every other piece is dragged from the tray to its place, and the picture is one
// whole group under the win panel; back on the wall the level counts as finished.
TEST_F(LevelScene, AFreshFirstLevelIsPlayedByDragsToTheWinPanel) {
    ASSERT_TRUE(openLevel(1));
    play(0.5f);
    CJigsawBoard* board = layer->getBoard();
    ASSERT_TRUE(board->isGuiding());
    const std::set<GroupTiles> before = groupsOf(board);
    const auto rects = board->getGuideRects2World();
    ASSERT_GE(rects.size(), 2u);
    drag(centre(rects[0]), centre(rects[0]) + engine::Vec2(0, 260));
    play(1.0f);
    EXPECT_EQ(groupsOf(board), before);
    EXPECT_TRUE(board->isGuiding());

    EXPECT_EQ(playTutorial(), 7);
    ASSERT_FALSE(board->isGuiding());
    // The tutorial's last wave leaves loose pieces on the board, away from their tiles; those are the player's.
    EXPECT_FALSE(piecesAwayFromHome(board).empty());
    // One move of a loose piece toward its tile. Two loose pieces can lie on each other's tiles; then the one on
    // the other's tile first goes to a tile still free (that of the last tray piece).
    const auto moveOneLoosePiece = [&] {
        const auto away = piecesAwayFromHome(board);
        if (away.empty()) return;
        ASSERT_TRUE(runUntil([&] { return board->isInputEnabled(); }, 2, 1.0f / 60));
        const auto [id, tile] = *away.begin();
        const auto blocker =
            std::find_if(away.begin(), away.end(), [&](const auto& entry) { return entry.second == home(id); });
        if (blocker != away.end() && !trayIds().empty())
            drag(tileOnScreen(blocker->second), tileOnScreen(home(trayIds().back())), 8);
        else
            drag(tileOnScreen(tile), tileOnScreen(home(id)), 8);
        frames(2);
    };
    // Every tray piece is lifted right after the drop before it (a tray piece's or a loose piece's, while that
    // group still settles and the row still closes its gap), and lands on its tile.
    for (int drop = 0; drop < kPieces && !trayIds().empty(); ++drop) {
        moveOneLoosePiece();
        const int id = trayIds().front();
        const engine::Vec2 cell = trayCellAt(id);
        ASSERT_NE(cell, engine::Vec2(-1, -1)) << id;
        dragOutOfTray(cell, tileOnScreen(home(id)));
        play(drop % 2 ? 0.05f : 0.15f);
        ASSERT_EQ(piecesAwayFromHome(board).count(id), 0u) << "tray piece " << id;
    }
    for (int move = 0; move < kPieces && !piecesAwayFromHome(board).empty(); ++move) {
        moveOneLoosePiece();
        play(0.5f);
    }
    EXPECT_TRUE(trayIds().empty());
    ASSERT_TRUE(runUntil([&] { return board->beFinishedCurLvl(); }, 5));
    play(3.0f);
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(board->getPieceContainerVec().front()->pieceCount(), size_t(kPieces));
    EXPECT_TRUE(layer->getMember("ndWin")->isVisible());
    EXPECT_EQ(CDataCenter::instance()->_finishedJigsawDic["1"], 1);
    screenshot("played_640x1136.png");
    // Home from the win panel: the wall hears that the first frame is finished.
    pressButton("btnWinHome");
    play(1.0f);
    const pz::Json params = wallParams();
    EXPECT_EQ(params["type"].string_value(), "back");
    EXPECT_EQ(params["curPlayIdx"].int_value(), 0);
    EXPECT_EQ(params["finish"].int_value(), 1);
}

// Level 2: five pieces placed, a loose one put back, the tray scrolled, then the background and a kill: the same
// board comes back with the tray in its saved order, in which the piece put back comes last.
TEST_F(LevelScene, AKillAfterTheBackgroundBringsBackTheBoardAndTheTrayOrder) {
    ASSERT_TRUE(openLevel(2));
    play(0.5f);
    // Tiles apart from one another, so that no two of the pieces join.
    const CJigsawBoard::TPos spots[] = {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}};
    for (const CJigsawBoard::TPos& spot : spots) {
        const int id = trayIds().front();
        dragOutOfTray(trayCellAt(id), tileOnScreen(spot));
        play(0.6f);
    }
    CJigsawBoard* board = layer->getBoard();
    ASSERT_EQ(trayIds().size(), size_t(kPieces - 5));
    CPieceContainer* loose = nullptr;
    for (CPieceContainer* group : board->getPieceContainerVec())
        if (group->pieceCount() == 1) loose = group;
    ASSERT_TRUE(loose);
    const auto [looseTile, looseId] = *loose->getOccupyPieces().begin();
    drag(tileOnScreen(looseTile), trayCellAt(trayIds()[2]), 8);
    play(0.6f);
    ASSERT_EQ(trayIds().size(), size_t(kPieces - 4));
    EXPECT_NE(std::find(trayIds().begin(), trayIds().end(), looseId), trayIds().end());
    const engine::Vec2 inTray = trayCellAt(trayIds()[3]);
    drag(inTray, inTray - engine::Vec2(240, 0), 8);
    play(1.0f);

    director->getEventDispatcher()->dispatchCustomEvent(CJigsawGameLayer::kBackgroundEvent);
    const std::string saved = engine::FileUtils::getInstance()->getStringFromFile(saveFile());
    const std::set<GroupTiles> groups = groupsOf(board);
    const std::vector<int> order = trayIds();
    ASSERT_EQ(readJson(saveFile())["_piecesAllInBottomOrder"].array_items().size(), order.size());
    // A kill: nothing after the background's save reaches the file.
    layer->removeFromParent();
    layer = nullptr;
    frames(2);
    writeFile(saveFile(), saved);

    ASSERT_TRUE(openLevel(2));
    EXPECT_EQ(groupsOf(layer->getBoard()), groups);
    EXPECT_EQ(trayIds(), order);
    // The tray's list keeps the order in which cells joined it: the piece put back comes last, wherever it
    // was dropped in the row.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), looseId);
    const std::vector<engine::Node*> cells = layer->getTray()->getCurCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back()->getTag(), int(cells.size()) - 1);  // the restored row shows it in its last slot
}

// Next while the next level is locked opens the tip and leaves the player on the win panel with the pieces' images.
TEST_F(LevelScene, NextWhileTheNextLevelIsLockedShowsTheTipAndKeepsThePieces) {
    ASSERT_TRUE(openLevel(1));
    const std::string pieceFrame = level.pieceFramePrefix + "1.png";
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(pieceFrame));
    layer->onNextGame(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    ASSERT_TRUE(layer->getTipLayer());
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(pieceFrame));
    pressButton("btnTipClose", layer->getTipLayer());
    EXPECT_EQ(layer->getTipLayer(), nullptr);
    EXPECT_TRUE(layer->getBoard());
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(pieceFrame));
}

// The encoder's progress fills the second half; its end brings the buttons back, and a failure shows 0 %.
TEST_F(LevelScene, TheShareScreenShowsTheEncoderAndNeverAFailureAsDone) {
    ASSERT_TRUE(openLevel(3));
    layer->onShareClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    ASSERT_TRUE(layer->getShareLayer());
    ASSERT_TRUE(percentLabel());
    const auto percent = [](int value) {
        executeCppNotiFun("VMPercent", "{\"percent\":" + std::to_string(value) + "}");
    };
    for (const auto& [sent, shown] : {std::pair{0, "50%"}, {1, "50%"}, {98, "99%"}, {100, "100%"}}) {
        percent(sent);
        EXPECT_EQ(percentLabel()->getString(), shown) << sent;
    }
    executeCppNotiFun("VMPercent", "{\"percent\":\"soon\"}");
    EXPECT_EQ(percentLabel()->getString(), "100%");

    auto* shareVideo = layer->getMember<engine::ControlButton>("btnShareVido");
    ASSERT_TRUE(shareVideo);
    shareVideo->setEnabled(false);
    percent(-1);
    EXPECT_EQ(percentLabel()->getString(), "0%");
    EXPECT_TRUE(shareVideo->isEnabled());
    EXPECT_FLOAT_EQ(layer->getShareProgress()->getPercentage(), 0);

    layer->onShareClose(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    EXPECT_EQ(layer->getShareLayer(), nullptr);
    percent(37);  // no listener is left to hear it
}

// A finished picture opens the win panel over the whole picture, with the tray put away and Next enabled; the
// share screen opens over it. On every screen (pictures saved for a look when asked).
TEST_F(LevelScene, AFinishedPictureOpensTheWinPanelAndTheShareScreenOnEveryScreen) {
    int number = 3;
    for (const auto& [width, height, name] :
         {std::tuple{640.0f, 1136.0f, "640x1136"}, {640.0f, 1493.0f, "540x1260"}, {852.0f, 1136.0f, "768x1024"}}) {
        SCOPED_TRACE(name);
        useWindow(width, height);
        ASSERT_TRUE(openLevel(number++));
        play(0.5f);
        screenshot(std::string("level_") + name + ".png");
        finishPicture();
        ASSERT_TRUE(runUntil([&] { return layer->getBoard()->beFinishedCurLvl(); }, 5));
        play(3.0f);
        EXPECT_EQ(layer->getBoard()->getPieceContainerVec().size(), 1u);
        EXPECT_FALSE(layer->getMember("lnClassicJigsaw")->isVisible());
        EXPECT_TRUE(layer->getMember("ndWin")->isVisible());
        auto* next = layer->getMember<engine::ControlButton>("btnNextGame");
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->isVisible() && next->isEnabled());
        screenshot(std::string("win_") + name + ".png");
        pressButton("btnWinShare");
        ASSERT_TRUE(layer->getShareLayer());
        screenshot(std::string("share_") + name + ".png");
        pressButton("btnShareBack");
        EXPECT_EQ(layer->getShareLayer(), nullptr);
        // The next level is locked: Next shows the tip, whose close leaves the win panel as it was.
        pressButton("btnNextGame");
        ASSERT_TRUE(layer->getTipLayer());
        screenshot(std::string("tip_") + name + ".png");
        pressButton("btnTipClose", layer->getTipLayer());
        EXPECT_EQ(layer->getTipLayer(), nullptr);
        EXPECT_TRUE(layer->getMember("ndWin")->isVisible());
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(level.pieceFramePrefix + "1.png"));
    }
}

TEST_F(LevelScene, PauseOpensAndClosesItsPanelButNotInTheTutorial) {
    ASSERT_TRUE(openLevel(1));
    ASSERT_TRUE(layer->getBoard()->isGuiding());
    layer->onPause(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(layer->getMember("ndPause")->isVisible());

    ASSERT_TRUE(openLevel(3));
    layer->onPause(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    play(0.5f);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(layer->getMember("ndPause")->isVisible());
    // A touch on the level closes the panel first.
    tap(engine::Vec2(320, 300));
    play(0.5f);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(layer->getMember("ndPause")->isVisible());
    // The pause button and the panel's resume button, pressed by a finger.
    pressButton("btnPause");
    EXPECT_TRUE(layer->isPaused());
    pressButton("btnPauseResume");
    EXPECT_FALSE(layer->isPaused());
}

// Back acts once and hands the wall the level, unfinished, with an empty reason.
TEST_F(LevelScene, BackActsOnceAndHandsTheWallTheLevel) {
    ASSERT_TRUE(openLevel(4));
    layer->onBack(layer.get(), engine::Control::EventType::TOUCH_UP_INSIDE);
    layer->onBack(layer.get(), engine::Control::EventType::TOUCH_UP_INSIDE);
    play(1.0f);
    const pz::Json params = wallParams();
    EXPECT_EQ(params["type"].string_value(), "back");
    EXPECT_EQ(params["curPlayIdx"].int_value(), 3);
    EXPECT_EQ(params["finish"].int_value(), 0);
    EXPECT_EQ(params["storyMode"].int_value(), 0);
    EXPECT_EQ(params["bookIdx"].int_value(), -1);
    EXPECT_EQ(params["backReason"].string_value(), "");
}

// The shipped level list: its second level opens with every piece in the tray and its own picture behind the
// board, and finishes into that picture (pictures of the real art saved when asked).
TEST_F(LevelScene, AShippedLevelOpensWithItsOwnPicture) {
    g_levelsCfgArr = createLvlsFromCfgFile("list.json", false);
    ASSERT_GE(g_levelsCfgArr.size(), size_t(kLevels));
    ASSERT_TRUE(openLevel(2));
    EXPECT_EQ(sorted(trayIds()), range(1, kPieces));
    EXPECT_EQ(layer->getBoard()->getLevelCfg().resName, g_levelsCfgArr[1].resName);
    // The hint picture shows the whole picture, at the board's scale.
    EXPECT_EQ(layer->getHintPicture()->getContentSize(), engine::Size(kJigsawPictureWidth, kJigsawPictureHeight));
    EXPECT_FLOAT_EQ(layer->getHintPicture()->getScale(), layer->getBoard()->getBoardScale());
    play(0.5f);
    screenshot("shipped_level.png");
    finishPicture();
    ASSERT_TRUE(runUntil([&] { return layer->getBoard()->beFinishedCurLvl(); }, 5));
    play(3.0f);
    screenshot("shipped_win.png");
}

// A level gives back what it held a moment after it has gone: its own sheet's frames, and the frames, textures
// and objects of its pieces, as many as after the first level left; a level opened again before that moment
// keeps the sheet.
TEST_F(LevelScene, ALevelLeftGivesBackItsFramesAndTextures) {
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textureCache = engine::TextureCache::getInstance();
    constexpr const char* kLevelFrame = "jigsaw_win_ribbon.png";
    const auto leave = [&] {
        layer->removeFromParent();
        layer = nullptr;
        play(0.5f);
    };
    ASSERT_TRUE(openLevel(1));
    leave();
    EXPECT_EQ(frameCache->getSpriteFrameByName(kLevelFrame), nullptr);
    const size_t frames = frameCache->getSpriteFrameCount();
    const size_t textures = textureCache->getTextureCount();
    const size_t objects = engine::Ref::liveObjectCount();

    ASSERT_TRUE(openLevel(1));
    ASSERT_TRUE(openLevel(2));  // the first goes two frames before, within the moment
    play(0.5f);
    EXPECT_NE(frameCache->getSpriteFrameByName(kLevelFrame), nullptr);
    leave();
    EXPECT_EQ(frameCache->getSpriteFrameByName(kLevelFrame), nullptr);
    EXPECT_EQ(frameCache->getSpriteFrameCount(), frames);
    EXPECT_EQ(textureCache->getTextureCount(), textures);
    EXPECT_EQ(engine::Ref::liveObjectCount(), objects);
}

// The hint's interstitial can close after the level has gone; its answer must not reach the destroyed layer.
TEST_F(LevelScene, TheHintsAnswerAfterTheLevelHasGoneReachesNothing) {
    ASSERT_TRUE(openLevel(3));
    layer->onHitClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    layer->removeFromParent();
    layer = nullptr;
    play(1.0f);
    SUCCEED();
}

}  // namespace
}  // namespace tembril::test
