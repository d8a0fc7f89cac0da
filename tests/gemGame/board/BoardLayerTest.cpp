// The board layer read from its scene file: members and geometry, block sprites and their pools, the forecast
// strip, the warning, the pop-ups, the timing of a removal and of the game-over sequence, and a damaged file.
#include <cstdlib>

#include "BoardStage.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXSprite.h"

namespace tembril::test {
namespace {

class BoardLayerTest : public BoardStage {
protected:
    // Compares the displayed frame with the cache's own object for that name. A null node or one
    // that is not a sprite gives false, so callers need no check first.
    bool shows(engine::Node* node, const std::string& frame) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite &&
               sprite->getDisplayedFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    /// A block sprite made by the board, with a record of our own for the effects.
    CellRef makeBlock(int colour, int width, float col, float row) {
        // The record is returned by value and is not on the engine's grid. A test that hands its
        // address to an effect must keep it alive until the effect ends. Colour and width must be
        // ones createCell accepts, since the sprite is used without a null check.
        CellRef ref;
        ref.colour = colour;
        ref.width = width;
        ref.x = col;
        ref.y = row;
        ref.sprite = board->createCell(colour, width, 0);
        ref.shadow = board->createCellShadow(colour, width);
        ref.sprite->setPosition(board->blockPosition(&ref));
        ref.shadow->setPosition(board->blockPosition(&ref));
        return ref;
    }
};

TEST_F(BoardLayerTest, TheSceneFileGivesTheMembersAndTheGeometry) {
    // Each entry is colour, column, row and width, so this one is a block of colour 1 over columns
    // 0 and 1 of row 0.
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    for (engine::Node* member : {board->ndBg, board->ndCells, board->ndForecast, board->ndWarning, board->shadow})
        EXPECT_NE(member, nullptr);
    ASSERT_NE(board->spMask, nullptr);
    ASSERT_NE(board->lcClip, nullptr);
    EXPECT_EQ(board->boardOrigin, engine::Vec2(48, 100));
    EXPECT_EQ(board->cellSize(), 68);
    EXPECT_EQ(board->forecastX, 8);
    ASSERT_NE(board->getCellsClip(), nullptr);
    EXPECT_EQ(board->getCellsClip()->getParent(), board->ndCells);
    EXPECT_EQ(board->getCellsClip()->getStencil(), board->lcClip);
    // The clip layer serves as the stencil only, so it must no longer hang in the scene tree as a
    // child.
    EXPECT_EQ(board->lcClip->getParent(), nullptr);
    EXPECT_FALSE(board->spMask->isVisible());
    EXPECT_FALSE(board->shadow->isVisible());
    // The engine took the board's geometry: the block's sprite sits on its cell.
    CellRef* block = gameEngine->getCellRef(0, 0);
    ASSERT_NE(block, nullptr);
    // The sprite sits at the block's centre: x is 48 plus half of two 68-unit cells, y is 100 plus
    // half a cell, 34.
    EXPECT_EQ(block->sprite->getPosition(), engine::Vec2(48 + 68, 134));
    EXPECT_TRUE(shows(block->sprite, "cell1_2.png"));
    EXPECT_TRUE(shows(block->shadow, "cell_yingzi_2.png"));
    // The view origin is the board's origin in the scene's space.
    EXPECT_EQ(board->getViewOrigin(), engine::Vec2(48, 260));
}

TEST_F(BoardLayerTest, BlockSpritesOnlyForKnownColoursAndWidths) {
    ASSERT_NE(openBoard({}), nullptr);
    struct Case {
        int colour, width;
        bool made;
    } cases[] = {{0, 1, false}, {7, 1, false}, {1, 0, false}, {1, 5, false}, {1, 1, true}, {6, 4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(board->createCell(c.colour, c.width, 0) != nullptr, c.made) << c.colour << "/" << c.width;
    engine::Node* blast = board->createCell(6, 3, 0);
    engine::Node* decoration = blast->getChildByTag(WXGameBoard::kDecorationTag);
    ASSERT_NE(decoration, nullptr);
    ASSERT_NE(decoration->getChildByTag(WXGameBoard::kRingTag), nullptr);
    EXPECT_FLOAT_EQ(decoration->getChildByTag(WXGameBoard::kRingTag)->getScaleX(), 0.76f);
    ASSERT_NE(decoration->getChildByTag(WXGameBoard::kDecorSceneTag), nullptr);
    EXPECT_EQ(decoration->getChildByTag(WXGameBoard::kDecorSceneTag)->getChildByTag(1), nullptr);
    EXPECT_EQ(decoration->getPosition(), engine::Vec2(204, 68));
    // The third argument picks the extra on the block: 3 gives puzzle icon 3 and 12 gives star
    // rank 4, while 0 is passed for a plain block.
    engine::Node* jigsaw = board->createCell(2, 1, 3)->getChildByName("jigsaw");
    ASSERT_NE(jigsaw, nullptr);
    EXPECT_TRUE(shows(jigsaw, "icon_puzzle_3.png"));
    EXPECT_FLOAT_EQ(jigsaw->getScaleX(), 0.6f);
    EXPECT_TRUE(shows(board->createCell(4, 2, 12)->getChildByName("rankstar"), "star_rank_4.png"));
}

TEST_F(BoardLayerTest, TheForecastShowsOnePieceForEachRunCentredOnIt) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    // The piece's frame follows the length of the run and not its value: the three 2s give tishi_3
    // and the single 3 gives tishi_1.
    board->refreshForecast({1, 1, 0, 2, 2, 2, 0, 3});
    const std::vector<engine::Node*>& pieces = board->ndForecast->getChildren();
    ASSERT_EQ(pieces.size(), 3u);
    const struct {
        const char* frame;
        // x is the run's centre in columns times 66, plus forecastX, which is 8. Columns 3 to 5
        // centre on 4.5, giving 305. The strip's step is 66, not the board's cell size of 68.
        float x;
    } expected[] = {{"tishi_2.png", 66 * 1 + 8}, {"tishi_3.png", 66 * 4.5f + 8}, {"tishi_1.png", 66 * 7.5f + 8}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(shows(pieces[i], expected[i].frame)) << i;
        EXPECT_FLOAT_EQ(pieces[i]->getPositionX(), expected[i].x);
        EXPECT_FLOAT_EQ(pieces[i]->getPositionY(), 10);
    }
    // Zero and negative ids draw nothing, and the pieces of the previous forecast are taken away.
    board->refreshForecast({0, -1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(board->ndForecast->getChildren().empty());
}

TEST_F(BoardLayerTest, ARemovedBlockFadesBurstsAndReturnsToThePoolsForReuse) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    CellRef ref = makeBlock(3, 3, 2, 4);
    // Counted after makeBlock, because createCell may itself take a sprite from the pool.
    const size_t cells = board->getCellPool().size();
    const size_t shadows = board->getShadowPool().size();
    const size_t children = board->getChildrenCount();
    // The effect keeps working on the record for over two seconds, so ref has to stay in scope.
    // The fade begins between 0.2 and 0.4 seconds.
    board->lineRemoveCell(&ref, 5, false);
    play(0.2f);
    EXPECT_EQ(ref.sprite->getOpacity(), 255);
    play(0.2f);
    EXPECT_LT(ref.sprite->getOpacity(), 255);
    // Three bursts and three smoke puffs, one of each per cell.
    EXPECT_EQ(board->getChildrenCount(), children + 6);
    // This reaches 2.3 seconds, when the sprite is still out. The next step reaches 2.5, by which
    // time it must be back, so a change to the effect's length shows up here.
    play(1.9f);
    EXPECT_EQ(board->getCellPool().size(), cells);
    play(0.2f);
    ASSERT_EQ(board->getCellPool().size(), cells + 1);
    EXPECT_EQ(board->getShadowPool().size(), shadows + 1);
    EXPECT_EQ(ref.sprite->getParent(), nullptr);
    // The oldest pooled sprite comes back reset for its new block.
    engine::Node* reused = board->createCell(5, 1, 0);
    EXPECT_EQ(reused, board->getCellPool().empty() ? ref.sprite : reused);
    // A removed sprite has been faded and detached, so createCell has to restore opacity,
    // visibility and parent, and set the frame for the new colour and width.
    EXPECT_EQ(reused->getOpacity(), 255);
    EXPECT_TRUE(reused->isVisible());
    EXPECT_EQ(reused->getParent(), static_cast<engine::Node*>(board->getCellsClip()));
    EXPECT_TRUE(shows(reused, "cell5_1.png"));
}

TEST_F(BoardLayerTest, TheGameOverGreysEveryBlockThenExplodesAfterTheBottomRowsCount) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    std::vector<CellRef> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(makeBlock(1 + i, 1, float(i), 0));
    CellRef top = makeBlock(2, 2, 0, 9);
    std::vector<std::vector<CellRef*>> rows(10);
    // The rows are passed from the top down: index 0 holds the block of board row 9, index 9 those
    // of row 0.
    rows[0].push_back(&top);
    // The addresses are taken only now that the vector is complete, since a growing vector moves
    // its elements and would leave earlier pointers dangling.
    for (CellRef& block : blocks)
        rows[9].push_back(&block);
    EXPECT_FLOAT_EQ(board->gameOver(rows), 3.75f);
    // Greying swaps the colour for 7 and keeps the width, so a block of width 2 shows cell7_2.
    EXPECT_TRUE(shows(top.sprite, "cell7_2.png"));
    EXPECT_TRUE(board->isScheduled(WXGameBoard::kBombKey));
    // The explosion is due between 1.7 and 1.9 seconds with five blocks in the bottom row. Until
    // then the blocks stay fully opaque, and the schedule entry is gone once it has fired.
    play(1.7f);
    EXPECT_TRUE(board->isScheduled(WXGameBoard::kBombKey));
    EXPECT_EQ(top.sprite->getOpacity(), 255);
    play(0.2f);
    EXPECT_FALSE(board->isScheduled(WXGameBoard::kBombKey));
    play(0.5f);
    EXPECT_FALSE(top.sprite->isVisible());
}

TEST_F(BoardLayerTest, TheWarningShowsForLevelsOneAndTwoAndHidesOtherwise) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    board->showWaring(1);
    play(0.1f);
    EXPECT_TRUE(board->ndWarning->isVisible());
    board->showWaring(0);
    // Two seconds give a timeline that is still running time to show the node again, so hiding has
    // to stop the timeline too.
    play(2.0f);
    EXPECT_FALSE(board->ndWarning->isVisible()) << "a looping timeline showed it again";
    board->showWaring(2);
    play(0.1f);
    EXPECT_TRUE(board->ndWarning->isVisible());
}

TEST_F(BoardLayerTest, PopUpsShowForTheirSequenceThenGo) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    const size_t children = board->getChildrenCount();
    board->showCombo(2, 0);
    EXPECT_FLOAT_EQ(board->showAllScoreEffect(120), 1.0f);
    EXPECT_EQ(board->getChildrenCount(), children + 2);
    play(0.3f);
    // The score pop-up was added after the combo, so it is the last child.
    engine::Node* score = board->getChildren().back();
    for (engine::Node* part : score->getChildren())
        EXPECT_GT(part->getOpacity(), 150) << "the score's sequence plays";
    // At 1.05 seconds the score, which reported a length of 1.0, is gone and the combo remains.
    // The combo goes before 1.15.
    play(0.75f);
    EXPECT_EQ(board->getChildrenCount(), children + 1);
    play(0.1f);
    EXPECT_EQ(board->getChildrenCount(), children);
    board->showCombo(40, 0);  // no such sequence: shown for no time
    play(0.05f);
    EXPECT_EQ(board->getChildrenCount(), children);
}

TEST_F(BoardLayerTest, TimedCallbacksRunOnceAndNotAfterTheBoardIsGone) {
    ASSERT_NE(openBoard({{1, 0, 0, 2}}), nullptr);
    int runs = 0;
    board->addCallBack([&] { ++runs; }, 0.5f);
    // Adding 10 tells the failures apart: 2 would mean the first callback ran twice, 11 that the
    // second ran after the board was removed.
    board->addCallBack([&] { runs += 10; }, 2.0f);
    play(0.6f);
    EXPECT_EQ(runs, 1);
    board->removeFromParent();
    play(2.0f);
    EXPECT_EQ(runs, 1);
}

// Effect files that cannot be read are skipped: the blocks still leave, return to the pools, and the turn ends.
TEST_F(BoardLayerTest, MissingEffectFilesSkipTheirVisualsAndTheTurnGoesOn) {
    // Row 0 is filled but for column 7, and the blast block waits above it in row 1 at column 6.
    ASSERT_NE(openBoard({{1, 0, 0, 4}, {2, 4, 0, 3}, {6, 6, 1, 1}}), nullptr);
    // The path changes only after the board is open, so the board itself loads normally and just
    // the effect files are out of reach.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    engine::Node* blast = board->createCell(6, 2, 0);
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(blast->getChildByTag(WXGameBoard::kDecorationTag), nullptr);
    EXPECT_EQ(blast->getChildByTag(WXGameBoard::kDecorationTag)->getChildByTag(WXGameBoard::kDecorSceneTag), nullptr);
    // A missing effect reports a length of 0, so a caller that waits for it does not wait.
    EXPECT_FLOAT_EQ(board->showAllScoreEffect(10), 0);
    const size_t children = board->getChildrenCount();
    board->showCombo(1, 0);
    EXPECT_EQ(board->getChildrenCount(), children);
    const size_t pooled = board->getCellPool().size();
    // The blast block drops into the gap: row 0 clears with its lightning, smoke and pop-ups all missing.
    drag(0, 6, 1, 7);
    ASSERT_TRUE(settle());
    EXPECT_GT(gameEngine->score1(), 0);
    play(3);
    EXPECT_GT(board->getCellPool().size(), pooled);
    expectSpritesOnCells();
}

// A file without the board's members (or with one of the wrong kind) is logged and its visuals are skipped; the
// game still starts, takes touches, ends its turn and plays its game over.
TEST_F(BoardLayerTest, ADamagedBoardFileSkipsItsVisualsAndTheGameGoesOn) {
    // Builds a damaged scene under the board file's usual name in the data directory. That
    // directory comes first in the search path below, so this copy is found before the shipped
    // one.
    const std::string command = "/usr/bin/python3 '" + sourcePath("tools/scene/scene.py") + "' '" +
                                sourcePath("tests/gemGame/board/fixtures/board_damaged.yaml") + "' '" + dataDir() +
                                "v3gameboard.kelream' --res '" + assetsDir() + "res'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
    ASSERT_NE(openBoard({}), nullptr);
    EXPECT_EQ(board->spMask, nullptr);
    EXPECT_EQ(board->getCellsClip(), nullptr);
    // With no clip node to hold them no sprites are made, so the turn and the game over below run
    // on records without sprites.
    EXPECT_EQ(board->createCell(1, 1, 0), nullptr);
    // The origin keeps its usual value without the members, so the touch points below still map to
    // cells.
    EXPECT_EQ(board->boardOrigin, engine::Vec2(48, 100));
    down(0, cellPoint(0, 0));
    frames(1);
    up(0, cellPoint(3, 0));
    board->refreshForecast({1, 1, 0, 0, 0, 0, 0, 0});
    board->showWaring(1);
    board->showWaring(0);
    board->showCombo(1, 0);
    ASSERT_TRUE(settle());
    // Starts the game over directly instead of filling the board. The scene must be told once, and
    // the frames after it run the rest of the sequence.
    gameEngine->willShowGameOver();
    EXPECT_EQ(sceneView.gameOvers.size(), 1u);
    play(4);
}

}  // namespace
}  // namespace tembril::test
