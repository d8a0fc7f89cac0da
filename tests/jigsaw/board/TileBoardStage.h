// What the tile-board tests share: a board of 100-pixel tiles on a layer of the scene, entities put down that
// only the board holds, and the board read as text.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "jigsaw/board/MapCfgKernal.h"
#include "jigsaw/data/JigsawStage.h"

namespace tembril::test {

/// The value of a tile that no entity covers.
constexpr int kEmptyTile = -1;

/// The record of a map of 100-pixel tiles, empty throughout.
inline MapCfgKernal tileBoardRecord(int width, int height) {
    MapCfgKernal r;
    r.mapWidth = width;
    r.mapHeight = height;
    r.tileWidth = 100;
    r.tileHeight = 100;
    r.defaultValue = kEmptyTile;
    return r;
}

/// Puts an entity of `value` on `where` (a tile or a list of tiles); the board's reference becomes its only one.
template <class Entity, class Board, class Where>
Entity* putOnBoard(Board& board, const Where& where, int value) {
    auto* entity = new Entity();
    entity->init();
    entity->setValue(value);
    entity->setPosAndBoard(where, &board);
    board.insertTile(entity);
    entity->release();
    return entity;
}

/// The grid as text, one row a line: '.' blank, else the entity's value.
template <class Board>
std::string boardText(const Board& board) {
    std::string text;
    const auto& map = board.getMapAssisant();
    for (int y = 0; y < map.getMapHeight(); ++y) {
        for (int x = 0; x < map.getMapWidth(); ++x) {
            const auto* e = board.tileAt(typename Board::TPos(float(x), float(y)));
            text += e ? char('0' + e->getValue()) : '.';
        }
        text += '\n';
    }
    return text;
}

/// A stage with a layer in the scene for a board of type `Board`, made by `makeBoard`.
template <class Board>
class TileBoardStage : public JigsawStage {
protected:
    engine::RefPtr<engine::Node> layer;
    engine::RefPtr<Board> board;

    void SetUp() override {
        JigsawStage::SetUp();
        layer = engine::Node::create();
        scene->addChild(layer.get());
    }
    void TearDown() override {
        board = nullptr;
        layer = nullptr;
        JigsawStage::TearDown();
    }
    void makeBoard(int width, int height, bool clearOnDestroy = false) {
        board = engine::makeRef<Board>();
        board->initWithMapCfg(tileBoardRecord(width, height));
        board->setGameLayer(layer.get(), false, clearOnDestroy);
    }
    /// The grid as text, one row a line: '.' blank, else the entity's value.
    std::string grid() const { return boardText(*board); }
};

}  // namespace tembril::test
