/// Tile board: gravity, line pushes, shuffling and the drawings on the game layer.
#include <algorithm>
#include <random>

#include "engine/core/Clock.h"
#include "jigsaw/board/CBoard.h"

namespace {

using TPos = CBoard::TPos;

}  // namespace

// Each entity slides as far as it can towards `dir`, and its slot is updated at once, so those
// visited later stop against the new positions. A direction that is not a step moves nothing.
CBoard::HeavyResult CBoard::dealHeavy(int dir) {
    HeavyResult result;
    eachTile(
        [&](const TPos& tpos, CEntity* entity, int) {
            if (!entity) return false;
            const Farthest f = findFarthestPosition(tpos, dir, TPos(-1, -1));
            if (f.farthest == tpos) return false;
            // The count includes the starting tile: a count of 3 is a move of 2 steps.
            moveTile(entity, f.farthest, f.count - 1);
            result.moved = true;
            result.maxSteps = std::max(result.maxSteps, f.count - 1);
            result.movedEntities.push_back(entity);
            return false;
        },
        dir);
    return result;
}

CBoard::PushResult CBoard::dealHeavy2(int dir, int startIndex, bool reverse, int pushDir) {
    PushResult result;
    if (!isStepDir(pushDir)) return result;
    bool haveStop = false;
    TPos stop;
    eachTile(
        [&](const TPos& start, CEntity* entity, int) {
            // The first tile visited becomes the limit of the push even when it is empty, and an
            // entity standing there stays put.
            if (!haveStop) {
                haveStop = true;
                stop = start;
            }
            if (!entity || start == stop) return false;
            const Farthest f = findFarthestPosition(start, pushDir, stop);
            if (f.farthest == start) return false;
            // With the stop at x = 0 and an entity at x = 3, blank tiles between and at the stop
            // give count 4 and k = 3; an occupied stop gives k = 2.
            const int k = f.count - 1;
            moveTile(entity, f.farthest, k);
            // Entities found from `start` along `gDirOp(dir)` shift by the same k, keeping their
            // alignment with the pushed one. Their targets are not tested for blankness: an entity
            // standing there would lose its slot.
            for (TPos t = mapAssisant.tposAtTpos(start, gDirOp(dir)); mapAssisant.beValidLoc(t);
                 t = mapAssisant.tposAtTpos(t, gDirOp(dir))) {
                CEntity* other = tileAt(t);
                if (!other || other == entity) continue;
                TPos target = t;
                for (int i = 0; i < k; ++i)
                    target = mapAssisant.tposAtTpos(target, pushDir);
                moveTile(other, target, k);
            }
            result.moved = true;
            result.maxSteps = std::max(result.maxSteps, k);
            return false;
        },
        dir, reverse, false, startIndex, true);
    return result;
}

void CBoard::randomBoard(bool occupiedOnly, bool instant) {
    const PosInfo info = posInfo();
    TPosList targets = occupiedOnly ? info.entityTiles : info.all;
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
    std::shuffle(targets.begin(), targets.end(), generator);
    // With `occupiedOnly` the entities trade tiles among themselves; otherwise 3 entities on 9
    // tiles take the first 3 of the 9 shuffled ones. An entity may draw its own tile.
    const size_t count = std::min(info.entities.size(), targets.size());
    // Moving onto a tile gives up the entity still standing there until its own move: keep them all alive.
    const std::vector<engine::RefPtr<CEntity>> held(info.entities.begin(), info.entities.end());
    // If A lands on B's tile, B's later move finds A in that slot and leaves it there, so the
    // order of the moves does not matter.
    for (size_t i = 0; i < count; ++i) {
        if (instant)
            moveTileInstant(held[i].get(), targets[i]);
        else
            moveTile(held[i].get(), targets[i], 1);
    }
    mapAssisant.dumplayerInfo();
}
