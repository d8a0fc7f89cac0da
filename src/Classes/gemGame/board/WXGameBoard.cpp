/// The board layer: creation from its scene file, members, geometry, the sprite pools, block movement, the
/// forecast strip, the warning, the combo pop-up, timed callbacks and the game-over sequence.
#include "gemGame/board/WXGameBoard.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXSprite.h"
#include "gemGame/rules/CellRef.h"
#include "gemGame/rules/GameEngine.h"
#include "kelream/SceneEntry.h"
#include "util/PzCoreAudio.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {
// The layer shows the scene read from this file. Loading binds the named nodes first, then
// onNodeLoaded builds the clip and geometry from them, and onEnter works out positions that depend
// on the parents.
constexpr const char* kSceneFile = "v3gameboard.kelream";
constexpr const char* kComboFile = "v2combo.kelream";
constexpr const char* kBoardFrame = "youxiqu_yangshi_1.png";
constexpr int kCellZ = 10;
constexpr int kShadowZ = 5;
constexpr int kComboZ = 12;
constexpr float kMoveSeconds = 0.2f;
// Marks 1 to 9 draw a jigsaw icon and 11 to 19 a star; 0, 10 and anything else leave the block
// plain. cellDisappearEffect sorts marks by the same split, so both places must change together.
constexpr int kMarkJigsawLow = 1, kMarkJigsawHigh = 9, kMarkStarLow = 11, kMarkStarHigh = 19;
constexpr float kJigsawMarkScale = 0.6f;
constexpr float kGreyStart = 0.3f, kGreyStep = 0.3f, kGreyFade = 0.3f;
constexpr float kBombBase = 1.0f + 0.3f;
constexpr float kBombPerBlock = 0.09f;
constexpr float kBombRowDelay = 0.1f, kBombFade = 0.25f;
constexpr int kShakes = 10;
constexpr float kShakeFirst = 0.115f, kShakeStep = 0.1f;
constexpr float kGameOverTail = 0.8f;

// Packed as red, green, blue and indexed by colour minus 1, because block colours count from 1.
const std::array<uint32_t, WXGameBoard::kColours> kParticleRgb{0x5ECDFF, 0xCB45F1, 0xFA589F,
                                                               0xFE9B38, 0x6AF346, 0x4865F7};
// Each pair is a low and high bound for the shards of one burst; cellEffect draws one pair at
// random for each cell.
const std::array<std::pair<int, int>, 12> kShardCounts{
    {{8, 12}, {7, 8}, {6, 7}, {5, 6}, {4, 4}, {4, 4}, {2, 11}, {2, 10}, {1, 9}, {1, 8}, {1, 7}, {2, 6}}};

std::string cellFrame(int colour, int width) {
    char name[32];
    std::snprintf(name, sizeof name, "cell%d_%d.png", colour, width);
    return name;
}

/// The failed-member message: which member, from where.
void memberFault(const char* name, int line) {
    engine::log("assertion failed: %s:%d: board member \"%s\" missing or of the wrong kind", __FILE__, line, name);
}
}  // namespace

WXGameBoard* WXGameBoard::Layer() {
    // The cast also gives null when the file loads but its root is of another class, so both cases
    // end in the log line.
    auto* board = dynamic_cast<WXGameBoard*>(pz::stb::loadFromSTB(kSceneFile, nullptr));
    if (!board) engine::log("board: cannot read %s", kSceneFile);
    return board;
}

