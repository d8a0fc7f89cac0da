/// The map, game layer and drawings shared by both tile boards.
#include "jigsaw/board/TileBoardBase.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "jigsaw/board/TileBoardDrawing.h"
#include "util/PzNode.h"

namespace {

// Number of frames a checkerboard takes: fewer are refused, further ones ignored.
constexpr size_t kCrossFrames = 2;

}  // namespace

TileBoardBase::~TileBoardBase() {
    mapAssisant.dumplayerInfo();
    // The layer is held weakly and may already be gone, hence the check. Clearing removes all its
    // children, including nodes the board did not add.
    if (clearLayerOnDestroy && gameLayer) gameLayer.get()->removeAllChildren();
}

void TileBoardBase::setUpMap(const MapCfgKernal& record) {
    mapAssisant.setUpWithUserMap(record);
    // A copy taken at this moment; later changes made through `getMapAssisant` do not reach it
    // until the map is set up again.
    mapDirs = mapAssisant.getMapDirArr();
}

void TileBoardBase::setGameLayer(engine::Node* layer, bool debug, bool clearOnDestroy) {
    // Replacing a layer does not clear the former one; only the layer set last is emptied on
    // destruction.
    gameLayer = layer;
    if (debug && layer) {
        mapAssisant.addDebugLayersTo(layer);
        pz::node::debugDrawLayer(layer, engine::Color4F(0, 1, 0, 1), "");
    }
    clearLayerOnDestroy = clearOnDestroy;
}

float TileBoardBase::autoScaleGameLayer(int mode, float margin) {
    return tileboard::autoScaleLayer(mapAssisant, gameLayer.get(), mode, margin);
}

int TileBoardBase::tilesNum() const {
    // Counts blank and occupied tiles alike: a map of 8 by 6 gives 48.
    return mapAssisant.getMapWidth() * mapAssisant.getMapHeight();
}

TileBoardBase::TPos TileBoardBase::tposOfTouch(engine::Touch* touch) const {
    engine::Node* layer = gameLayer.get();
    if (!touch || !layer) return TPos(-1, -1);
    // Converting into the layer's own space cancels its scale and position, so the lookup still
    // hits the right tile after `autoScaleGameLayer`.
    return mapAssisant.tposAt(layer->convertToNodeSpace(touch->getLocation()));
}

engine::SpriteBatchNode* TileBoardBase::createBkSprites(const std::string& batchImage, const std::string& frameName,
                                                        const std::function<void(engine::Sprite*, const TPos&)>& onEach,
                                                        int zOrder) {
    // The filter calls the pure virtual `holdsEntityAt`, so backgrounds cannot be created from
    // this class's constructor.
    return tileboard::createTileBackgrounds(
        mapAssisant, gameLayer.get(), batchImage, {frameName}, [&](const TPos& t) { return !holdsEntityAt(t); },
        [&](engine::Sprite* sprite, const TPos& t, int) {
            // The callback may be empty; the frame index is dropped, as there is just one frame.
            if (onEach) onEach(sprite, t);
        },
        zOrder);
}

engine::SpriteBatchNode* TileBoardBase::createBkSpritesCross(
    const std::string& batchImage, const std::vector<std::string>& frameNames,
    const std::function<void(engine::Sprite*, const TPos&, int)>& onEach, int zOrder) {
    // Must come before the copy below, which would otherwise read past the end of a shorter list.
    if (frameNames.size() < kCrossFrames) {
        engine::log("board: a checkerboard needs two frames");
        return nullptr;
    }
    const std::vector<std::string> two(frameNames.begin(), frameNames.begin() + kCrossFrames);
    return tileboard::createTileBackgrounds(
        mapAssisant, gameLayer.get(), batchImage, two, [&](const TPos& t) { return !holdsEntityAt(t); }, onEach,
        zOrder);
}

engine::Node* TileBoardBase::createBoardBk(const std::string& frameName, float rotation, bool nineSlice, float margin) {
    return tileboard::createBoardBackground(mapAssisant, gameLayer.get(), frameName, rotation, nineSlice, margin);
}

// Unlike the tile backgrounds, the label is not filtered by entity, so an occupied tile is
// accepted too.
void TileBoardBase::addFlowFntLabel(const std::string& text, const std::string& fontFile, const TPos& tpos,
                                    const std::function<void(engine::Label*)>& onCreate, float duration,
                                    const engine::Vec2& moveBy, int zOrder) {
    tileboard::addFloatingLabel(mapAssisant, gameLayer.get(), text, fontFile, tpos, onCreate, duration, moveBy, zOrder);
}
