/// The scene animations of a jigsaw level on the board and its groups: the animations the board creates when it
/// reaches a state, the ones a group creates once it holds their pieces, and the animated move of a group home.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "jigsaw/data/CbCfg.h"
#include "util/PzSprite.h"

namespace {

constexpr float kGroupSkelScale = 1.5625f;
constexpr float kBoardSkelScale = 1.0f;
constexpr int kEndSceneZorder = 10000;
constexpr int kTileCentre = 8;
// Added to the animation's own z-order: the back sprite lies 10 below it and the fore sprite 10
// above.
constexpr int kActionBackOffset = -10;
constexpr int kActionForeOffset = 10;

// Move speeds of a group going home, in points a second, by the merges made so far.
constexpr int kMergesForMiddleSpeed = 16;
constexpr int kMergesForFastSpeed = 32;
constexpr float kSlowSpeed = 800;
constexpr float kMiddleSpeed = 1200;
constexpr float kFastSpeed = 2000;
// A short random pause after the move: base plus a uniform share of the spread.
constexpr float kThinkPauseBase = 0.03f;
// Together with the base the pause lies between 0.03 and 0.12 s, before it is divided by the speed
// factor.
constexpr float kThinkPauseSpread = 0.09f;

/// Where an animation of the record stands, relative to the picture's origin.
engine::Vec2 scenePosition(const sceneSkelCfg& record) {
    return g_skelSrcPos + engine::Vec2(record.pos.x / g_skelOffsetScale, record.pos.y / g_skelOffsetScale);
}

// Both limits belong to the faster step: 15 merges still move at 800, 16 at 1200 and 32 at 2000.
float moveSpeed(int merges) {
    if (merges < kMergesForMiddleSpeed) return kSlowSpeed;
    if (merges < kMergesForFastSpeed) return kMiddleSpeed;
    // Also from the last merge on, so that the move still ends.
    return kFastSpeed;
}

// Divides both the move's duration and the pause after it, so a factor of 2 halves them.
float speedFactor() {
    return CbCfg::instance()->autoPlaySpeed * s_playScale;
}

}  // namespace

// Creates the records whose type is in the list, each at most once. Without a top node nothing is
// marked as created, so a later call can still create them.
void CJigsawBoard::checkGameStateSkel(const std::vector<int>& types) {
    if (!_topNode) return;
    for (sceneSkelCfg& record : _sceneSkelCfgs) {
        if (record.created) continue;
        if (std::find(types.begin(), types.end(), static_cast<int>(record.aniType)) == types.end()) continue;
        // The record is a reference into the board's list. The flag is shared with
        // checkAddSkelAnis and playGameEndScene, which skip a record that is already created.
        record.created = true;
        engine::SkeletonAnimation* animation = createJigsawSkel(record.name, kBoardSkelScale, record.aniType);
        animation->setPosition(scenePosition(record));
        animation->setTag(record.sid);
        _topNode->addChild(animation);
    }
}

// Returns a copy, so changes to it do not reach the board. An unknown sid gives a default record.
sceneSkelCfg CJigsawBoard::getSkelCfgBySid(int sid) const {
    for (const sceneSkelCfg& record : _sceneSkelCfgs) {
        if (record.sid == sid) return record;
    }
    return sceneSkelCfg();
}

// Slides a group to a tile and then treats it like a dropped one. The callback runs after the
// merges and a short pause, so a next step such as autoplay's sees the new groups.
void CJigsawBoard::movePCToArmTpos(CPieceContainer* group, const TPos& tpos, const std::function<void()>& done) {
    if (!group) return;
    const engine::Vec2 target = getMapAssisant().positionAtAnchor(tpos, kTileCentre);
    const engine::Vec2 from = group->getPosition();
    // Marks the group as moving, so that checkPCMerge passes over it when another group arrives
    // meanwhile.
    group->setPieceStatus(PCStatusDragged);
    const float factor = speedFactor();
    // Time is distance over speed: 400 points after 10 merges at factor 1 take 400 / 800 = 0.5 s.
    const float duration = (target - from).length() / (moveSpeed(_mergedCnt) * factor);
    const double share = std::generate_canonical<double, 64>(engine::Seeds::instance().sharedEngine());
    const float pause = static_cast<float>((kThinkPauseBase + kThinkPauseSpread * share) / factor);
    // The board or the group may be gone when the slide ends; arrive then does nothing, and the
    // callback is not called either.
    engine::WeakPtr<CJigsawBoard> board(this);
    engine::WeakPtr<CPieceContainer> moved(group);
    auto arrive = [board, moved, tpos, pause, done] {
        CJigsawBoard* self = board.get();
        // A strong reference for the whole arrival, since the merge below can absorb and remove
        // this very group.
        engine::RefPtr<CPieceContainer> held = moved.lock();
        if (!self || !held) return;
        // Status and tile must be set before the merge check, which compares the groups' tiles to
        // choose the absorber.
        held->setPieceStatus(PCStatusRest);
        held->setNewTpos(tpos);
        self->checkPCMerge(held.get());
        self->updateZorderAtTpos(tpos);
        self->checkAppearPieces();
        self->scheduleOnce(
            [done](float) {
                if (done) done();
            },
            pause, "afterThinkCb");
    };
    group->runAction(
        engine::Sequence::create({engine::MoveBy::create(duration, target - from), engine::CallFunc::create(arrive)}));
}

