// A piece and a group on a real board: the tiles a group expects at the picture's edges, the z-orders of a drag and
// a tap, the seam highlight of a merge, and the piece's highlights.
#include "JigsawPlayStage.h"
#include "engine/widgets/Sprite.h"

namespace tembril::test {
namespace {

using TPos = engine::Vec2;

class JigsawPieceGroupTest : public JigsawPlayStage {
protected:
    void SetUp() override {
        JigsawPlayStage::SetUp();
        openBoard(level(0), 2);
    }
};

TEST_F(JigsawPieceGroupTest, NoNeighbourIsExpectedAcrossThePictureSides) {
    using TileIds = CPieceContainer::TileIdMap;
    struct Case {
        int piece;
        TileIds expected;  // at the group's tile (3, 3)
    };
    // 6 columns by 8 rows; piece 1 is the bottom left, 48 the top right.
    const Case cases[] = {
        {1, {{{3, 2}, 7}, {{4, 3}, 2}, {{3, 4}, -5}}},
        {6, {{{3, 2}, 12}, {{2, 3}, 5}, {{3, 4}, 0}}},
        {45, {{{3, 2}, 51}, {{4, 3}, 46}, {{3, 4}, 39}, {{2, 3}, 44}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        board->createPieceContainer(c.piece, TPos(3, 3));
        CPieceContainer* group = groupOf(c.piece);
        EXPECT_EQ(group->getCanMergePieces(), c.expected);
    }
}

TEST_F(JigsawPieceGroupTest, ADraggedGroupRisesAndATapKeepsItAboveTheOthers) {
    board->createPieceContainer(10, TPos(2, 9));
    board->createPieceContainer(30, TPos(2, 9));
    const std::vector<CPieceContainer*> before = board->getPieceContainerVec();
    ASSERT_EQ(before.size(), 2u);
    CPieceContainer* below = before.back();
    // A drag lifts the group to the top; putting it down leaves it above everything at rest.
    below->setPieceStatus(PCStatusDragged);
    EXPECT_EQ(below->getZorder(), CPieceContainer::kDraggedZorder);
    below->setPieceStatus(PCStatusRest);
    EXPECT_EQ(below->getZorder(), CPieceContainer::kSelectedZorder);
    EXPECT_EQ(below->getSelectZorder(), CPieceContainer::kSelectedZorder);
    // Re-stacking its tile keeps it above the group it lay under.
    board->updateZorderAtTpos(TPos(2, 9));
    ASSERT_EQ(board->getPieceContainerVec().front(), below);

    // A tap on the spot picks the top group and keeps it there; the next touch picks it again.
    CPieceContainer* top = below;
    for (int i = 0; i < 2; ++i) {
        down(0, tilePoint(TPos(2, 9)));
        frames(1);
        EXPECT_EQ(board->getCurDragContainer(), top);
        up(0, tilePoint(TPos(2, 9)));
        frames(1);
        EXPECT_EQ(board->getCurDragContainer(), nullptr);
        EXPECT_EQ(top->getSelectZorder(), CPieceContainer::kSelectedZorder);
        EXPECT_EQ(board->getPieceContainerVec().front(), top);
    }
}

TEST_F(JigsawPieceGroupTest, TheSeamOfTheLaterDropFlashesStrongly) {
    struct Case {
        int stampA, stampB;
        uint8_t seamA, seamB;  // light opacities of the seam pieces of A and of B
    };
    const uint8_t strong = CPiece::kHilightStrongOpacity, weak = CPiece::kHilightWeakOpacity;
    const Case cases[] = {{0, 0, strong, weak}, {1, 2, weak, strong}, {3, 2, strong, weak}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        // A holds pieces 1 and 2, B holds 3: 2 and 3 meet at the seam.
        const TPos base(0, float(-2 + 3 * row++));
        board->createPieceContainer(1, base);
        board->createPieceContainer(2, base + TPos(1, 0));
        CPieceContainer* a = groupOf(1);
        play(1.0f);  // the lights of the first merge go out
        auto b = engine::makeRef<CPieceContainer>(3, base + TPos(2, 0), board.get());
        a->setMovedId(c.stampA);
        b->setMovedId(c.stampB);
        a->mergeWithContainer(b.get());
        for (CPiece* piece : a->getPieceVec()) {
            const int id = piece->getPieceId();
            if (id == 1) {
                EXPECT_FALSE(piece->getPieceLight()->isVisible()) << "only seam pieces flash";
                continue;
            }
            EXPECT_TRUE(piece->getPieceLight()->isVisible());
            EXPECT_EQ(piece->getPieceLight()->getOpacity(), id == 2 ? c.seamA : c.seamB) << id;
        }
        EXPECT_EQ(a->pieceCount(), 3u);
        EXPECT_EQ(a->getOccupyPieces().size(), 3u);
        board->removePieceContainer(a);
    }
}

TEST_F(JigsawPieceGroupTest, AHighlightFadesOutAndTheFlashSpriteIsMadeOnce) {
    board->createPieceContainer(20, TPos(2, 9));
    CPiece* piece = groupOf(20)->getPieceVec().front();
    piece->playPieceHilight(true);
    play(0.4f);
    // A second highlight restarts the fade from its own opacity.
    piece->playPieceHilight(false);
    EXPECT_EQ(piece->getPieceLight()->getOpacity(), CPiece::kHilightWeakOpacity);
    play(1.0f);
    EXPECT_FALSE(piece->getPieceLight()->isVisible());

    piece->playOverHilight(0);
    engine::Sprite* flash = piece->getOverHilight();
    ASSERT_NE(flash, nullptr);
    piece->playOverHilight(0.1f);
    EXPECT_EQ(piece->getOverHilight(), flash);
    EXPECT_EQ(std::count(piece->getChildren().begin(), piece->getChildren().end(), flash), 1);
}

}  // namespace
}  // namespace tembril::test
