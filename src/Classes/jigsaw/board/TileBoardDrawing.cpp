/// Drawings shared by the tile boards.
#include "jigsaw/board/TileBoardDrawing.h"

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/SpriteBatchNode.h"
#include "util/PzSprite.h"

namespace tileboard {

namespace {
// Turns the map's pixel measures into scales, positions and sizes, and hangs the nodes it makes on
// the layer the caller hands in. The functions keep no state between calls, so a change of map
// needs new calls. A null layer is accepted throughout: a scale, batch or background is still
// returned, but the caller must then apply or attach it. The board background goes in at -10,
// beneath siblings with a higher z order.
constexpr int kBoardBkZOrder = -10;
}

// The margin is in unscaled map pixels and counts on both sides. For a 640 by 960 container, a 740
// by 740 map and margin 10, the ratios are 640/760 = 0.84 and 960/760 = 1.26. Mode 0 gives 0.84,
// so the whole map fits; mode 2 gives 1.26 and the map runs past the sides.
float autoScaleLayer(const CMapAssisant& map, engine::Node* layer, int mode, float margin) {
    const engine::Size container = map.getContainerSz();
    const float byWidth = container.width / (static_cast<float>(map.getMapWidthPx()) + 2 * margin);
    const float byHeight = container.height / (static_cast<float>(map.getMapHeightPx()) + 2 * margin);
    float scale = byWidth <= byHeight ? byWidth : byHeight;
    if (mode == 1) scale = byWidth;
    if (mode == 2) scale = byHeight;
    if (layer) layer->setScale(scale);
    return scale;
}

engine::SpriteBatchNode* createTileBackgrounds(
    const CMapAssisant& map, engine::Node* layer, const std::string& batchImage,
    const std::vector<std::string>& frameNames, const std::function<bool(const CMapAssisant::TPos&)>& isBlank,
    const std::function<void(engine::Sprite*, const CMapAssisant::TPos&, int)>& onEach, int zOrder) {
    if (frameNames.empty()) return nullptr;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(batchImage);
    if (!batch) {
        engine::log("board: no tile background picture %s", batchImage.c_str());
        return nullptr;
    }
    if (layer) layer->addChild(batch, zOrder);
    const bool cross = frameNames.size() > 1;
    map.travelAtDir(DirLeft, [&](const CMapAssisant::TPos& tpos, int) {
        if (!isBlank(tpos)) return false;
        // The parity of x plus y picks the frame: (0,0) and (1,1) get index 0, (1,0) and (0,1) get
        // index 1. A third name in the list is therefore not used.
        const int i = cross ? (static_cast<int>(tpos.x) % 2 + static_cast<int>(tpos.y) % 2) % 2 : 0;
        if (frameNames[i].empty()) return false;
        engine::Sprite* sprite = pz::sprite::getSpriteU(frameNames[i]);
        if (!sprite) return false;
        sprite->setPosition(map.positionAtAnchor(tpos, AnchorCentre));
        batch->addChild(sprite);
        // Runs once the sprite has its position and its parent, so the callback can change both.
        if (onEach) onEach(sprite, tpos, i);
        return false;
    });
    return batch;
}

engine::Node* createBoardBackground(const CMapAssisant& map, engine::Node* layer, const std::string& frameName,
                                    float rotation, bool nineSlice, float margin) {
    if (frameName.empty()) return nullptr;
    const int widthPx = map.getMapWidthPx(), heightPx = map.getMapHeightPx();
    engine::Node* background = nullptr;
    if (nineSlice) {
        engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frameName);
        // A failed nine-slice stays null and falls through to the shared check below. The margin
        // enlarges this variant; a plain sprite keeps its own size.
        if (sprite)
            sprite->setPreferredSize(
                engine::Size(static_cast<float>(widthPx) + 2 * margin, static_cast<float>(heightPx) + 2 * margin));
        background = sprite;
    } else {
        background = pz::sprite::getSpriteU(frameName);
    }
    if (!background) {
        engine::log("board: no board background %s", frameName.c_str());
        return nullptr;
    }
    background->setRotation(rotation);
    // The halves are whole-number divisions, so a 741 pixel map is centred at 370.
    background->setPosition(map.getMapOffset() +
                            engine::Vec2(static_cast<float>(widthPx / 2), static_cast<float>(heightPx / 2)));
    if (layer) layer->addChild(background, kBoardBkZOrder);
    return background;
}

void addFloatingLabel(const CMapAssisant& map, engine::Node* layer, const std::string& text,
                      const std::string& fontFile, const CMapAssisant::TPos& tpos,
                      const std::function<void(engine::Label*)>& onCreate, float duration, const engine::Vec2& moveBy,
                      int zOrder) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0);
    if (!label) {
        engine::log("board: no font %s", fontFile.c_str());
        return;
    }
    label->setPosition(map.positionAtAnchor(tpos, AnchorCentre));
    if (layer) layer->addChild(label, zOrder);
    // This is the caller's one chance to reach the label, since nothing is returned. It comes
    // before the action starts, and the move is relative, so a position changed here becomes the
    // starting point.
    if (onCreate) onCreate(label);
    label->runAction(
        engine::Sequence::create({engine::MoveBy::create(duration, moveBy), engine::RemoveSelf::create()}));
}

}  // namespace tileboard