// Creates the animations whose condition pieces are all in this group. Returns true only when at
// least one of them loaded and took over from the pieces; playOverFlashAni decides by this whether
// the whole picture is shown.
bool CPieceContainer::checkAddSkelAnis() {
    CJigsawBoard* board = _jigsawBoard;
    if (!board || !_skelLayer) return false;
    std::set<int> ids;
    for (const CPiece* piece : _pieceVec)
        ids.insert(piece->getPieceId());
    const engine::Vec2 mapOffset = board->getMapOffset();
    bool created = false;
    for (sceneSkelCfg& record : board->getSceneSkelCfgs()) {
        if (record.created) continue;
        // An empty condition list counts as held, so such a record is created by the first group
        // that gets here.
        const bool held = std::all_of(record.condPieces.begin(), record.condPieces.end(),
                                      [&ids](int id) { return ids.count(id) > 0; });
        if (!held) continue;
        // Such a record waits while the group consists of exactly its condition pieces. With the
        // condition 3 and 4, a group of 3 and 4 is skipped, and a group of 3, 4 and 5 creates it.
        if (record.singleStill && record.condPieces.size() == ids.size()) continue;
        // Set before the load is checked, so an animation that failed to load is not tried again.
        record.created = true;
        engine::SkeletonAnimation* animation = createJigsawSkel(record.name, kGroupSkelScale, record.aniType);
        int z = record.layer;
        // A record without condition pieces has no home tile to take its z-order from.
        if (z == 0 && !record.condPieces.empty())
            z = board->getBaseZorder(board->getPieceShouldPutVec(record.condPieces.front()));
        animation->setPosition(_gameLayerOriPos + scenePosition(record));
        animation->setTag(record.sid);
        _skelLayer->addChild(animation, z);
        _skelVec.push_back(animation);
        // A skeleton that failed to load shows nothing, so it must not take the pieces' place.
        if (!isJigsawSkelLoaded(animation)) {
            engine::log("scene animation %s did not load; the pieces stay", record.name.c_str());
            continue;
        }
        if (record.hasActionSprites) {
            const auto addAction = [&](const std::string& frame, const engine::Vec2& pos, int zorder,
                                       std::vector<engine::Sprite*>& list) {
                if (frame.empty()) return;
                engine::Sprite* sprite = pz::sprite::getSpriteU(frame);
                if (!sprite) return;
                // The record gives the position on the map; taking off the map offset and adding
                // the picture origin turns it into a position in this group.
                sprite->setPosition(_gameLayerOriPos + pos - mapOffset);
                sprite->setTag(record.sid);
                _skelLayer->addChild(sprite, zorder);
                list.push_back(sprite);
            };
            addAction(record.actionBgImg, record.actionBgPos, z + kActionBackOffset, _skelActionBgVec);
            addAction(record.actionForeImg, record.actionForePos, z + kActionForeOffset, _skelActionForeVec);
        }
        // An explicit hide list replaces the condition pieces; it does not add to them.
        const std::vector<int>& hide = record.hidePieces.empty() ? record.condPieces : record.hidePieces;
        for (CPiece* piece : _pieceVec) {
            const int id = piece->getPieceId();
            if (std::find(hide.begin(), hide.end(), id) != hide.end()) piece->hidePiece();
            // Comes after the hiding, so it only leaves out the still pictures below. Otherwise
            // every piece of the group gets one at its home tile, including those that are not
            // hidden.
            if (board->shouldSkelHideJigsaw()) continue;
            engine::Sprite* picture = pz::sprite::getSpriteU(board->getPieceName(id));
            if (!picture) continue;
            const engine::Vec2 home =
                board->getMapAssisant().positionAtAnchor(board->getPieceShouldPutVec(id), kTileCentre);
            picture->setPosition(_gameLayerOriPos + home - mapOffset);
            picture->setTag(id);
            _skelLayer->addChild(picture);
            _skelBgVec.push_back(picture);
        }
        created = true;
    }
    return created;
}

// Makes the scene records follow the groups. A single piece gets its own copy of the first record;
// a larger group rewrites the first record so that its condition is exactly the group's pieces.
void CPieceContainer::dealChangeSkelCfg() {
    CJigsawBoard* board = _jigsawBoard;
    if (!board || !board->shouldCreateSkelInSingleSkelGT()) return;
    std::vector<sceneSkelCfg>& records = board->getSceneSkelCfgs();
    if (records.empty() || _pieceVec.empty()) return;
    if (_pieceVec.size() == 1) {
        // A copy by value, not a reference, because push_back may move the list's elements.
        sceneSkelCfg copy = records.front();
        copy.condPieces = {_pieceVec.front()->getPieceId()};
        // The first record may already have been created, and the copy must still be free to be.
        copy.created = false;
        records.push_back(std::move(copy));
        return;
    }
    std::vector<int> ids;
    for (const CPiece* piece : _pieceVec)
        ids.push_back(piece->getPieceId());
    records.front().condPieces = std::move(ids);
}

// Creates the end scene records on the end scene layer, in play mode only. The created flag makes
// a second call do nothing for them.
void CPieceContainer::playGameEndScene() {
    CJigsawBoard* board = _jigsawBoard;
    if (!board || !_endSceneLayer || board->getMode() != JigsawModePlay) return;
    for (sceneSkelCfg& record : board->getSceneSkelCfgs()) {
        if (record.created || record.aniType != kSkelEndScene) continue;
        record.created = true;
        engine::SkeletonAnimation* animation = createJigsawSkel(record.name, kBoardSkelScale, kSkelEndScene);
        animation->setPosition(_gameLayerOriPos + scenePosition(record));
        animation->setTag(record.sid);
        _endSceneLayer->addChild(animation, kEndSceneZorder);
        // Listed with the group's other animations, although it hangs on another layer than those
        // from checkAddSkelAnis.
        _skelVec.push_back(animation);
    }
}
