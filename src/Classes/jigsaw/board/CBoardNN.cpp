/// Multi-tile board: the grid of entities that cover several tiles, their moves and the tile queries.
#include "jigsaw/board/CBoardNN.h"

#include <algorithm>
#include <random>

#include "engine/core/Clock.h"

// Keeps three records of the same board in step: the grid of raw pointers, the list of counted
// references and the map's gid layer. insertTile and removeTile write all of them, and a move is a
// removal, a shift of the entity's own tile list and a new insertion. Queries read either the grid
// or the gids, and whole-board queries go through eachTile, which pairs each visited tile with the
// entity on it. Gravity builds on the same walk and on moveTile.
CBoardNN::CBoardNN() = default;

void CBoardNN::initWithMapCfg(const MapCfgKernal& record) {
    // The map must be set up first, because the grid takes its height and width from mapAssisant.
    setUpMap(record);
    tiles.assign(mapAssisant.getMapHeight(), std::vector<CEntityNN*>(mapAssisant.getMapWidth(), nullptr));
    held.clear();
}

CEntityNN* CBoardNN::tileAt(const TPos& tpos) const {
    // The check also guards the casts below: a negative coordinate must not be turned into an
    // index.
    if (!mapAssisant.beValidLoc(tpos)) return nullptr;
    return tiles[static_cast<size_t>(tpos.y)][static_cast<size_t>(tpos.x)];
}

CEntityNN* CBoardNN::tileAtDir(const TPos& tpos, int dir) const {
    return isStepDir(dir) ? tileAt(mapAssisant.tposAtTpos(tpos, dir)) : nullptr;
}

void CBoardNN::insertTile(CEntityNN* entity) {
    if (!entity) return;
    bool placed = false;
    for (const TPos& t : entity->getTposes()) {
        if (!mapAssisant.beValidLoc(t)) continue;
        tiles[static_cast<size_t>(t.y)][static_cast<size_t>(t.x)] = entity;
        // The gid layer must follow the grid, because isBlankAt reads gids and not pointers.
        mapAssisant.setTileGidAt(t, entity->getValue());
        placed = true;
    }
    // One reference per entity: an entity put down again over a tile that another took (a shuffle moves the
    // entities one after another) is already held.
    const bool isHeld =
        std::any_of(held.begin(), held.end(), [&](const engine::RefPtr<CEntityNN>& e) { return e.get() == entity; });
    if (placed && !isHeld) held.emplace_back(entity);
}

void CBoardNN::removeTile(CEntityNN* entity) {
    // An entity counts as present only if the grid shows it at its first tile, so a second removal
    // finds null there and changes nothing.
    if (!entity || entity->getTposes().empty() || tileAt(entity->getTposes().front()) != entity) return;
    // Erasing the held reference may drop the last one, yet the entity's tile list is still read
    // in the loop below.
    const engine::RefPtr<CEntityNN> hold(entity);  // the board's reference goes first
    const auto it =
        std::find_if(held.begin(), held.end(), [&](const engine::RefPtr<CEntityNN>& e) { return e.get() == entity; });
    if (it != held.end()) held.erase(it);
    for (const TPos& t : entity->getTposes()) {
        if (!mapAssisant.beValidLoc(t)) continue;
        tiles[static_cast<size_t>(t.y)][static_cast<size_t>(t.x)] = nullptr;
        mapAssisant.setTileGidAt(t, mapAssisant.getDefValue());
    }
}

// Tests the map's bounds only, not whether the target tiles are occupied. An empty shape is
// refused explicitly, since all_of accepts an empty list.
bool CBoardNN::shapeFits(const CEntityNN* entity, const TPos& tpos) const {
    const TPosList shifted = entity->shiftedTo(tpos);
    return !shifted.empty() &&
           std::all_of(shifted.begin(), shifted.end(), [&](const TPos& t) { return mapAssisant.beValidLoc(t); });
}

void CBoardNN::moveTileInstant(CEntityNN* entity, const TPos& tpos) {
    if (!entity || !shapeFits(entity, tpos)) return;
    // Keeps the entity alive between the removal, which drops the board's reference, and the
    // insertion, which takes a new one.
    const engine::RefPtr<CEntityNN> hold(entity);
    removeTile(entity);
    entity->moveToInstant(tpos);
    insertTile(entity);
}

void CBoardNN::moveTile(CEntityNN* entity, const TPos& tpos, int steps, const std::function<void()>& onDone) {
    if (!entity || !shapeFits(entity, tpos)) return;
    const engine::RefPtr<CEntityNN> hold(entity);
    // Removal has to come before the shift: it clears the tiles in the entity's current list, and
    // after moveTo that list names the new ones.
    removeTile(entity);
    entity->moveTo(tpos, steps, onDone);
    insertTile(entity);
}

void CBoardNN::changeTileValue(CEntityNN* entity, int value) {
    if (!entity) return;
    entity->setValue(value);
    // The value is read back through getValue, which a derived entity may override, so the gids
    // match what the entity reports.
    for (const TPos& t : entity->getTposes())
        mapAssisant.setTileGidAt(t, entity->getValue());
}

bool CBoardNN::isBlankAt(const TPos& tpos) const {
    return mapAssisant.tileGidAt(tpos) == mapAssisant.getDefValue();
}

