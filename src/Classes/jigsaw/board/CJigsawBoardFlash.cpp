/// The completion flash: when one group holds the whole picture, a light runs over its pieces from the last join
/// outward, the pieces dissolve into one seamless picture, a light animation sweeps over it, and the level's
/// remaining scene animations take the picture's place when there are any. Also the ordered variant, which
/// lifts the pieces in the waves of an order file.
#include <algorithm>
#include <map>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "kelream/timeline/KELEasing.h"
#include "util/PzCoreAudio.h"
#include "util/PzSprite.h"

namespace {

constexpr int kWholePictureZorder = -1;
constexpr int kLightZorder = 10000;
// Gap between the starts of neighbouring entries in the id list. For 48 ids the last piece starts
// at 47 * 0.03 = 1.41 s, just before the light at kLightDelay.
constexpr float kFlashStep = 0.03f;
// With split pieces the same 48 ids start within 47 * 0.005 = 0.235 s.
constexpr float kSplitFlashStep = 0.005f;
constexpr float kLightDelay = 1.5f;
constexpr float kEndCheckDelay = 0.3f;
constexpr float kHalfScale = 0.5f;
const char* const kLightSkeleton = "img_all_light";
const char* const kLightAnimation = "in_single";
constexpr int kLightTrack = 1;

// The ordered variant.
// The order file of a picture of n pieces is "end_order_%d.json".
const char* const kEndOrderPrefix = "end_order_";
constexpr float kLift = 36;
constexpr float kLiftDuration = 0.167f;
constexpr double kOrderedWait = 2.6;
constexpr double kOrderedWaveStep = 0.1;
constexpr float kHilightAfterWait = 0.16f;
// Counted from the longest wait. The lift and the drop take 0.167 s each, so the last piece is
// home 0.334 s after its wait, and 0.133 s remain before the end scene.
constexpr float kOrderedTail = 0.467f;
constexpr float kOrderedNoFileEnd = 1.467f;

/// A sprite of the whole picture at the group's picture origin, under the pieces; null when it cannot load.
engine::Sprite* addWholePicture(CPieceContainer* group, const std::string& picture, float scale) {
    engine::Sprite* sprite = pz::sprite::getSpriteU(picture);
    if (!sprite) {
        engine::log("the picture %s cannot be loaded for the completion", picture.c_str());
        return nullptr;
    }
    // The position set next is the picture's bottom left corner, so the anchor must be there and
    // not at the centre.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(group->getGameLayerOriPos());
    sprite->setScale(scale);
    group->addChild(sprite, kWholePictureZorder);
    return sprite;
}

// The target is absolute, so a move back to the rest position lands exactly there. The four
// numbers are the two control points of the easing curve. When the easing cannot be created the
// plain move is returned, which takes the same time.
engine::ActionInterval* easedMove(const engine::Vec2& to, float x1, float y1, float x2, float y2) {
    engine::ActionInterval* move = engine::MoveTo::create(kLiftDuration, to);
    kelream::EaseBezierByTimeAction* eased = kelream::EaseBezierByTimeAction::create(move);
    if (!eased) return move;
    eased->setBezierParamer(x1, y1, x2, y2);
    return eased;
}

}  // namespace

// Lists the piece ids in the order the search result yields its tiles.
// CPieceContainer::playOverFlashAni turns the index in this list into a delay, so this order is
// the path of the light. The group argument has no influence.
std::vector<int> CJigsawBoard::getLastPutRadiusPieceIds(CPieceContainer*, const TPos& startTile) {
    // A reference to the board's own map, not a copy: the fill below changes the live tile values,
    // which is why they are saved first.
    CMapAssisant& map = getMapAssisant();
    // Every tile takes the same value for the search, so that it floods the whole map from the start tile.
    const std::vector<std::vector<int>> saved = map.tileGids;
    for (std::vector<int>& row : map.tileGids)
        std::fill(row.begin(), row.end(), 1);
    const auto visited = map.searchSameValuePos(
        startTile, {}, [](int startValue, int value) { return startValue == value; }, true);
    // The real tile values must be back before anything else reads the map; without this every
    // tile would keep the value 1.
    map.tileGids = saved;
    std::vector<int> ids;
    ids.reserve(visited.size());
    for (const auto& [tpos, step] : visited)
        ids.push_back(getPieceIdFromVec(tpos));
    return ids;
}

