// Pieces awarded by the line game fly to the frame collecting them and open frames by their quotas; the profile is
// written before they fly; an award that flies nothing leaves a usable wall.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/TembrilABTest.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "gemGame/scene/WXGameOver.h"
#include "jigsaw/scenes/WallStage.h"
#include "support/Frames.h"
#include "util/PzNode.h"

namespace {

using tembril::test::WallLevel;

/// The profile as a second connection reads it from the store's file: what survives a kill at this moment.
pz::Json profileOnDisk() {
    // Stays null if the open fails early, and the calls that release it accept null, so this
    // helper needs no early return.
    sqlite3* db = nullptr;
    std::string text;
    const std::string& path = engine::UserDefault::getInstance()->getDatabasePath();
    // Opening read-only means a missing store is not created by the check itself: the open fails,
    // the text stays empty and the comparisons on the profile fail.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
            const std::string key = g_data->getSaveKey();
            // Bound parameters count from 1, while the result columns read below count from 0.
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
                text.assign(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                            size_t(sqlite3_column_bytes(query, 0)));
        }
        // Must come before the close, which refuses to release a connection that still has a live
        // statement. A null statement, left by a failed prepare, is harmless here.
        sqlite3_finalize(query);
    }
    // Outside the success branch because SQLite can hand out a connection even when opening fails,
    // and that one has to be released too.
    sqlite3_close(db);
    std::string error;
    return pz::Json::parse(text, error);
}

/// The parameters the line game's end screen sends: pieces and where they were shown, and keys the wall ignores.
pz::Json award(int pieces) {
    return pz::Json::object(
        {{"type", "unlock"}, {"x", 320}, {"y", 300}, {"pieces", pieces}, {"star", 0}, {"x5", 0}, {"y5", 0}});
}

// Adds probes of the visible wall to the stage: the progress text, the pieces in the air and the
// shield against touches. The tests compare them with the counts in g_data, which change before
// the pieces land.
class WallAwardTest : public tembril::test::WallStage {
protected:
    std::string progressText(CJigsawFrame* frame) const {
        auto* label = frame->getFrameLayer()->getMember<engine::Label>("lbProgress");
        // The placeholder matches no "collected/quota" text, so a missing label fails the
        // comparison instead of crashing.
        return label ? label->getString() : "(none)";
    }
    int flyingPieces(CJigsawMapLayer* layer) const {
        engine::Node* container = layer->getMember("lnJigsawPiecesContainer");
        // -1 keeps a missing container apart from an empty one, which means that every piece has
        // landed.
        return container ? static_cast<int>(container->getChildrenCount()) : -1;
    }
    bool shielded(CJigsawMapLayer* layer) const { return layer->getChildByTag(pz::node::kTouchShieldTag) != nullptr; }
};

TEST_F(WallAwardTest, ThreePiecesFlyToTheCollectingFrameWithoutOpeningIt) {
    levels(std::vector<WallLevel>(5), 1, 0);
    CJigsawMapLayer* layer = openWall(award(3));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isFlyPending());
    CJigsawFrame* frame = layer->currentFrame();
    ASSERT_NE(frame, nullptr);
    // Frames count from 0, so with one frame open the collecting one has index 1.
    EXPECT_EQ(frame->getIndex(), 1);
    // The bank already holds all three pieces while they are still in the air; the label and the
    // timer are checked only after the flight.
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 3);
    EXPECT_EQ(g_data->_openedJigsawCnt, 1);
    EXPECT_TRUE(shielded(layer));
    EXPECT_EQ(flyingPieces(layer), 3);
    seconds(2.0f);
    EXPECT_EQ(flyingPieces(layer), 0);
    EXPECT_EQ(progressText(frame), "3/10");
    // 3 of 10 pieces is 30 percent.
    EXPECT_FLOAT_EQ(frame->getProgressTimer()->getPercentage(), 30);
    EXPECT_FALSE(shielded(layer));
    EXPECT_TRUE(layer->_clickAllowed);
}