WXGameBoard::WXGameBoard() {
    for (size_t i = 0; i < particleColours.size(); ++i) {
        const uint32_t rgb = kParticleRgb[i];
        // Each byte is shifted down and masked: 0x5ECDFF becomes red 94, green 205, blue 255, with
        // full alpha.
        particleColours[i] = engine::Color4B((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    }
    shardCounts = kShardCounts;
}

WXGameBoard::~WXGameBoard() {
    // Balances the retain in returnToPool. Sprites still on the board belong to their parent and
    // are not released here.
    for (auto* pool : {&cellPool, &shadowPool}) {
        for (WXSprite* sprite : *pool)
            sprite->release();
        pool->clear();
    }
}

void WXGameBoard::setGameView(WXGameView* view, GameEngine* rules) {
    gameView = view;
    gameEngine = rules;
    // Must follow the assignments above, since the targets are taken from the view just stored.
    readViewTargets();
}

bool WXGameBoard::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    QCoreLayer::onAssignKELMemberVariable(target, memberName, node);
    // The base class has already seen the member by now; names meant for another target are left
    // alone.
    if (target != this || !memberName) return false;
    const std::string name = memberName;
    struct Binding {
        const char* name;
        std::function<bool(engine::Node*)> bind;
    };
    // Each binder stores the node and reports whether the result is non-null. A node of the wrong
    // kind leaves the member null, which is why later code tests these members before use.
    const Binding bindings[] = {
        {"nd_bg", [this](engine::Node* n) { return (ndBg = n) != nullptr; }},
        {"nd_cells", [this](engine::Node* n) { return (ndCells = n) != nullptr; }},
        {"lc_clip", [this](engine::Node* n) { return (lcClip = dynamic_cast<engine::LayerColor*>(n)) != nullptr; }},
        {"nd_forecast", [this](engine::Node* n) { return (ndForecast = n) != nullptr; }},
        {"nd_warning", [this](engine::Node* n) { return (ndWarning = n) != nullptr; }},
        {"spMask", [this](engine::Node* n) { return (spMask = dynamic_cast<engine::Scale9Sprite*>(n)) != nullptr; }},
        {"shadow", [this](engine::Node* n) { return (shadow = n) != nullptr; }},
    };
    for (const Binding& binding : bindings) {
        if (name != binding.name) continue;
        if (!binding.bind(node)) memberFault(memberName, __LINE__);
        // True even after a failed bind: the name belongs to this board, and the fault has been
        // logged.
        return true;
    }
    return false;
}

void WXGameBoard::onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) {
    QCoreLayer::onNodeLoaded(node, loader);
    pz::node::addSingleTouchListener(
        this, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); }, false);
    if (ndBg) {
        if (engine::Sprite* frame = pz::sprite::getSpriteU(kBoardFrame)) {
            frame->setPosition(pzui::getCenterPosInNode(ndBg));
            ndBg->addChild(frame);
        } else {
            engine::log("board: frame %s missing", kBoardFrame);
        }
        // The background's position is the middle of the 8 by 10 grid, so half the grid is taken
        // off to reach its lower left corner. With 68-point cells and a background at (320, 500),
        // that is (320 - 272, 500 - 340) = (48, 160).
        boardOrigin = ndBg->getPosition() - engine::Vec2(4.0f * cellEdge, 5.0f * cellEdge);
    }
    if (ndCells) {
        cellsClip = engine::ClippingNode::create();
        cellsClip->setContentSize(ndCells->getContentSize());
        cellsClip->setPosition(0, 0);
        cellsClip->setInverted(false);
        if (lcClip) {
            // Keeps the layer alive between leaving its parent and becoming the stencil; the
            // parent may hold the last reference. Blocks added to the clip then show only inside
            // this layer's shape.
            engine::RefPtr<engine::LayerColor> stencil(lcClip);
            lcClip->setVisible(true);
            lcClip->removeFromParentAndCleanup(false);
            cellsClip->setStencil(lcClip);
        }
        ndCells->addChild(cellsClip);
    }
    // Left edge of a strip of eight cells centred in its node: a width of 640 gives 320 - 4 * 66 =
    // 56.
    if (ndForecast) forecastX = static_cast<int>(ndForecast->getContentSize().width / 2 - 4 * forecastCellWidth);
    forecastCellWidth = 66;
    forecastY = 10;
    if (spMask) spMask->setVisible(false);
    if (shadow) shadow->setVisible(false);
}

void WXGameBoard::onEnter() {
    QCoreLayer::onEnter();
    buildGhost();
    if (cellsClip) {
        // Done on entering, not on loading, because world positions depend on the parents.
        // viewOffset is what must be added to a board position to get the same point in the game
        // scene, as long as the two spaces differ by a shift alone. Without a scene, world
        // coordinates stand in.
        const engine::Vec2 world = cellsClip->convertToWorldSpace(boardOrigin);
        engine::Node* scene = gameScene();
        viewOrigin = scene ? scene->convertToNodeSpace(world) : world;
        viewOffset = viewOrigin - boardOrigin;
    }
}

void WXGameBoard::onExit() {
    QCoreLayer::onExit();
}

engine::Vec2 WXGameBoard::blockPosition(const CellRef* ref) const {
    // The record's x is its leftmost column, so half the width leads to the middle. With the
    // origin at (0, 0), x 2, width 3 and y 1 give (68 * 3.5, 68 * 1.5) = (238, 102).
    return {boardOrigin.x + cellEdge * (ref->x + ref->width / 2.0f), boardOrigin.y + cellEdge * (ref->y + 0.5f)};
}

// Sprites and pools.

