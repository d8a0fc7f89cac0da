// Marks collected from cleared blocks in the running game scene: the jigsaw piece and the rank star leave their
// block for the scene where they stood, jump to their counters, and the counters show the new counts when they
// land; and a block's swell with its sparks.
#include <set>

#include "SceneStage.h"
#include "engine/core/Clock.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"

namespace tembril::test {
namespace {

// Row 0 is full from column 0 to 6 and a single waits on column 5 of row 1: sliding the last block of row 0
// one column right lets the single fall into its place and clears row 0.
const std::vector<Block> kClearOnSlide = {{1, 0, 0, 2}, {2, 2, 0, 3}, {3, 5, 0, 2}, {4, 5, 1, 1}};

class MarkFlightTest : public SceneStage {
protected:
    void TearDown() override {
        g_bCfg = nullptr;
        SceneStage::TearDown();
    }
    /// Gives the block at the cell a mark and the sprite the board makes for such a block.
    engine::Sprite* mark(int col, int row, int value, const char* child) {
        CellRef* ref = gameEngine->getCellRef(col, row);
        if (!ref) return nullptr;
        engine::Node* old = ref->sprite;
        engine::Node* marked = board->createCell(ref->colour, ref->width, value);
        if (!marked) return nullptr;
        marked->setPosition(old->getPosition());
        old->removeFromParent();
        ref->sprite = marked;
        ref->mark = value;
        return dynamic_cast<engine::Sprite*>(marked->getChildByName(child));
    }
    /// One mark's flight as seen frame by frame.
    struct Flight {
        engine::RefPtr<engine::Sprite> icon;
        engine::Vec2 worldBefore;  ///< on its block, the frame before it left
        engine::Vec2 start;        ///< in the scene, the frame it arrived there
        float highest = -1e9f;
        int frames = 0;  ///< frames in the scene
        bool left = false;
    };
    void follow(Flight& flight) {
        engine::Node* parent = flight.icon->getParent();
        if (!flight.left && parent == gameView.get()) {
            flight.left = true;
            flight.start = flight.icon->getPosition();
        } else if (!flight.left && parent) {
            flight.worldBefore = parent->convertToWorldSpace(flight.icon->getPosition());
        }
        if (flight.left && parent) {
            ++flight.frames;
            flight.highest = std::max(flight.highest, flight.icon->getPositionY());
        }
    }
};

TEST_F(MarkFlightTest, ClearedMarksJumpFromTheirBlocksToTheirCountersAndCountOnArrival) {
    // The line that rises after the clear is drawn at random and may bring a star of its own that a second clear
    // counts; a fixed draw keeps the count to the one star placed here.
    engine::Seeds::instance().setSeed(7);
    g_TBTest.jigsaw = true;
    g_TBTest.rank = true;
    g_TBTest.rankHighScore = false;
    data->jigsawCount = 2;
    data->starCount = 4;
    ASSERT_NE(openGame(kClearOnSlide), nullptr);
    Flight piece{mark(0, 0, 3, "jigsaw")};
    Flight star{mark(2, 0, 11, "rankstar")};
    ASSERT_NE(piece.icon, nullptr);
    ASSERT_NE(star.icon, nullptr);
    const std::string piecesBefore = labelText(gameView.get(), "lbPiecesTip");
    const std::string starsBefore = labelText(gameView.get(), "lb5StarTip");

    drag(0, 5, 0, 6);
    for (int i = 0; i < 60 * 4 && (piece.icon->getParent() || star.icon->getParent()); ++i) {
        follow(piece);
        follow(star);
        frames(1);
        // Midway through the flight each mark has grown back to full size and has not yet been counted.
        if (star.frames == 33) {
            EXPECT_NEAR(star.icon->getScale(), 1, 0.05);
            EXPECT_EQ(labelText(gameView.get(), "lb5StarTip"), starsBefore);
        }
    }
    EXPECT_EQ(data->jigsawCount, 3);
    EXPECT_EQ(data->starCount, 5);
    struct Expect {
        const char* what;
        Flight& flight;
        engine::Vec2 target;
        const char* counter;
        const char* count;
    };
    for (const Expect& e : {Expect{"piece", piece, gameView->getJigsawPos(), "lbPiecesTip", "3"},
                            Expect{"star", star, gameView->get5StarPos(), "lb5StarTip", "5"}}) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(e.flight.left);
        EXPECT_EQ(e.flight.icon->getParent(), nullptr) << "the mark goes when it lands";
        // It left its block where it stood on screen, flew about 1.1 s, jumped well above its path and landed
        // on its counter at 0.6 of its size.
        const engine::Vec2 startWorld = gameView->convertToWorldSpace(e.flight.start);
        EXPECT_NEAR(startWorld.x, e.flight.worldBefore.x, 1);
        EXPECT_NEAR(startWorld.y, e.flight.worldBefore.y, 1);
        EXPECT_NEAR(e.flight.frames, 66, 3);
        EXPECT_GT(e.flight.highest, std::max(e.flight.start.y, e.target.y) + 100);
        EXPECT_NEAR(e.flight.icon->getPositionX(), e.target.x, 0.5);
        EXPECT_NEAR(e.flight.icon->getPositionY(), e.target.y, 0.5);
        EXPECT_NEAR(e.flight.icon->getScale(), 0.6, 0.01);
        EXPECT_EQ(labelText(gameView.get(), e.counter), e.count);
    }
    EXPECT_NE(piecesBefore, "3");
    EXPECT_NE(starsBefore, "5");
    // The piece shows the collected piece of its number.
    EXPECT_TRUE(showsFrame(piece.icon.get(), "puzzle_shoujikuai_suikuai_3.png"));
}

TEST_F(MarkFlightTest, APieceNumberPastThePictureOrZeroShowsARandomPieceOfThePicture) {
    g_TBTest.jigsaw = true;
    ASSERT_NE(openGame(kClearOnSlide), nullptr);
    g_bCfg = CbCfg::instance();
    g_bCfg->dicePieces = 4;
    struct Case {
        int count;
        std::set<int> pieces;
    };
    const Case cases[] = {{3, {3}}, {4, {4}}, {5, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        data->jigsawCount = c.count;
        std::set<int> shown;
        for (int draw = 0; draw < 40; ++draw) {
            auto* block = board->createCell(1, 1, 2);
            ASSERT_NE(block, nullptr);
            auto* icon = dynamic_cast<engine::Sprite*>(block->getChildByName("jigsaw"));
            ASSERT_NE(icon, nullptr);
            board->jigsawGetEffect(icon);
            EXPECT_EQ(icon->getParent(), gameView.get());
            for (int n = 1; n <= 9; ++n)
                if (showsFrame(icon, ("puzzle_shoujikuai_suikuai_" + std::to_string(n) + ".png").c_str()))
                    shown.insert(n);
            icon->removeFromParent();
            block->removeFromParent();
        }
        EXPECT_EQ(shown, c.pieces);
    }
}

TEST_F(MarkFlightTest, ABlockSwellsWithTheSparksOfItsWidthAtItsUpperRight) {
    ASSERT_NE(openGame(kClearOnSlide), nullptr);
    for (int col : {0, 2}) {
        CellRef* ref = gameEngine->getCellRef(col, 0);
        ASSERT_NE(ref, nullptr);
        SCOPED_TRACE(ref->width);
        const float scale = ref->sprite->getScale();
        const size_t children = ref->sprite->getChildrenCount();
        board->zoomInCell(ref);
        play(0.35f);
        EXPECT_NEAR(ref->sprite->getScale(), scale * 1.3f, 0.001);
        ASSERT_EQ(ref->sprite->getChildrenCount(), children + 1);
        engine::Node* sparks = ref->sprite->getChildren().back();
        EXPECT_EQ(sparks->getLocalZOrder(), 2);
        EXPECT_EQ(sparks->getPosition(), engine::Vec2(board->cellSize() * ref->width, board->cellSize()));
        for (int tag = 1; tag <= 4; ++tag) {
            engine::Node* set = sparks->getChildByTag(tag);
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->isVisible(), tag == ref->width) << tag;
        }
    }
}

}  // namespace
}  // namespace tembril::test
