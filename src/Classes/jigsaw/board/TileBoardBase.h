/// What the tile board and the multi-tile board share: the tile map, the game layer they draw on (cleared when the
/// board goes, if asked), and the drawings and position helpers that depend only on the map and on which tiles
/// hold an entity.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/board/CMapAssisant.h"

namespace engine {
class Label;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine

class TileBoardBase : public engine::Node {
public:
    using TPos = CMapAssisant::TPos;
    using TPosList = CMapAssisant::TPosList;

    ~TileBoardBase() override;

    void setGameLayer(engine::Node* layer, bool debug, bool clearLayerOnDestroy);
    engine::Node* getGameLayer() const { return gameLayer.get(); }
    CMapAssisant& getMapAssisant() { return mapAssisant; }
    const CMapAssisant& getMapAssisant() const { return mapAssisant; }
    const std::vector<eDir>& getMapDirs() const { return mapDirs; }
    /// Scales the game layer to fit the map's container: mode 1 by width, 2 by height, else the smaller.
    float autoScaleGameLayer(int mode, float margin);
    engine::Vec2 position(const TPos& tpos, int anchor) const { return mapAssisant.positionAtAnchor(tpos, anchor); }
    int tilesNum() const;

    // Drawings, added to the game layer; the tile backgrounds go under the tiles that hold no entity.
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
    /// Sets up the map from its record and takes its directions.
    void setUpMap(const MapCfgKernal& record);
    /// The tile under a touch, or (-1, -1) without a touch or game layer.
    TPos tposOfTouch(engine::Touch* touch) const;
    virtual bool holdsEntityAt(const TPos& tpos) const = 0;

    /// Every tile in reading order, split into those with an entity (each with its entity) and blank ones.
    template <class Info, class Board>
    static Info collectPosInfo(const Board& board) {
        Info info;
        board.eachTile([&](const TPos& tpos, auto* entity, int) {
            info.all.push_back(tpos);
            if (entity) {
                info.entities.push_back(entity);
                info.entityTiles.push_back(tpos);
            } else {
                info.blank.push_back(tpos);
            }
            return false;
        });
        return info;
    }
    /// The tiles of each map value in reading order, leaving out `exclude`.
    template <class Board>
    static std::map<int, TPosList> collectGidStat(const Board& board, const TPosList& exclude) {
        std::map<int, TPosList> stat;
        board.eachTile([&](const TPos& tpos, auto*, int) {
            if (std::find(exclude.begin(), exclude.end(), tpos) == exclude.end())
                stat[board.getMapAssisant().tileGidAt(tpos)].push_back(tpos);
            return false;
        });
        return stat;
    }

    CMapAssisant mapAssisant;
    bool clearLayerOnDestroy = false;
    engine::WeakPtr<engine::Node> gameLayer;
    std::vector<eDir> mapDirs;
};
