// What the tile-board tests share: entities put down that only the board holds, and the board read as text.
#pragma once

#include <string>

namespace tembril::test {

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

}  // namespace tembril::test