TEST_F(WallAwardTest, PiecesThatCoverTheQuotaOpenTheFrameAndTheBankKeepsTheRest) {
    levels(std::vector<WallLevel>(5), 1, 8);
    CJigsawMapLayer* layer = openWall(award(4));
    ASSERT_NE(layer, nullptr);
    // The bank of 8 needs 2 more for the quota of 10, so only 2 of the 4 pieces fly. The total of
    // 12 less 10 leaves 2 banked.
    EXPECT_EQ(flyingPieces(layer), 2);
    EXPECT_EQ(g_data->_openedJigsawCnt, 2);
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 2);
    CJigsawFrame* frame = layer->currentFrame();
    // Long enough for the pieces to land and the first opening animation to start, but not to
    // finish: the shield must still be up. The next wait reaches the second animation, the start
    // button and the shield's removal.
    seconds(1.2f);
    EXPECT_EQ(frame->lastAnimation(), "jiesuodonghua");
    EXPECT_TRUE(shielded(layer));
    seconds(1.5f);
    EXPECT_EQ(frame->lastAnimation(), "unlock_tech");
    EXPECT_NE(frame->getStartButton(), nullptr);
    EXPECT_FALSE(shielded(layer));
    // Frame 2 costs 15: the two banked pieces open nothing more.
    EXPECT_EQ(g_data->_openedJigsawCnt, 2);
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 2);
}

TEST_F(WallAwardTest, ALargeAwardOpensFurtherFramesFromTheBank) {
    levels(std::vector<WallLevel>(5), 2, 0);
    CJigsawMapLayer* layer = openWall(award(30));
    ASSERT_NE(layer, nullptr);
    // Only the 15 pieces that the collecting frame lacks fly; the other 15 go straight to the
    // bank.
    EXPECT_EQ(flyingPieces(layer), 15);
    EXPECT_EQ(g_data->_openedJigsawCnt, 3);
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 15);
    // Leaves time for a second opening, paid from the bank: the 15 left cover the next quota of
    // 15, so the count goes from 3 to 4 and the bank ends at 0.
    seconds(4.0f);
    EXPECT_EQ(g_data->_openedJigsawCnt, 4);
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 0);
    EXPECT_FALSE(shielded(layer));
}

TEST_F(WallAwardTest, TheProfileIsWrittenBeforeAnyPieceFliesSoLeavingMidFlightLosesNone) {
    levels(std::vector<WallLevel>(5), 1, 8);
    ASSERT_NE(openWall(award(4)), nullptr);
    frames(10);  // pieces in the air
    // Read from the file rather than from g_data, which would show the new counts even if nothing
    // had been written.
    const pz::Json stored = profileOnDisk();
    EXPECT_EQ(stored["_openedJigsawCnt"].int_value(), 2);
    EXPECT_EQ(stored["_jigsawPiecesLeft"].int_value(), 2);
    // The wall is left in mid-flight: nothing more is counted, and the next visit shows the same state.
    director->replaceScene(engine::Scene::create());
    // Runs well past the time a flight takes, so that anything still scheduled by the abandoned
    // wall would show up as a changed bank.
    frames(120);
    EXPECT_EQ(storedProfile()["_jigsawPiecesLeft"].int_value(), 2);
    // The next award starts from the stored bank.
    CJigsawMapLayer* again = openWall(award(1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->frameShown(), 2);
    // The 2 stored pieces plus 1 make 3, below the quota of 15, so frame 2 goes on collecting.
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 3);
}

