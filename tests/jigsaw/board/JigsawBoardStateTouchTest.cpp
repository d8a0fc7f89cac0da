// The saved state of a level played by touches: groups that a finger joined come back from the file as the same
// groups on the same tiles.
#include <map>
#include <set>

#include "jigsaw/board/JigsawPlayStage.h"

namespace tembril::test {
namespace {

using TPos = engine::Vec2;

class JigsawBoardStateTouchTest : public JigsawPlayStage {
protected:
    std::set<std::map<int, std::pair<int, int>>> groups() const {
        std::set<std::map<int, std::pair<int, int>>> all;
        for (CPieceContainer* group : board->getPieceContainerVec()) {
            std::map<int, std::pair<int, int>> tiles;
            for (const auto& [tpos, id] : group->getOccupyPieces())
                tiles[id] = {int(tpos.x), int(tpos.y)};
            all.insert(tiles);
        }
        return all;
    }
};

TEST_F(JigsawBoardStateTouchTest, GroupsJoinedByTouchesComeBackFromTheSavedState) {
    const jigsawLevelCfg cfg = level(0);
    openBoard(cfg, 2);
    // Pieces from the tray: 1 and 2 belong side by side, 7 above 1; 20 fits none of them.
    board->createPieceContainer(1, TPos(1, 4));
    board->createPieceContainer(2, TPos(4, 2));
    board->createPieceContainer(7, TPos(4, 5));
    board->createPieceContainer(20, TPos(0, 1));
    ASSERT_EQ(board->getPieceContainerVec().size(), 4u);
    drag(TPos(4, 2), TPos(2, 4));
    drag(TPos(4, 5), TPos(1, 3));
    ASSERT_EQ(groupOf(1), groupOf(7));
    ASSERT_EQ(groupOf(1), groupOf(2));
    const auto played = groups();
    ASSERT_EQ(played.size(), 2u);
    const int merges = board->getMergedCnt();

    board->saveWhenAppTerminate();
    // The old board clears the board node when it goes, so it goes before the next one is built.
    board->removeFromParent();
    board = nullptr;
    frames(1);
    openBoard(cfg, 2, false);
    EXPECT_EQ(groups(), played);
    EXPECT_EQ(board->getMergedCnt(), merges);
}

/// A piece flown in from the tray and a drag on the board are each kept when they settle, with no background
/// between: a board built from the file then shows both.
TEST_F(JigsawBoardStateTouchTest, EachSettledMoveIsSavedAtOnce) {
    const jigsawLevelCfg cfg = level(0);
    openBoard(cfg, 2);
    board->createPieceContainer(20, TPos(0, 1));
    board->createPieceContainer(1, TPos(1, 4), tilePoint(TPos(1, 4)) + engine::Vec2(30, 200));
    play(1);
    const auto flown = groups();
    ASSERT_EQ(flown.size(), 2u);
    auto rebuilt = [&] {
        openBoard(cfg, 2, false);
        return groups();
    };
    EXPECT_EQ(rebuilt(), flown);
    drag(TPos(0, 1), TPos(3, 2));
    const auto dragged = groups();
    ASSERT_NE(dragged, flown);
    EXPECT_EQ(rebuilt(), dragged);
}

}  // namespace
}  // namespace tembril::test
