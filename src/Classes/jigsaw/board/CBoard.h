/// A node that lays a grid of tile entities over a tile map: at most one entity a tile, each entity's value
/// mirrored in the map's value grid. Offers the moves of a tile game (gravity, line pushes, shuffling), sweeps,
/// blank-tile queries, tile backgrounds and floating labels. The jigsaw board derives from it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/board/CEntity.h"
#include "jigsaw/board/TileBoardBase.h"

namespace engine {
class Touch;
}  // namespace engine

class CBoard : public TileBoardBase {
public:
    using EntityVisitor = std::function<bool(const TPos&, CEntity*, int)>;
    using RandomVisitor = std::function<bool(const TPos&, CEntity*)>;

    struct Farthest {
        TPos farthest;
        TPos blocker;
        int count = 0;  ///< one more than the steps walked
    };
    struct PosInfo {
        TPosList all, blank;
        std::vector<CEntity*> entities;
        TPosList entityTiles;  ///< index-aligned with `entities`
    };
    struct HeavyResult {
        bool moved = false;
        int maxSteps = 0;
        std::vector<CEntity*> movedEntities;
    };
    struct PushResult {
        bool moved = false;
        int maxSteps = 0;
    };

    CBoard();

    void initWithMapCfg(const MapCfgKernal& record);
    std::pair<TPos, CEntity*> touchAt(engine::Touch* touch) const;

    // Grid. Tiles off the map hold nothing and take nothing.
    CEntity* tileAt(const TPos& tpos) const;
    CEntity* tileAtDir(const TPos& tpos, int dir) const;
    /// Puts an entity on a tile (its own tile when tpos.x is -1); an entity already there is given up.
    void insertTile(CEntity* entity, const TPos& tpos = TPos(-1, -1));
    void removeTile(CEntity* entity);
    void moveTileInstant(CEntity* entity, const TPos& tpos);
    void moveTile(CEntity* entity, const TPos& tpos, int steps, const std::function<void()>& onDone = nullptr);
    void changeTileValue(CEntity* entity, int value);
    bool isBlankAt(const TPos& tpos) const;
    Farthest findFarthestPosition(const TPos& from, int dir, const TPos& stopAt) const;
    virtual void removeAllTiles();

    // Sweeps; visitors return true to stop.
    void eachTile(const EntityVisitor& visitor, int dir = DirLeft, bool reverse = false, bool snake = false,
                  int startIndex = 0, bool onlyStart = false) const;
    void randomEachTile(const RandomVisitor& visitor) const;

    // Queries, in reading order; blank means no entity in the slot.
    TPosList blankPosArr(bool shuffle, const TPosList& exclude = {}) const;
    bool hasBlankPos() const;
    bool beAllBlankPos() const;
    TPos randomBlankPos() const;
    std::vector<CEntity*> tilesArr(bool shuffle, const std::function<bool(CEntity*)>& skip = nullptr) const;
    PosInfo posInfo() const;
    std::map<int, TPosList> gidStatInfo(const TPosList& exclude = {}) const;

    // Moves.
    HeavyResult dealHeavy(int dir);
    PushResult dealHeavy2(int dir, int startIndex, bool reverse, int pushDir);
    void randomBoard(bool occupiedOnly, bool instant);

protected:
    bool holdsEntityAt(const TPos& tpos) const override { return tileAt(tpos) != nullptr; }
    engine::RefPtr<CEntity>* slotAt(const TPos& tpos);
    const engine::RefPtr<CEntity>* slotAt(const TPos& tpos) const;

    std::vector<std::vector<engine::RefPtr<CEntity>>> tiles;  ///< [y][x]; the board's reference to each entity
};
