/// Tile board: gravity, line pushes, shuffling and the drawings on the game layer.
#include <algorithm>
#include <random>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/SpriteBatchNode.h"
#include "jigsaw/board/CBoard.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {

using TPos = CBoard::TPos;

constexpr int kBoardBkZOrder = -10;
constexpr size_t kCrossFrames = 2;

}  // namespace

CBoard::HeavyResult CBoard::dealHeavy(int dir) {
    HeavyResult result;
    eachTile(
        [&](const TPos& tpos, CEntity* entity, int) {
            if (!entity) return false;
            const Farthest f = findFarthestPosition(tpos, dir, TPos(-1, -1));
            if (f.farthest == tpos) return false;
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
            if (!haveStop) {
                haveStop = true;
                stop = start;
            }
            if (!entity || start == stop) return false;
            const Farthest f = findFarthestPosition(start, pushDir, stop);
            if (f.farthest == start) return false;
            const int k = f.count - 1;
            moveTile(entity, f.farthest, k);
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
    const size_t count = std::min(info.entities.size(), targets.size());
    // Moving onto a tile gives up the entity still standing there until its own move: keep them all alive.
    const std::vector<engine::RefPtr<CEntity>> held(info.entities.begin(), info.entities.end());
    for (size_t i = 0; i < count; ++i) {
        if (instant)
            moveTileInstant(held[i].get(), targets[i]);
        else
            moveTile(held[i].get(), targets[i], 1);
    }
    mapAssisant.dumplayerInfo();
}

engine::SpriteBatchNode* CBoard::createBkSprites(const std::string& batchImage, const std::string& frameName,
                                                 const std::function<void(engine::Sprite*, const TPos&)>& onEach,
                                                 int zOrder) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(batchImage);
    if (!batch) {
        engine::log("board: no tile background picture %s", batchImage.c_str());
        return nullptr;
    }
    if (engine::Node* layer = gameLayer.get()) layer->addChild(batch, zOrder);
    eachTile([&](const TPos& tpos, CEntity* entity, int) {
        if (entity) return false;
        engine::Sprite* sprite = pz::sprite::getSpriteU(frameName);
        if (!sprite) return false;
        sprite->setPosition(position(tpos, AnchorCentre));
        batch->addChild(sprite);
        if (onEach) onEach(sprite, tpos);
        return false;
    });
    return batch;
}

engine::SpriteBatchNode* CBoard::createBkSpritesCross(
    const std::string& batchImage, const std::vector<std::string>& frameNames,
    const std::function<void(engine::Sprite*, const TPos&, int)>& onEach, int zOrder) {
    if (frameNames.size() < kCrossFrames) {
        engine::log("board: a checkerboard needs two frames");
        return nullptr;
    }
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(batchImage);
    if (!batch) {
        engine::log("board: no tile background picture %s", batchImage.c_str());
        return nullptr;
    }
    if (engine::Node* layer = gameLayer.get()) layer->addChild(batch, zOrder);
    eachTile([&](const TPos& tpos, CEntity* entity, int) {
        if (entity) return false;
        const int i = (static_cast<int>(tpos.x) % 2 + static_cast<int>(tpos.y) % 2) % 2;
        if (frameNames[i].empty()) return false;
        engine::Sprite* sprite = pz::sprite::getSpriteU(frameNames[i]);
        if (!sprite) return false;
        sprite->setPosition(position(tpos, AnchorCentre));
        batch->addChild(sprite);
        if (onEach) onEach(sprite, tpos, i);
        return false;
    });
    return batch;
}

engine::Node* CBoard::createBoardBk(const std::string& frameName, float rotation, bool nineSlice, float margin) {
    if (frameName.empty()) return nullptr;
    const int widthPx = mapAssisant.getMapWidthPx(), heightPx = mapAssisant.getMapHeightPx();
    engine::Node* background = nullptr;
    if (nineSlice) {
        engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frameName);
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
    background->setPosition(mapAssisant.getMapOffset() +
                            engine::Vec2(static_cast<float>(widthPx / 2), static_cast<float>(heightPx / 2)));
    if (engine::Node* layer = gameLayer.get()) layer->addChild(background, kBoardBkZOrder);
    return background;
}

void CBoard::addFlowFntLabel(const std::string& text, const std::string& fontFile, const TPos& tpos,
                             const std::function<void(engine::Label*)>& onCreate, float duration,
                             const engine::Vec2& moveBy, int zOrder) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0);
    if (!label) {
        engine::log("board: no font %s", fontFile.c_str());
        return;
    }
    label->setPosition(position(tpos, AnchorCentre));
    if (engine::Node* layer = gameLayer.get()) layer->addChild(label, zOrder);
    if (onCreate) onCreate(label);
    label->runAction(
        engine::Sequence::create({engine::MoveBy::create(duration, moveBy), engine::RemoveSelf::create()}));
}

void CBoard::setGameLayer(engine::Node* layer, bool debug, bool clearOnDestroy) {
    gameLayer = layer;
    if (debug && layer) {
        mapAssisant.addDebugLayersTo(layer);
        pz::node::debugDrawLayer(layer, engine::Color4F(0, 1, 0, 1), "");
    }
    clearLayerOnDestroy = clearOnDestroy;
}