// Starts each piece's flash at its delay, puts the whole picture behind the pieces, and chains two
// timers: the light at 1.5 s and, 0.3 s later, the check for scene animations. A board with a
// non-zero game type gets none of this.
void CPieceContainer::playOverFlashAni(const std::vector<int>& ids) {
    CJigsawBoard* board = _jigsawBoard;
    if (!board || board->getSkelGameType() != 0) return;
    std::map<int, CPiece*> byId;
    for (CPiece* piece : _pieceVec)
        byId[piece->getPieceId()] = piece;
    CbCfg* cfg = CbCfg::instance();
    PzCoreAudio::instance().playEFSound(cfg->jigsawOverSound, -1.0f);

    const jigsawLevelCfg& level = board->getLevelCfg();
    // The size type is checked against both ends of the table before it is used as an index. A
    // value outside the table counts as no half grid.
    const bool halfGrid = level.sizeType >= 0 && level.sizeType < static_cast<int>(jigsawCfgArr.size()) &&
                          jigsawCfgArr[static_cast<size_t>(level.sizeType)].bigGrid != 0;
    float scale = (halfGrid ? kHalfScale : 1.0f) * cfg->picScale;
    engine::Sprite* whole = addWholePicture(this, level.pictureImage, scale);
    // Half grid pictures keep the scale from above. For the others one differing dimension is
    // enough to replace the scale with 0.5; picScale is then not multiplied in.
    if (whole && !halfGrid) {
        const engine::Texture2D* texture = whole->getTexture();
        if (texture && (texture->getPixelsWide() != static_cast<int>(kJigsawPictureWidth) ||
                        texture->getPixelsHigh() != static_cast<int>(kJigsawPictureHeight)))
            whole->setScale(kHalfScale);
    }

    const float step = Split_Pieces_Dir_26 ? kSplitFlashStep : kFlashStep;
    float delay = 0;
    for (int id : ids) {
        const auto found = byId.find(id);
        if (found == byId.end()) {
            engine::log("flash: piece %d is not in the finished group", id);
        } else {
            found->second->playFlashHilight(delay);
        }
        // The delay also grows for an id that was not found, so the pieces after it keep their
        // place in the timing.
        delay += step;
    }

    // The sprite may be gone before the timers fire, and it is null when the picture did not load.
    // The weak pointer covers both cases.
    engine::WeakPtr<engine::Sprite> picture(whole);
    scheduleOnce(
        [this, picture](float) {
            engine::SkeletonAnimation* light = createJigsawSkel(kLightSkeleton, 1, -1);
            if (light && _endSceneLayer) {
                light->setPosition(_gameLayerOriPos + g_skelSrcPos);
                _endSceneLayer->addChild(light, kLightZorder);
                if (light->isLoaded()) light->setAnimation(kLightTrack, kLightAnimation, false);
            }
            // Started from inside the first timer, so this check runs about 1.8 s after the flash
            // began, whether or not the light could be shown.
            scheduleOnce(
                [this, picture](float) {
                    // False means that no scene animation took the pieces' place; the whole
                    // picture then has to stay.
                    if (!checkAddSkelAnis()) return;
                    if (engine::Sprite* sprite = picture.get()) sprite->removeFromParent();
                },
                kEndCheckDelay, "startOverAni");
        },
        kLightDelay, "flashShoot");
}

// The id list is ignored here, because the waves come from the order file. Each piece rises,
// hovers for its wait and drops back; one timer then brings the end scene. Without a file the
// pieces stay still and the timer fires after 1.467 s.
void CJigsawBoard::playOverFlashAni(CPieceContainer* group, const std::vector<int>&) {
    if (skelGameType != 0 || !group || group->pieceCount() == 0) return;
    group->setShadowVisible(false);
    if (_gameLayer) _gameLayer->playAllCompletedOverSkel();
    CbCfg* cfg = CbCfg::instance();
    PzCoreAudio::instance().playEFSound(cfg->jigsawOverSound, -1.0f);

    const engine::Size grid = getBoardSize();
    const int pieces = static_cast<int>(grid.width) * static_cast<int>(grid.height);
    // A grid of 8 by 6 tiles looks for end_order_48.json.
    const std::string orderFile = kEndOrderPrefix + std::to_string(pieces) + ".json";
    float end = kOrderedNoFileEnd;
    if (engine::FileUtils::getInstance()->isFileExist(orderFile)) {
        const std::map<int, int> order = getEndOrderMap(orderFile, grid);
        float peak = 1;
        for (CPiece* piece : group->getPieceVec()) {
            // Read before the action starts, since it is the place the last move returns to.
            const engine::Vec2 rest = piece->getPosition();
            const engine::Vec2 up = rest + engine::Vec2(0, kLift);
            const auto found = order.find(piece->getPieceId());
            // A piece of wave 5 waits 2.6 + 0.1 * 5 = 3.1 s. A piece missing from the file waits
            // 2.6 s, like wave 0.
            const float wait = found == order.end()
                                   ? static_cast<float>(kOrderedWait)
                                   : static_cast<float>(kOrderedWait + kOrderedWaveStep * found->second);
            peak = std::max(peak, wait);
            piece->playOverHilight(wait + kHilightAfterWait);
            piece->runAction(
                engine::Sequence::create({easedMove(up, 0.25f, 0.8f, 0.65f, 1.0f), engine::DelayTime::create(wait),
                                          easedMove(rest, 0.167f, 0.8f, 0.62f, 1.0f)}));
        }
        // With a longest wait of 3.1 s the end comes at 3.567 s, while the last piece is home at
        // 3.434 s.
        end = peak + kOrderedTail;
    }
    engine::WeakPtr<CPieceContainer> finished(group);
    // Copied by value, so the callback does not need the board's level config.
    const std::string picture = _levelCfg.pictureImage;
    scheduleOnce(
        [finished, picture, cfg](float) {
            CPieceContainer* held = finished.get();
            // The reverse of the group's own variant: scene animations are tried first, and the
            // whole picture is added only when none took over.
            if (!held || held->checkAddSkelAnis()) return;
            addWholePicture(held, picture, cfg->picScale);
        },
        end, "pc_StartOverAni");
}