TEST_F(WallAwardTest, AnAwardThatFliesNothingLeavesTheWallUsable) {
    struct Case {
        int pieces, opened, bank;
        int openedAfter;
    };
    // No pieces; and a bank that already covers the quota (the list grew), which opens the frame at once.
    for (const Case c : {Case{0, 1, 0, 1}, Case{0, 1, 12, 2}}) {
        // Names the failing case by its bank, since both cases award 0 pieces.
        SCOPED_TRACE(c.bank);
        levels(std::vector<WallLevel>(5), c.opened, c.bank);
        CJigsawMapLayer* layer = openWall(award(c.pieces));
        ASSERT_NE(layer, nullptr);
        frames(2);
        EXPECT_FALSE(shielded(layer));
        EXPECT_TRUE(layer->_clickAllowed);
        // A bank of 12 covers the quota of 10 and raises the count from 1 to 2; an empty bank
        // leaves it at 1.
        EXPECT_EQ(g_data->_openedJigsawCnt, c.openedAfter);
        EXPECT_EQ(layer->frameAt(1)->getStartButton() != nullptr, c.openedAfter > 1);
    }
}

TEST_F(WallAwardTest, WithEveryLevelOpenTheAwardIsBanked) {
    levels(std::vector<WallLevel>(3), 3, 1);
    CJigsawMapLayer* layer = openWall(award(7));
    ASSERT_NE(layer, nullptr);
    // With all three frames open there is none to fly to, so the 7 pieces join the 1 in the bank
    // and the wall shows its last frame, index 2.
    EXPECT_FALSE(layer->isFlyPending());
    EXPECT_EQ(g_data->_jigsawPiecesLeft, 8);
    EXPECT_EQ(layer->frameShown(), 2);
    EXPECT_EQ(storedProfile()["_jigsawPiecesLeft"].int_value(), 8);
}

TEST_F(WallAwardTest, ALineGamesEndHandsItsPiecesToTheWallWhereTheyFlyToTheNextFrame) {
    levels(std::vector<WallLevel>(5), 1, 0);
    g_TBTest.jigsaw = true;
    WXGameOver* screen = WXGameOver::Layer();
    ASSERT_NE(screen, nullptr);
    root->addChild(screen);
    frames(2);
    // The third argument is the number of pieces, which arrives at the wall as its "pieces"
    // parameter.
    screen->freshUI(120, 300, 4, false);
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return wall() != nullptr; }));
    CJigsawMapLayer* layer = wall();
    EXPECT_TRUE(layer->isFlyPending());
    // The pieces wait where the end screen showed them.
    const engine::Vec2 shown(float(layer->_params["x"].number_value()), float(layer->_params["y"].number_value()));
    EXPECT_EQ(layer->_params["pieces"].int_value(), 4);
    // Compared in world coordinates, because the node's own position is relative to its parent.
    EXPECT_EQ(pz::node::nodePos2WorldPos(layer->getMember("lnJigsawPieces")), shown);
    CJigsawFrame* frame = layer->currentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getIndex(), 1);
    seconds(2.0f);
    EXPECT_EQ(progressText(frame), "4/10");
    EXPECT_EQ(storedProfile()["_jigsawPiecesLeft"].int_value(), 4);
    EXPECT_FALSE(shielded(layer));
    g_TBTest.jigsaw = false;
}

TEST_F(WallAwardTest, TheDevelopmentAwardOpensTheWallWithTenToFiftyPieces) {
    levels(std::vector<WallLevel>(5), 1, 0);
    // The profile is set up once, before the loop, so later rounds also meet walls with more
    // pieces banked or frames opened.
    for (int round = 0; round < 3; ++round) {
        CJigsawMapLayer* layer = openWall();
        ASSERT_NE(layer, nullptr);
        layer->onStarGotTest(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
        frames(2);
        // The old wall has to be gone first, or the wait below would end at once on it and the
        // checks would read its parameters.
        EXPECT_EQ(wall(), nullptr);
        ASSERT_TRUE(tembril::test::runFramesUntil([&] { return wall() != nullptr; }));
        // Asks for the wall again, since the layer from the start of the round belongs to the one
        // just replaced.
        const int pieces = wall()->_params["pieces"].int_value();
        EXPECT_GE(pieces, 10);
        EXPECT_LE(pieces, 50);
        EXPECT_EQ(wall()->_params["type"].string_value(), "unlock");
        // Gives the flight and any openings time to end before the next round opens a wall.
        seconds(4.0f);
    }
}

}  // namespace
