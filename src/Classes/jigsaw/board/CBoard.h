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
#include "jigsaw/board/CMapAssisant.h"

namespace engine {
class Label;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine

class CBoard : public engine::Node {
public:
    using TPos = CMapAssisant::TPos;
    using TPosList = CMapAssisant::TPosList;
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
    ~CBoard() override;

    // Set-up and drawing surface.
    void initWithMapCfg(const MapCfgKernal& record);
    void setGameLayer(engine::Node* layer, bool debug, bool clearLayerOnDestroy);
    engine::Node* getGameLayer() const { return gameLayer.get(); }
    CMapAssisant& getMapAssisant() { return mapAssisant; }
    const CMapAssisant& getMapAssisant() const { return mapAssisant; }
    const std::vector<eDir>& getMapDirs() const { return mapDirs; }
    /// Scales the game layer to fit the map's container: mode 1 by width, 2 by height, else the smaller.
    float autoScaleGameLayer(int mode, float margin);
    engine::Vec2 position(const TPos& tpos, int anchor) const;
    std::pair<TPos, CEntity*> touchAt(engine::Touch* touch) const;

    // Grid. Tiles off the map hold nothing and take nothing.
    int tilesNum() const;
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

    // Drawings, added to the game layer.
    engine::SpriteBatchNode* createBkSprites(const std::string& batchImage, const std::string& frameName,
                                             const std::function<void(engine::Sprite*, const TPos&)>& onEach,
                                             int zOrder);
    engine::SpriteBatchNode* createBkSpritesCross(const std::string& batchImage,
                                                  const std::vector<std::string>& frameNames,
                                                  const std::function<void(engine::Sprite*, const TPos&, int)>& onEach,
                                                  int zOrder);
    engine::Node* createBoardBk(const std::string& frameName, float rotation, bool nineSlice, float margin);
    void addFlowFntLabel(const std::string& text, const std::string& fontFile, const TPos& tpos,
                         const std::function<void(engine::Label*)>& onCreate, float duration,
                         const engine::Vec2& moveBy, int zOrder);

protected:
    engine::RefPtr<CEntity>* slotAt(const TPos& tpos);
    const engine::RefPtr<CEntity>* slotAt(const TPos& tpos) const;

    std::vector<std::vector<engine::RefPtr<CEntity>>> tiles;  ///< [y][x]; the board's reference to each entity
    CMapAssisant mapAssisant;
    bool clearLayerOnDestroy = false;
    engine::WeakPtr<engine::Node> gameLayer;
    std::vector<eDir> mapDirs;
};