// Walks over blank tiles until stopAt, the map's edge or a filled tile. The count is one more than
// the steps taken: from x 2 to the right, with 3 and 4 blank and 5 filled, farthest is 4, blocker
// is 5 and count is 3.
CBoardNN::Farthest CBoardNN::findFarthestPosition(const TPos& from, int dir, const TPos& stopAt) const {
    Farthest result{from, from, 1};
    if (!isStepDir(dir) || !mapAssisant.beValidLoc(from)) return result;
    TPos current = from;
    for (int count = 1;; ++count) {
        // Reaching stopAt ends the walk before the next tile is looked at, so the blocker is then
        // the same tile as farthest.
        if (current == stopAt) return {current, current, count};
        const TPos next = mapAssisant.tposAtTpos(current, dir);
        if (!mapAssisant.beValidLoc(next) || !isBlankAt(next)) return {current, next, count};
        current = next;
    }
}

void CBoardNN::removeAllTiles() {
    // Collected before anything is removed, so the grid does not change under the walk. An entity
    // is listed once per covered tile; the repeats find its first tile empty and removeTile
    // returns early.
    std::vector<engine::RefPtr<CEntityNN>> found;
    eachTile([&](const TPos&, CEntityNN* entity, int) {
        if (entity) found.emplace_back(entity);
        return false;
    });
    for (const auto& entity : found) {
        removeTile(entity.get());
        entity->removeFromParent();
    }
}

void CBoardNN::eachTile(const EntityVisitor& visitor, int dir, bool reverse, bool snake, int startIndex,
                        bool onlyStart) const {
    if (!visitor) return;
    // The entity is looked up at the moment of each visit, so later visits see the moves a visitor
    // has made.
    mapAssisant.travelAtDir(
        dir, [&](const TPos& tpos, int line) { return visitor(tpos, tileAt(tpos), line); }, reverse, snake, startIndex,
        onlyStart);
}

CBoardNN::TPosList CBoardNN::blankPosArr(bool shuffle, const TPosList& exclude) const {
    TPosList blank;
    eachTile([&](const TPos& tpos, CEntityNN* entity, int) {
        if (!entity && std::find(exclude.begin(), exclude.end(), tpos) == exclude.end()) blank.push_back(tpos);
        return false;
    });
    if (shuffle) {
        // Seeded from whole seconds, so two calls within one second on the same list give the same
        // order.
        std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
        std::shuffle(blank.begin(), blank.end(), generator);
    }
    return blank;
}

bool CBoardNN::hasBlankPos() const {
    return !blankPosArr(false).empty();
}

bool CBoardNN::beAllBlankPos() const {
    return static_cast<int>(blankPosArr(false).size()) == tilesNum();
}

std::vector<CEntityNN*> CBoardNN::tilesArr(bool shuffle, const std::function<bool(CEntityNN*)>& skip) const {
    std::vector<CEntityNN*> entities;
    eachTile([&](const TPos&, CEntityNN* entity, int) {
        // The skip test runs once for each covered tile, so it can be asked about the same entity
        // several times.
        if (entity && !(skip && skip(entity))) entities.push_back(entity);
        return false;
    });
    if (shuffle) {
        std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
        std::shuffle(entities.begin(), entities.end(), generator);
    }
    return entities;
}

// Shifts a copy of the shape one step at a time and returns the last count at which it still
// fitted. If one column of a block has three free tiles below it and another has one, the result
// is 1. The shape must not be empty and dir must be a step direction, or nothing would end the
// loop.
int CBoardNN::freeSteps(const CEntityNN* entity, int dir) const {
    TPosList shape = entity->getTposes();
    for (int steps = 0;; ++steps) {
        for (TPos& t : shape)
            t = mapAssisant.tposAtTpos(t, dir);
        const bool fits = std::all_of(shape.begin(), shape.end(), [&](const TPos& t) {
            if (!mapAssisant.beValidLoc(t)) return false;
            const CEntityNN* there = tileAt(t);
            // The shape's own tiles count as free, otherwise a block two tiles long would be
            // stopped by itself.
            return there == entity || (!there && isBlankAt(t));
        });
        if (!fits) return steps;
    }
}

CBoardNN::HeavyResult CBoardNN::dealHeavy(int dir) {
    HeavyResult result;
    if (!isStepDir(dir)) return result;
    // Each entity falls once, as a whole: as far as every tile of its shape finds room.
    std::vector<CEntityNN*> done;
    eachTile(
        [&](const TPos&, CEntityNN* entity, int) {
            // Moves happen during the walk, so an entity can turn up again on a tile not yet
            // visited; the list stops it from being dealt with twice.
            if (!entity || std::find(done.begin(), done.end(), entity) != done.end()) return false;
            done.push_back(entity);
            const int steps = freeSteps(entity, dir);
            if (steps == 0) return false;
            // moveTile expects the new place of the anchor tile, not of the tile at which the walk
            // met the entity.
            TPos anchor = entity->getDLTpos();
            for (int i = 0; i < steps; ++i)
                anchor = mapAssisant.tposAtTpos(anchor, dir);
            moveTile(entity, anchor, steps);
            result.moved = true;
            result.maxSteps = std::max(result.maxSteps, steps);
            return false;
        },
        dir);
    return result;
}
