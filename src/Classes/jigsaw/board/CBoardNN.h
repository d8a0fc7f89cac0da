/// The multi-tile board: like the tile board, but one entity covers several tiles and the grid refers to it
/// from each of them. The board holds one reference to each inserted entity.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/board/CEntityNN.h"
#include "jigsaw/board/TileBoardBase.h"

namespace engine {
class Touch;
}  // namespace engine

class CBoardNN : public TileBoardBase {
public:
    using EntityVisitor = std::function<bool(const TPos&, CEntityNN*, int)>;

    struct Farthest {
        TPos farthest;
        TPos blocker;
        int count = 0;
    };
    struct HeavyResult {
        bool moved = false;
        int maxSteps = 0;
    };
    struct PosInfo {
        TPosList all, blank;
        std::vector<CEntityNN*> entities;  ///< once per covered tile
        TPosList entityTiles;              ///< index-aligned with `entities`
    };

    CBoardNN();

    void initWithMapCfg(const MapCfgKernal& record);
    std::pair<TPos, CEntityNN*> touchAt(engine::Touch* touch) const;

    CEntityNN* tileAt(const TPos& tpos) const;
    CEntityNN* tileAtDir(const TPos& tpos, int dir) const;
    /// Puts the entity on every tile of its list (tiles off the map are passed over).
    void insertTile(CEntityNN* entity);
    virtual void removeTile(CEntityNN* entity);
    /// Moves the shape so its anchor tile lands on `tpos`; nothing when a tile would leave the map.
    void moveTileInstant(CEntityNN* entity, const TPos& tpos);
    void moveTile(CEntityNN* entity, const TPos& tpos, int steps, const std::function<void()>& onDone = nullptr);
    void changeTileValue(CEntityNN* entity, int value);
    bool isBlankAt(const TPos& tpos) const;
    Farthest findFarthestPosition(const TPos& from, int dir, const TPos& stopAt) const;
    virtual void removeAllTiles();

    void eachTile(const EntityVisitor& visitor, int dir = DirLeft, bool reverse = false, bool snake = false,
                  int startIndex = 0, bool onlyStart = false) const;
    TPosList blankPosArr(bool shuffle, const TPosList& exclude = {}) const;
    bool hasBlankPos() const;
    bool beAllBlankPos() const;
    /// Each entity once per tile it covers, in reading order.
    std::vector<CEntityNN*> tilesArr(bool shuffle, const std::function<bool(CEntityNN*)>& skip = nullptr) const;
    TPos randomBlankPos() const;
    void randomEachTile(const std::function<bool(const TPos&, CEntityNN*)>& visitor) const;
    PosInfo posInfo() const;
    std::map<int, TPosList> gidStatInfo(const TPosList& exclude = {}) const;

    /// Gravity: each entity falls once, as far as every tile of its shape finds room.
    HeavyResult dealHeavy(int dir);
    // A line push moves a shape by the steps of the tile being visited, and only if it stays on the map.
    HeavyResult dealHeavy2(int dir, int startIndex, bool reverse, int pushDir);
    /// Shuffles the entities over the tiles; each entity moves once, its anchor tile onto its target.
    void randomBoard(bool occupiedOnly, bool instant);

protected:
    bool holdsEntityAt(const TPos& tpos) const override { return tileAt(tpos) != nullptr; }
    bool shapeFits(const CEntityNN* entity, const TPos& tpos) const;
    /// How many steps in `dir` the whole shape can take over blank tiles and its own.
    int freeSteps(const CEntityNN* entity, int dir) const;

    std::vector<std::vector<CEntityNN*>> tiles;   ///< [y][x]; the same entity at every tile it covers
    std::vector<engine::RefPtr<CEntityNN>> held;  ///< the board's one reference to each inserted entity
};
