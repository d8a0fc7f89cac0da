/// Multi-tile board: queries over all tiles, line pushes, shuffling and the drawings on the game layer.
#include <algorithm>
#include <random>
#include <set>

#include "engine/core/Clock.h"
#include "jigsaw/board/CBoardNN.h"

namespace {

using TPos = CBoardNN::TPos;

}  // namespace

std::pair<TPos, CEntityNN*> CBoardNN::touchAt(engine::Touch* touch) const {
    const TPos tpos = tposOfTouch(touch);
    // For a touch off the map the entity is null, while the computed position is still returned.
    return {tpos, tileAt(tpos)};
}

TPos CBoardNN::randomBlankPos() const {
    const TPosList blank = blankPosArr(false);
    // With no blank tile the answer is the off-map position (-1, -1), which also keeps the modulo
    // below from dividing by zero.
    if (blank.empty()) return TPos(-1, -1);
    // Unsigned, so the remainder is a valid index: a pick of 13 among 5 blanks gives index 3.
    const uint32_t pick = static_cast<uint32_t>(engine::Seeds::instance().sharedEngine()());
    return blank[pick % blank.size()];
}

void CBoardNN::randomEachTile(const std::function<bool(const TPos&, CEntityNN*)>& visitor) const {
    if (!visitor) return;
    mapAssisant.travelRandom([&](const TPos& tpos) { return visitor(tpos, tileAt(tpos)); });
}

CBoardNN::PosInfo CBoardNN::posInfo() const {
    return collectPosInfo<PosInfo>(*this);
}

std::map<int, CBoardNN::TPosList> CBoardNN::gidStatInfo(const TPosList& exclude) const {
    return collectGidStat(*this, exclude);
}

// Walks a single line and pushes its entities in pushDir, up to the first tile visited. When an
// entity can move, the entities on the tiles behind it, against dir, are shifted by the same
// number of steps.
CBoardNN::HeavyResult CBoardNN::dealHeavy2(int dir, int startIndex, bool reverse, int pushDir) {
    HeavyResult result;
    if (!isStepDir(pushDir)) return result;
    bool haveStop = false;
    TPos stop;
    eachTile(
        [&](const TPos& start, CEntityNN* entity, int) {
            // The first visited tile becomes the limit of the push, and an entity met on it is not
            // pushed from there.
            if (!haveStop) {
                haveStop = true;
                stop = start;
            }
            if (!entity || start == stop) return false;
            const Farthest f = findFarthestPosition(start, pushDir, stop);
            if (f.farthest == start) return false;
            // The count includes the starting tile, so a count of 3 means a push of 2 steps.
            const int k = f.count - 1;
            const TPos shift = f.farthest - start;
            // An entity covering several tiles of the line is met more than once; the set lets it
            // move just once per push.
            std::set<CEntityNN*> moved{entity};
            moveTile(entity, entity->getDLTpos() + shift, k);
            for (TPos t = mapAssisant.tposAtTpos(start, gDirOp(dir)); mapAssisant.beValidLoc(t);
                 t = mapAssisant.tposAtTpos(t, gDirOp(dir))) {
                CEntityNN* other = tileAt(t);
                if (!other || !moved.insert(other).second) continue;
                TPos target = t;
                for (int i = 0; i < k; ++i)
                    target = mapAssisant.tposAtTpos(target, pushDir);
                // The shift is measured at the tile where the entity was met and then applied to
                // its anchor, which may be another tile.
                moveTile(other, other->getDLTpos() + (target - t), k);
            }
            result.moved = true;
            result.maxSteps = std::max(result.maxSteps, k);
            return false;
        },
        dir, reverse, false, startIndex, true);
    return result;
}

void CBoardNN::randomBoard(bool occupiedOnly, bool instant) {
    // A snapshot taken before the first move, so the targets do not depend on entities already
    // moved.
    const PosInfo info = posInfo();
    // Each entity once, in reading order of its first covered tile.
    std::vector<engine::RefPtr<CEntityNN>> entities;
    for (CEntityNN* e : info.entities)
        if (std::none_of(entities.begin(), entities.end(), [&](const auto& h) { return h.get() == e; }))
            entities.emplace_back(e);
    // Occupied tiles are listed once per covered tile, so there can be more targets than entities;
    // the surplus after the shuffle goes unused.
    TPosList targets = occupiedOnly ? info.entityTiles : info.all;
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
    std::shuffle(targets.begin(), targets.end(), generator);
    const size_t count = std::min(entities.size(), targets.size());
    for (size_t i = 0; i < count; ++i) {
        // Either call leaves an entity where it is if its shape would cross the map's edge at the
        // target.
        if (instant)
            moveTileInstant(entities[i].get(), targets[i]);
        else
            moveTile(entities[i].get(), targets[i], 1);
    }
    mapAssisant.dumplayerInfo();
}
