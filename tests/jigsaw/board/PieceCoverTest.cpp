// The pieces' covers: a board of loose, joined, lifted, lit, faded and hidden pieces drawn over the covers looks as
// when every part of every piece is drawn whole.
#include <cstdlib>
#include <string>
#include <vector>

#include "JigsawPlayStage.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"

namespace tembril::test {
namespace {

using TPos = engine::Vec2;

class PieceCoverTest : public JigsawPlayStage {
protected:
    static constexpr int kLevel48 = 2;

    /// The screen as drawn now, RGBA rows bottom first. With TEMBRIL_SCREENSHOTS set to a folder it is saved there.
    std::vector<uint8_t> drawScreen(const std::string& name) {
        const engine::Size window = director->getWinSize();
        engine::RefPtr<engine::RenderTexture> picture =
            engine::RenderTexture::create(int(window.width), int(window.height));
        picture->beginWithClear(0.12f, 0.1f, 0.16f, 1);
        scene->visit(director->getRenderer(), engine::Mat4(1.0f), 0);
        picture->end();
        if (const char* folder = std::getenv("TEMBRIL_SCREENSHOTS"))
            picture->saveToFile(std::string(folder) + "/" + name);
        return picture->readPixels();
    }

    /// The parts of every piece on the board that draw (the stencil only shapes a clip).
    std::vector<engine::Sprite*> pieceParts() const {
        std::vector<engine::Sprite*> parts;
        for (CPieceContainer* group : board->getPieceContainerVec())
            for (CPiece* piece : group->getPieceVec())
                parts.insert(parts.end(),
                             {piece->getPieceSprite(), piece->getPieceLight(), piece->getPieceLine(),
                              piece->getPieceSLight1(), piece->getPieceShadowUp(), piece->getPieceShadowDown()});
        return parts;
    }

    static float coveredShare(const engine::Sprite* sprite) {
        float share = 0;
        for (const engine::Rect& part : sprite->getCover())
            share += part.size.width * part.size.height;
        return share;
    }
};

TEST_F(PieceCoverTest, ABoardDrawnOverTheCoversLooksAsDrawnWhole) {
    // The 48-piece grid, and a big grid whose pieces come from masks of twice the size, shown at half scale.
    for (int sizeType : {0, 3}) {
        SCOPED_TRACE(sizeType);
        const jigsawLevelCfg cfg = level(sizeType);
        openBoard(cfg, kLevel48);
        const int cols = int(board->getBoardSize().width);
        const int pieces = cols * int(board->getBoardSize().height);
        // Two joined groups at home, and loose pieces on tiles where nothing fits them.
        const std::vector<int> square = {1, 2, cols + 1, cols + 2}, corner = {3 * cols + 2, 3 * cols + 3, 4 * cols + 2};
        for (const std::vector<int>* group : {&square, &corner})
            for (int id : *group)
                board->createPieceContainer(id, board->getPieceShouldPutVec(id));
        const std::vector<std::pair<int, TPos>> loose = {
            {pieces, {3, 7}}, {pieces - 11, {4, 5}}, {pieces - 17, {3, 3}}, {15, {4, 1}}, {pieces - 5, {0, 5}}};
        for (const auto& [id, tile] : loose)
            board->createPieceContainer(id, tile);
        play(1.0f);
        ASSERT_EQ(board->getPieceContainerVec().size(), 2u + loose.size());
        ASSERT_EQ(groupOf(1)->pieceCount(), 4u);
        ASSERT_EQ(groupOf(corner[0])->pieceCount(), 3u);
        // One group lifted (its higher shadow), one piece lit by its additive light.
        groupOf(loose[1].first)->setPieceStatus(PCStatusDragged);
        groupOf(2)->getPieceVec().front()->playPieceHilight(true);
        // One piece half faded and one hidden: their shadows show through them whole.
        CPiece* faded = groupOf(loose[2].first)->getPieceVec().front();
        faded->getPieceSprite()->setOpacity(128);
        CPiece* hidden = groupOf(loose[3].first)->getPieceVec().front();
        hidden->hidePiece();
        frames(1);

        const std::vector<engine::Sprite*> parts = pieceParts();
        for (engine::Sprite* part : parts)
            ASSERT_FALSE(part->getCover().empty()) << "every part has its cover";
        // The covers leave out most of an outline's clear rectangle.
        EXPECT_LT(coveredShare(groupOf(pieces)->getPieceVec().front()->getPieceLine()), 0.6f);

        // Drawn, a shadow under a piece drawn whole leaves out the piece's inside; the others keep their whole shapes.
        engine::Sprite* const shadows[] = {groupOf(pieces)->getPieceVec().front()->getPieceShadowDown(),
                                           groupOf(loose[1].first)->getPieceVec().front()->getPieceShadowUp(),
                                           faded->getPieceShadowDown(), hidden->getPieceShadowDown()};
        float wholeShares[4];
        for (int i = 0; i < 4; ++i)
            wholeShares[i] = coveredShare(shadows[i]);
        const std::string name = "piece_cover_" + std::to_string(sizeType);
        const std::vector<uint8_t> covered = drawScreen(name + "_on.png");
        EXPECT_LT(coveredShare(shadows[0]), 0.8f * wholeShares[0]);
        EXPECT_LT(coveredShare(shadows[1]), 0.8f * wholeShares[1]);
        EXPECT_EQ(coveredShare(shadows[2]), wholeShares[2]);
        EXPECT_EQ(coveredShare(shadows[3]), wholeShares[3]);
        // The pieces choose their shadows' covers only when what lies over them changes, so these stay cleared.
        for (engine::Sprite* part : parts)
            part->setCover({});
        const std::vector<uint8_t> whole = drawScreen(name + "_off.png");
        ASSERT_EQ(covered.size(), whole.size());
        int worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < covered.size(); ++i) {
            const int difference = std::abs(int(covered[i]) - int(whole[i]));
            worst = std::max(worst, difference);
            if (difference > 1) ++differing;
        }
        EXPECT_LE(worst, 2);
        EXPECT_LE(differing, covered.size() / 2000) << "values that differ by more than 1";
    }
}

}  // namespace
}  // namespace tembril::test