WXSprite* WXGameBoard::takeFromPool(std::deque<WXSprite*>& pool) {
    // Reused sprites come back faded, hidden and perhaps scaled by their last removal, so each
    // property is put back below. A new property changed by an effect needs its reset here too.
    if (pool.empty()) return WXSprite::create();
    WXSprite* sprite = pool.front();
    pool.pop_front();
    sprite->stopAllActions();
    sprite->unschedule(WXSprite::kMoveKey);
    sprite->setOpacity(255);
    // Drops old icons, decorations and flashes. Effects find these by name or tag, so a leftover
    // would be taken for part of the new block.
    sprite->removeAllChildren();
    sprite->setVisible(true);
    sprite->setScale(1);
    sprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    // The pool's reference passes to the frame's pool, so that the sprite lives on as a fresh `create` would.
    sprite->autorelease();
    return sprite;
}

void WXGameBoard::returnToPool(std::deque<WXSprite*>& pool, engine::Node* node) {
    auto* sprite = dynamic_cast<WXSprite*>(node);
    if (!sprite) return;
    // Retained before it leaves its parent, whose reference may be the last. This reference is the
    // pool's own, given up in takeFromPool or the destructor.
    sprite->retain();
    sprite->removeFromParentAndCleanup(true);
    pool.push_back(sprite);
}

engine::Node* WXGameBoard::createCell(int colour, int width, int mark) {
    // Out-of-range input, or a board without its clip, gives null. The sprite returned is already
    // a child of the clip but has no position yet; placing it is the caller's job.
    if (colour < 1 || colour > kColours || width < 1 || width > kMaxWidth || !cellsClip) return nullptr;
    WXSprite* sprite = takeFromPool(cellPool);
    if (!sprite) return nullptr;
    sprite->setSpriteFrame(cellFrame(colour, width));
    cellsClip->addChild(sprite, kCellZ);
    // Needs the frame set above: the decoration copies that frame as its stencil and takes its
    // size.
    if (colour == kBlastColour) createColorful(sprite, width);
    // The mark itself picks the jigsaw picture, while a star's picture follows the block colour:
    // mark 4 shows icon_puzzle_4.png, and mark 12 on colour 3 shows star_rank_3.png. The child
    // names are the keys by which the removal finds the icon.
    if (mark >= kMarkJigsawLow && mark <= kMarkJigsawHigh) {
        char name[32];
        std::snprintf(name, sizeof name, "icon_puzzle_%d.png", mark);
        if (engine::Sprite* icon = pz::sprite::getSpriteU(name)) {
            icon->setPosition(pzui::getCenterPosInNode(sprite));
            icon->setScale(kJigsawMarkScale);
            sprite->addChild(icon, 0, "jigsaw");
        }
    } else if (mark >= kMarkStarLow && mark <= kMarkStarHigh) {
        char name[32];
        std::snprintf(name, sizeof name, "star_rank_%d.png", colour);
        if (engine::Sprite* icon = pz::sprite::getSpriteU(name)) {
            icon->setPosition(pzui::getCenterPosInNode(sprite));
            sprite->addChild(icon, 0, "rankstar");
        }
    }
    return sprite;
}

engine::Node* WXGameBoard::createCellShadow(int, int width) {
    if (width < 1 || width > kMaxWidth || !cellsClip) return nullptr;
    WXSprite* sprite = takeFromPool(shadowPool);
    if (!sprite) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "cell_yingzi_%d.png", width);
    sprite->setSpriteFrame(name);
    // Below kCellZ, so shadows lie under the blocks, neighbours included.
    cellsClip->addChild(sprite, kShadowZ);
    return sprite;
}

void WXGameBoard::moveCellToNewPosition(CellRef* ref) {
    if (!ref) return;
    const engine::Vec2 target = blockPosition(ref);
    // Block and shadow share target and duration and so stay together. A null node fails the cast
    // and is skipped.
    for (engine::Node* node : {ref->sprite, ref->shadow}) {
        if (auto* sprite = dynamic_cast<WXSprite*>(node)) sprite->moveToPos(target, kMoveSeconds);
    }
    if (ref == tutorialRef) followTutorialBlock(ref);
}

// Forecast, warning, combo, callbacks.

void WXGameBoard::refreshForecast(const std::vector<int>& ids) {
    if (!ndForecast) return;
    ndForecast->removeAllChildren();
    const int count = static_cast<int>(ids.size());
    // Neighbouring equal ids form one piece, and ids of 0 or less are gaps. For {5, 5, 0, 7} the
    // first piece has length 2 and its centre at 66 * (2 - 1) = 66, the second length 1 and its
    // centre at 66 * (4 - 0.5) = 231, both plus forecastX.
    for (int start = 0; start < count;) {
        if (ids[start] <= 0) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < count && ids[end] == ids[start])
            ++end;
        const int length = end - start;
        char name[24];
        std::snprintf(name, sizeof name, "tishi_%d.png", length);
        if (engine::Sprite* piece = pz::sprite::getSpriteU(name)) {
            piece->setPosition(forecastCellWidth * (end - length / 2.0f) + forecastX, static_cast<float>(forecastY));
            ndForecast->addChild(piece);
        }
        start = end;
    }
}

