/// Tile board: the entity grid over a tile map, its moves, sweeps and queries.
#include "jigsaw/board/CBoard.h"

#include <algorithm>
#include <random>

#include "engine/core/Clock.h"

namespace {

using TPos = CBoard::TPos;

// The clock reading is converted to an integer seed, so two shuffles that get the same number put
// equally long lists into the same order.
std::minstd_rand timeSeededGenerator() {
    return std::minstd_rand(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
}

}  // namespace

CBoard::CBoard() = default;

void CBoard::initWithMapCfg(const MapCfgKernal& record) {
    // The map comes first because the grid takes its size from it: a map 4 wide and 6 high gives 6
    // rows of 4 empty slots. A second call drops every reference the old grid held.
    setUpMap(record);
    tiles.assign(mapAssisant.getMapHeight(), std::vector<engine::RefPtr<CEntity>>(mapAssisant.getMapWidth()));
}

engine::RefPtr<CEntity>* CBoard::slotAt(const TPos& tpos) {
    // The size tests also cover a board whose grid has not been laid out yet: there every lookup
    // gives null instead of reading past the vectors.
    if (!mapAssisant.beValidLoc(tpos) || static_cast<size_t>(tpos.y) >= tiles.size()) return nullptr;
    auto& row = tiles[static_cast<size_t>(tpos.y)];
    return static_cast<size_t>(tpos.x) < row.size() ? &row[static_cast<size_t>(tpos.x)] : nullptr;
}

const engine::RefPtr<CEntity>* CBoard::slotAt(const TPos& tpos) const {
    return const_cast<CBoard*>(this)->slotAt(tpos);
}

std::pair<TPos, CEntity*> CBoard::touchAt(engine::Touch* touch) const {
    const TPos tpos = tposOfTouch(touch);
    return {tpos, tileAt(tpos)};
}

CEntity* CBoard::tileAt(const TPos& tpos) const {
    const auto* slot = slotAt(tpos);
    return slot ? slot->get() : nullptr;
}

CEntity* CBoard::tileAtDir(const TPos& tpos, int dir) const {
    if (!isStepDir(dir)) return nullptr;
    return tileAt(mapAssisant.tposAtTpos(tpos, dir));
}

// Fills the slot and the map's value together, but leaves the entity's own coordinates alone; the
// move methods set those before calling here.
void CBoard::insertTile(CEntity* entity, const TPos& tpos) {
    if (!entity) return;
    const TPos at = tpos.x == -1 ? entity->getTpos() : tpos;
    auto* slot = slotAt(at);
    if (!slot) return;
    *slot = entity;  // the entity it overwrites is given up here
    mapAssisant.setTileGidAt(at, entity->getValue());
}

void CBoard::removeTile(CEntity* entity) {
    if (!entity) return;
    const TPos at(static_cast<float>(entity->getTileX()), static_cast<float>(entity->getTileY()));
    auto* slot = slotAt(at);
    // An entity may already have been overwritten on its tile by another. Without the identity
    // test, its removal would wipe the newcomer's slot and value.
    if (!slot || slot->get() != entity) return;
    mapAssisant.setTileGidAt(at, mapAssisant.getDefValue());
    *slot = nullptr;
}

void CBoard::moveTileInstant(CEntity* entity, const TPos& tpos) {
    if (!entity || !mapAssisant.beValidLoc(tpos)) return;
    const engine::RefPtr<CEntity> hold(entity);  // the board gives its reference up in between
    // Must precede the entity's own move: `removeTile` finds the slot through the entity's
    // coordinates, and with new ones it would miss the old slot.
    removeTile(entity);
    entity->moveToInstant(tpos);
    insertTile(entity, tpos);
}

// The grid shows the entity on its target as soon as this returns, without waiting for `onDone`,
// so further moves can be worked out at once. With a null entity or a target off the map nothing
// happens and `onDone` is not called.
void CBoard::moveTile(CEntity* entity, const TPos& tpos, int steps, const std::function<void()>& onDone) {
    if (!entity || !mapAssisant.beValidLoc(tpos)) return;
    const engine::RefPtr<CEntity> hold(entity);
    removeTile(entity);
    entity->moveTo(tpos, steps, onDone);
    insertTile(entity, tpos);
}

void CBoard::changeTileValue(CEntity* entity, int value) {
    if (!entity) return;
    entity->setValue(value);
    // Reads the value back from the entity, so the map mirrors what the entity holds rather than
    // what was asked for.
    mapAssisant.setTileGidAt(TPos(static_cast<float>(entity->getTileX()), static_cast<float>(entity->getTileY())),
                             entity->getValue());
}

// Judges by the map's value, whereas `blankPosArr` looks for an entity in the slot; the two agree
// only while no entity carries the default value.
bool CBoard::isBlankAt(const TPos& tpos) const {
    return mapAssisant.tileGidAt(tpos) == mapAssisant.getDefValue();
}

// Walks over blank tiles until the map ends, a tile is taken or `stopAt` is reached. From x = 1
// towards rising x on an empty row 4 wide, it halts at x = 3 with the blocker at x = 4 and count
// 3, meaning 2 steps. The starting tile itself is not tested for blankness.
CBoard::Farthest CBoard::findFarthestPosition(const TPos& from, int dir, const TPos& stopAt) const {
    Farthest result{from, from, 1};
    if (!isStepDir(dir) || !mapAssisant.beValidLoc(from)) return result;
    TPos current = from;
    for (int count = 1;; ++count) {
        result.count = count;
        // Tested before looking ahead, so the walk may end on `stopAt` but never pass it; a stop
        // of (-1, -1) matches no tile on the map and sets no limit.
        if (current == stopAt) return {current, current, count};
        const TPos next = mapAssisant.tposAtTpos(current, dir);
        if (!mapAssisant.beValidLoc(next) || !isBlankAt(next)) return {current, next, count};
        current = next;
    }
}

void CBoard::removeAllTiles() {
    // Collected first so that the grid does not change during the sweep; the references keep each
    // entity alive between leaving its slot and leaving its parent.
    std::vector<engine::RefPtr<CEntity>> found;
    eachTile([&](const TPos&, CEntity* entity, int) {
        if (entity) found.emplace_back(entity);
        return false;
    });
    for (const auto& entity : found) {
        removeTile(entity.get());
        entity->removeFromParent();
    }
}

void CBoard::eachTile(const EntityVisitor& visitor, int dir, bool reverse, bool snake, int startIndex,
                      bool onlyStart) const {
    if (!visitor) return;
    // The slot is read at the moment of each visit, so a visitor that moves entities affects what
    // later visits find.
    mapAssisant.travelAtDir(
        dir, [&](const TPos& tpos, int line) { return visitor(tpos, tileAt(tpos), line); }, reverse, snake, startIndex,
        onlyStart);
}

void CBoard::randomEachTile(const RandomVisitor& visitor) const {
    if (!visitor) return;
    mapAssisant.travelRandom([&](const TPos& tpos) { return visitor(tpos, tileAt(tpos)); });
}

CBoard::TPosList CBoard::blankPosArr(bool shuffle, const TPosList& exclude) const {
    TPosList blank;
    eachTile([&](const TPos& tpos, CEntity* entity, int) {
        if (!entity && std::find(exclude.begin(), exclude.end(), tpos) == exclude.end()) blank.push_back(tpos);
        return false;
    });
    if (shuffle) {
        auto generator = timeSeededGenerator();
        std::shuffle(blank.begin(), blank.end(), generator);
    }
    return blank;
}

bool CBoard::hasBlankPos() const {
    return !blankPosArr(false).empty();
}

bool CBoard::beAllBlankPos() const {
    return static_cast<int>(blankPosArr(false).size()) == tilesNum();
}

TPos CBoard::randomBlankPos() const {
    const TPosList blank = blankPosArr(false);
    if (blank.empty()) return TPos(-1, -1);
    // The unsigned cast keeps the remainder a valid index: a draw of 7 among 3 blank tiles picks
    // index 1.
    const uint32_t pick = static_cast<uint32_t>(engine::Seeds::instance().sharedEngine()());
    return blank[pick % blank.size()];
}

// `skip` returns true to leave an entity out. The pointers hold no reference, so they last only as
// long as something else keeps the entities.
std::vector<CEntity*> CBoard::tilesArr(bool shuffle, const std::function<bool(CEntity*)>& skip) const {
    std::vector<CEntity*> entities;
    eachTile([&](const TPos&, CEntity* entity, int) {
        if (entity && !(skip && skip(entity))) entities.push_back(entity);
        return false;
    });
    if (shuffle) {
        auto generator = timeSeededGenerator();
        std::shuffle(entities.begin(), entities.end(), generator);
    }
    return entities;
}

CBoard::PosInfo CBoard::posInfo() const {
    return collectPosInfo<PosInfo>(*this);
}

std::map<int, CBoard::TPosList> CBoard::gidStatInfo(const TPosList& exclude) const {
    return collectGidStat(*this, exclude);
}