void WXGameBoard::showWaring(int level) {
    if (level == 1 || level == 2) {
        playAnimation(level == 1 ? "warning" : "warning2", nullptr, false);
        return;
    }
    // Any level but 1 and 2 ends the warning. Callbacks from addCallBack run on nodes of their
    // own, so this does not cancel them.
    stopAllActions();
    if (_animationManager) _animationManager->stopRootNodeActionSelf();
    if (ndWarning) {
        // The timelines move the warning's own nodes; a looping one would show it again.
        ndWarning->stopAllActions();
        for (engine::Node* child : ndWarning->getChildren())
            child->stopAllActions();
        ndWarning->setVisible(false);
    }
}

void WXGameBoard::showCombo(int combo, int) {
    auto* popUp = pz::stb::loadFromSTB(kComboFile, nullptr);
    if (!popUp) {
        engine::log("board: cannot read %s", kComboFile);
        return;
    }
    popUp->setIgnoreAnchorPointForPosition(false);
    if (ndBg) popUp->setPosition(ndBg->getPosition());
    addChild(popUp, kComboZ);
    char sequence[24];
    std::snprintf(sequence, sizeof sequence, "combo_%d", combo);
    // Stays 0 when the file has no sequence for this combo, and the pop-up is then removed almost
    // at once.
    float duration = 0;
    if (auto* timeline = kelream::KELAnimationManager::fromNode(popUp);
        timeline && timeline->getSequenceId(sequence) >= 0) {
        timeline->runAnimationsForSequenceNamed(sequence);
        duration = timeline->getSequenceDuration(sequence);
    }
    popUp->runAction(engine::Sequence::create({engine::DelayTime::create(duration), engine::RemoveSelf::create()}));
}

void WXGameBoard::addCallBack(const std::function<void()>& callback, float delay) {
    // One node for each callback keeps the timers independent of each other and of the layer's own
    // actions. As a child, it goes when the layer goes.
    engine::Node* waiter = engine::Node::create();
    addChild(waiter);
    waiter->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create(callback), engine::RemoveSelf::create()}));
}

float WXGameBoard::gameOver(const std::vector<std::vector<CellRef*>>& rows) {
    PzCoreAudio::instance().playEFSound("over.mp3", -1);
    for (size_t k = 0; k < rows.size(); ++k) {
        // Row k starts to grey at 0.3 + 0.09 * k seconds: row 0 at 0.3, row 9 at 1.11.
        const float delay = static_cast<float>(k) * kGreyStep * kGreyStep + kGreyStart;
        for (CellRef* ref : rows[k])
            cellOverEffect(ref, delay, kGreyFade);
    }
    const size_t lastCount = rows.empty() ? 0 : rows.back().size();
    // With four blocks in the last row, the explosion comes at 1.3 + 0.36 = 1.66 seconds; with no
    // rows, at 1.3.
    const float bombAt = kBombBase + kBombPerBlock * static_cast<float>(lastCount);
    // The explosion goes off later: it keeps copies of the records, which the engine may recycle meanwhile.
    std::vector<std::vector<CellRef>> copy(rows.size());
    // Null records are dropped, but rows keep their index, which sets their delay in the
    // explosion. The copies still point at the same sprites, so these must stay on the board until
    // the timer fires.
    for (size_t k = 0; k < rows.size(); ++k) {
        for (const CellRef* ref : rows[k])
            if (ref) copy[k].push_back(*ref);
    }
    scheduleOnce(
        [this, copy](float) mutable {
            PzCoreAudio::instance().playEFSound("over_bombo.mp3", -1);
            for (size_t k = 0; k < copy.size(); ++k) {
                for (CellRef& ref : copy[k])
                    cellDisappearEffect(&ref, kBombRowDelay * static_cast<float>(k), kBombFade, true);
            }
            // Ten shakes, from 0.115 to 1.015 seconds after the explosion starts.
            for (int j = 0; j < kShakes; ++j)
                addCallBack([this] { viewShake(); }, kShakeFirst + kShakeStep * static_cast<float>(j));
        },
        bombAt, kBombKey);
    // Seconds from this call to the end of the whole sequence: 1.66 + 1.2 + 0.8 = 3.66 in the
    // example of four blocks.
    return bombAt + gameOverPause + kGameOverTail;
}
