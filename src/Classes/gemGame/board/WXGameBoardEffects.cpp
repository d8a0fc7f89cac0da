/// What the board shows when blocks leave it: the removal with its glow, lightning, shard bursts and smoke, the
/// flight of collected marks to their counters, the score pop-ups, and the grey-out of a lost game.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/StartGame.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/WXSprite.h"
#include "gemGame/board/obExplodeNode.h"
#include "gemGame/rules/CellRef.h"
#include "gemGame/rules/GameData.h"
#include "jigsaw/PzGallery.h"
#include "kelream/SceneEntry.h"
#include "ui/QCoreLayer.h"
#include "util/PzCoreAudio.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {
constexpr int kPopUpZ = 20;
constexpr int kBurstZ = 12;
constexpr int kSmokeZ = 11;
constexpr int kGlowRingZ = 6;
// Under kDecorRingZ, so a new grey ring is uncovered as the coloured one above it fades.
constexpr int kGreyRingZ = 4;
constexpr int kDecorRingZ = 5;
constexpr int kDecorSceneZ = 10;
constexpr int kLightningZ = 2;
constexpr int kCellChildTag = 1;
constexpr int kGlowRingTag = 3;
constexpr float kClearDelay = 0.2f;
// Leaves room for the glow, which starts at 0.05 and lasts 0.4 seconds: it is over at 0.45, and
// the block starts to fade 0.2 seconds later.
constexpr float kBlastDelay = 0.65f;
constexpr float kGlowStart = 0.05f;
constexpr float kGlowLength = 0.4f;
constexpr float kFade = 0.25f;
// Share of the fade that passes before the shards burst: 0.6 * 0.25 = 0.15 seconds.
constexpr float kBurstShare = 0.6f;
constexpr float kPoolAfter = 2.0f;
constexpr float kSmokeLife = 3.0f;
constexpr uint8_t kGlowPeak = 200;
constexpr float kFlightSeconds = 1.1f;
constexpr float kFlightHeight = 200;
constexpr float kFlightGrow = 0.55f;
constexpr float kFlightEndScale = 0.6f;
constexpr float kZoomScale = 1.3f;
constexpr float kZoomSeconds = 0.3f;
constexpr int kGameOverShardLow = 1, kGameOverShardHigh = 3;
constexpr int kGreyColour = 7;

// Adds the sprite's light to what lies beneath, so overlaid copies brighten the block instead of
// covering it.
const engine::BlendFunc kAdditive{1u, 1u};  // source and destination both one

/// A scene file read for an effect; null, with its name logged, when it cannot be read.
engine::Node* loadEffect(const std::string& file) {
    engine::Node* root = pz::stb::loadFromSTB(file, nullptr);
    if (!root) engine::log("board: cannot read %s", file.c_str());
    return root;
}

/// Plays a sequence of a loaded file's timeline; its duration, or 0 when the file has no such sequence.
float playSequence(engine::Node* root, const char* sequence) {
    auto* timeline = kelream::KELAnimationManager::fromNode(root);
    // The 0 returned here becomes the caller's delay, so a pop-up whose file lacks the sequence
    // goes away almost at once.
    if (!timeline || timeline->getSequenceId(sequence) < 0) return 0;
    timeline->runAnimationsForSequenceNamed(sequence);
    return timeline->getSequenceDuration(sequence);
}

engine::Node* memberOf(engine::Node* root, const char* name) {
    // Members can be looked up by name only on a QCoreLayer root; a null or other root gives null,
    // which callers must expect.
    auto* layer = dynamic_cast<QCoreLayer*>(root);
    return layer ? layer->getMember(name) : nullptr;
}

engine::Action* spinForever(const std::array<float, 2>& spin) {
    // With the default spin this is 360 degrees in 30 seconds, repeated. A fresh action is made
    // each time, since an action can drive just one node.
    return engine::RepeatForever::create(engine::RotateBy::create(spin[0], spin[1]));
}

/// A sprite showing what `source` shows now, centred on it.
engine::Sprite* frameCopy(engine::Sprite* source) {
    // The position is in the source's own space, so the copy is meant to become its child. It
    // keeps its frame when the source later shows another one.
    engine::Sprite* copy = engine::Sprite::create();
    if (engine::SpriteFrame* frame = source->getDisplayedFrame()) copy->setSpriteFrame(frame);
    copy->setPosition(pzui::getCenterPosInNode(source));
    return copy;
}

std::string numbered(const char* pattern, int value) {
    char name[64];
    // The pattern must hold exactly one integer placeholder; names beyond 63 characters are cut.
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}
}  // namespace

void WXGameBoard::createColorful(engine::Sprite* sprite, int width) {
    if (!sprite || width < 1 || width > kMaxWidth) return;
    const engine::Size size = sprite->getContentSize();
    // The stencil is the block's own picture, so the turning ring and the loaded parts show only
    // within the block's outline. Pixels of the stencil with alpha under the threshold of 0.05 do
    // not count as inside.
    engine::Sprite* stencil = engine::Sprite::create();
    if (engine::SpriteFrame* frame = sprite->getDisplayedFrame()) stencil->setSpriteFrame(frame);
    engine::ClippingNode* decoration = engine::ClippingNode::create(stencil);
    decoration->setContentSize(size);
    decoration->setAlphaThreshold(0.05f);
    // The middle anchor works with the position set below. For a block of 136 by 68, the position
    // (136, 68) less half the size puts the decoration's origin at (68, 34), the block's centre,
    // so children placed at (0, 0) are centred.
    decoration->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    decoration->setTag(kDecorationTag);
    // At the block's size, anchored in the middle: the decoration's own origin sits on the block's centre.
    decoration->setPosition(size.width, size.height);
    sprite->addChild(decoration);

    engine::Sprite* ring = pz::sprite::getSpriteU(ringImage);
    if (ring) {
        ring->setScale(ringScales[width - 1]);
        ring->setPosition(0, 0);
        ring->setRotation(0);
        ring->runAction(spinForever(ringSpin));
        // The tag is how the removal and the grey-out find this ring again.
        decoration->addChild(ring, kDecorRingZ, kRingTag);
    }
    if (engine::Node* parts = loadEffect(numbered("colorfull_%d.kelream", width))) {
        parts->removeChildByTag(1);
        parts->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        parts->setPosition(0, 0);
        // cellDisappearEffect looks inside these parts for children tagged 2, 3 and 10 and hides
        // them at set times, so the scene files must keep those tags.
        decoration->addChild(parts, kDecorSceneZ, kDecorSceneTag);
    }
}

void WXGameBoard::lineRemoveCell(CellRef* ref, int points, bool blastPass) {
    if (!ref) return;
    // Scores for single blocks belong to mode 1. In mode 2, the default, showAllScoreEffect shows
    // one large score instead, so the two never appear together.
    if (points > 0 && scoreMode == 1 && ref->sprite) {
        if (engine::Node* popUp = loadEffect("score1.kelream")) {
            popUp->setIgnoreAnchorPointForPosition(false);
            popUp->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            popUp->setPosition(ref->sprite->getPosition());
            addChild(popUp, kPopUpZ);
            if (auto* layer = dynamic_cast<QCoreLayer*>(popUp)) layer->setPzLableStr("score", std::to_string(points));
            const float shown = playSequence(popUp, "score");
            popUp->runAction(
                engine::Sequence::create({engine::DelayTime::create(shown), engine::RemoveSelf::create()}));
        }
    }
    // The first matching branch decides. Blocks in a blast pass wait 0.65 seconds even without a
    // glow of their own, so they vanish together with the glowing ones. While a tutorial block is
    // set, ordinary blocks glow as well. A plain line outside these cases starts to fade after 0.2
    // seconds.
    float delay = kClearDelay;
    if (ref->blastOrigin) {
        oneoneEffect(ref, kGlowStart, kGlowLength);
        delay = kBlastDelay;
    } else if (ref->colour == kBlastColour && points >= 1) {
        oneoneEffect(ref, kGlowStart, kGlowLength);
        cellFlashEffect(ref, kGlowStart);
        delay = kBlastDelay;
    } else if (blastPass) {
        delay = kBlastDelay;
    } else if (tutorialRef) {
        oneoneEffect(ref, kGlowStart, kGlowLength);
        delay = kBlastDelay;
    }
    cellDisappearEffect(ref, delay, kFade, false);
}

void WXGameBoard::removeLineCell1(CellRef* ref) {
    // A null record is harmless, as both calls return early on it.
    oneoneEffect(ref, kGlowStart, kGlowLength);
    cellDisappearEffect(ref, kBlastDelay, kFade, false);
}

void WXGameBoard::cellDisappearEffect(CellRef* ref, float delay, float fade, bool gameOver) {
    // Runs the whole departure of a block and its shadow. With delay 0.2 and fade 0.25, the block
    // starts to fade at 0.2, bursts at 0.35, is hidden at 0.45 and goes to the pool at 2.45
    // seconds. With gameOver set, the burst is grey and marks are not collected.
    if (!ref) return;
    // A block that leaves the board ends its drag on screen too.
    if (touchedSprite && ref->sprite == touchedSprite) endDragDisplay();
    // The record is the engine's and is reused once the removal is over; the effect keeps what it needs.
    const CellRef snapshot = *ref;
    // The callbacks run later and may find the board gone; each locks this pointer and does
    // nothing if that fails.
    engine::WeakPtr<WXGameBoard> self(this);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(ref->sprite)) {
        engine::Node* node = sprite;
        auto burst = [self, snapshot, node, gameOver] {
            engine::RefPtr<WXGameBoard> board = self.lock();
            if (!board) return;
            // cellEffect takes a changeable record, while the captured snapshot is constant inside
            // this callback. The sprite is the one the action runs on, whatever the engine's
            // record holds by then.
            CellRef copy = snapshot;
            copy.sprite = node;
            board->cellEffect(&copy, gameOver);
            if (gameOver) return;
            // Marks 1 to 9 are jigsaw pieces and those above 10 are stars; 10 matches neither. The
            // icon must leave now, before its block is hidden and pooled.
            if (snapshot.mark >= 1 && snapshot.mark <= 9) {
                if (auto* icon = dynamic_cast<engine::Sprite*>(node->getChildByName("jigsaw")))
                    board->jigsawGetEffect(icon);
            } else if (snapshot.mark > 10) {
                if (auto* icon = dynamic_cast<engine::Sprite*>(node->getChildByName("rankstar")))
                    board->rankStarGetEffect(icon);
            }
        };
        auto toPool = [self, node] {
            if (engine::RefPtr<WXGameBoard> board = self.lock()) board->returnToPool(board->cellPool, node);
        };
        // The burst runs beside the fade, not after it, so the shards appear while the block is
        // still partly visible. The pause before pooling keeps the hidden sprite out of reuse for
        // two more seconds.
        sprite->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Spawn::create({engine::Sequence::create({engine::FadeOut::create(fade), engine::Hide::create()}),
                                    engine::Sequence::create({engine::DelayTime::create(kBurstShare * fade),
                                                              engine::CallFunc::create(burst)})}),
             engine::DelayTime::create(kPoolAfter), engine::CallFunc::create(toPool)}));

        if (engine::Node* decoration = sprite->getChildByTag(kDecorationTag)) {
            if (engine::Node* ring = decoration->getChildByTag(kRingTag)) {
                // The ring begins its fade 0.1 seconds ahead of the block: 0.55 for a delay of
                // 0.65. The first row of a lost game has delay 0, and the clamp keeps its wait
                // from turning negative.
                ring->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(std::max(0.0f, delay - 0.1f)), engine::FadeOut::create(fade)}));
            }
            if (engine::Node* parts = decoration->getChildByTag(kDecorSceneTag)) {
                if (engine::Node* core = parts->getChildByTag(10))
                    core->runAction(
                        engine::Sequence::create({engine::DelayTime::create(delay), engine::Hide::create()}));
                // With a fade of 0.25 these parts go 0.15 seconds after the delay, at the moment
                // the shards burst; the part tagged 10 has already gone when the fade began.
                for (int tag : {2, 3}) {
                    if (engine::Node* part = parts->getChildByTag(tag)) {
                        part->runAction(engine::Sequence::create(
                            {engine::DelayTime::create(delay + 0.15f), engine::Hide::create()}));
                    }
                }
            }
        }
    }
    // Handled apart from the sprite, so a record with just a shadow is cleared too. The shadow has
    // no burst to wait for and is pooled as soon as its fade ends.
    if (engine::Node* shadowSprite = ref->shadow) {
        auto toPool = [self, shadowSprite] {
            if (engine::RefPtr<WXGameBoard> board = self.lock()) board->returnToPool(board->shadowPool, shadowSprite);
        };
        shadowSprite->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeOut::create(fade), engine::CallFunc::create(toPool)}));
    }
}

void WXGameBoard::oneoneEffect(CellRef* ref, float delay, float duration) {
    auto* sprite = ref ? dynamic_cast<engine::Sprite*>(ref->sprite) : nullptr;
    if (!sprite) return;
    const float half = duration / 2;
    if (ref->colour == kBlastColour && ref->width >= 1 && ref->width <= kMaxWidth) {
        if (engine::Node* holder = sprite->getChildByTag(kCellChildTag)) {
            if (engine::Sprite* ring = pz::sprite::getSpriteU(ringImage)) {
                ring->setScale(ringScales[ref->width - 1]);
                ring->setPosition(0, 0);
                ring->setRotation(0);
                ring->runAction(spinForever(ringSpin));
                holder->addChild(ring, kGlowRingZ, kGlowRingTag);
                ring->runAction(
                    engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(half, kGlowPeak),
                                              engine::FadeTo::create(half, 0), engine::RemoveSelf::create()}));
            }
        }
    }
    // An additive copy laid over the block as its child, so it moves along with it. From opacity 0
    // it rises to 200 and falls back, half the duration each way: with delay 0.05 and duration 0.4
    // it peaks at 0.25, then is removed at 0.45 seconds.
    engine::Sprite* glow = frameCopy(sprite);
    glow->setBlendFunc(kAdditive);
    glow->setOpacity(0);
    sprite->addChild(glow);
    glow->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(half, kGlowPeak),
                                              engine::FadeTo::create(half, 0), engine::RemoveSelf::create()}));
}

void WXGameBoard::cellFlashEffect(CellRef* ref, float) {
    if (!ref || !ref->sprite) return;
    // The file is chosen by block width. Nothing here removes the flash when it has played: it
    // stays a child of the block and is dropped when takeFromPool clears the sprite for reuse.
    engine::Node* flash = loadEffect(numbered("shandian%d.kelream", ref->width));
    if (!flash) return;
    if (engine::Node* test = memberOf(flash, "test")) test->removeFromParent();
    ref->sprite->addChild(flash);
    if (engine::Node* panel = memberOf(flash, "panel")) {
        for (engine::Node* child : panel->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprite->setBlendFunc(kAdditive);
        }
    }
    playSequence(flash, "anim");
}

void WXGameBoard::cellEffect(CellRef* ref, bool gameOver) {
    if (!ref || !ref->sprite) return;
    engine::Seeds& seeds = engine::Seeds::instance();
    const engine::Vec2 centre = ref->sprite->getPosition();
    for (int i = 0; i < ref->width; ++i) {
        const int k = seeds.randomInt(0, static_cast<int>(shardCounts.size()) - 1);
        // One burst and one puff of smoke for each cell the block covers. For width 3 centred at x
        // 200 the cells lie at 132, 200 and 268; for width 2, at 166 and 234.
        const engine::Vec2 p(centre.x - cellEdge * ((ref->width - 1) / 2.0f - i), centre.y);
        if (obExplodeNode* burst = obExplodeNode::create()) {
            if (gameOver) {
                // A lost game uses few shards, in the colour number that the grey block frames
                // also carry.
                burst->countRange = {kGameOverShardLow, kGameOverShardHigh};
                burst->startEfx(kGreyColour);
            } else {
                burst->countRange = shardCounts[k];
                burst->startEfx(ref->colour);
            }
            // A burst with no shard has nothing to wait for.
            if (burst->pieceTotal > 0) {
                burst->setPosition(p);
                addChild(burst, kBurstZ);
            }
        }
        engine::Node* smoke = loadEffect(gameOver ? "yanwu.kelream" : "suikuai2.kelream");
        // A smoke file that cannot be read costs this cell its smoke, while its shards have
        // already been added.
        if (!smoke) continue;
        playSequence(smoke, "smoke");
        if (!gameOver && ref->colour >= 1 && ref->colour <= kColours) {
            const engine::Color4B c = particleColours[ref->colour - 1];
            const engine::Color4F start(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            // Same hue with alpha 0, so particles fade out without shifting colour. Channels go
            // from bytes to fractions: 94, 205, 255 become about 0.37, 0.80, 1.
            const engine::Color4F end(start.r, start.g, start.b, 0);
            for (const char* name : {"ps1", "ps2", "ps3"}) {
                if (auto* particles = dynamic_cast<engine::ParticleSystem*>(memberOf(smoke, name))) {
                    particles->setStartColor(start);
                    particles->setEndColor(end);
                }
            }
            if (auto* sparks = dynamic_cast<engine::ParticleSystem*>(memberOf(smoke, "ps4"))) {
                if (engine::SpriteFrame* frame =
                        pz::sprite::getSpriteFrameU(numbered("efx_xing_%d.png", ref->colour))) {
                    // The picture may be one part of a larger sheet, stored turned or trimmed, so
                    // the frame's rectangle, rotation, offset and original size go along with the
                    // texture.
                    sparks->setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(),
                                               frame->getOffset(), frame->getOriginalSize());
                }
            }
        }
        smoke->setIgnoreAnchorPointForPosition(false);
        smoke->setPosition(p);
        addChild(smoke, kSmokeZ);
        smoke->runAction(
            engine::Sequence::create({engine::DelayTime::create(kSmokeLife), engine::RemoveSelf::create()}));
    }
}

void WXGameBoard::jigsawGetEffect(engine::Sprite* icon) {
    if (!icon) return;
    int n = GameData::SharedData()->jigsawCount;
    const int m = PzGallery::getCfg_jigsaw_dicePieces();
    // The count picks the picture while it lies in 1 to m. At 0 or beyond m a random piece stands
    // in: with m at 9, a count of 4 shows piece 4, and a count of 12 shows any of the nine. If m
    // is below 1 the count is used as it is.
    if (m >= 1 && (n > m || n == 0)) n = engine::Seeds::instance().randomInt(1, m);
    pz::sprite::setSpriteU(icon, numbered("puzzle_shoujikuai_suikuai_%d.png", n));
    flyMark(icon, jigsawTarget, true);
}

void WXGameBoard::rankStarGetEffect(engine::Sprite* icon) {
    if (!icon) return;
    flyMark(icon, starTarget, false);
}

void WXGameBoard::flyMark(engine::Sprite* icon, const engine::Vec2& target, bool jigsaw) {
    engine::Node* scene = gameScene();
    // Without a game scene the icon stays on its block and no counter is refreshed.
    if (!scene || !icon->getParent()) return;
    // Measured while the icon still has its parent, then turned into the scene's space after the
    // move, so the icon does not jump on screen. In the scene it is free of the block's hiding and
    // of the board's clip.
    const engine::Vec2 world = icon->getParent()->convertToWorldSpace(icon->getPosition());
    // Removing the icon could drop its last reference; this one holds it until the scene has taken
    // it.
    engine::RefPtr<engine::Sprite> held(icon);
    icon->removeFromParentAndCleanup(true);
    scene->addChild(icon);
    icon->setPosition(scene->convertToNodeSpace(world));
    engine::WeakPtr<WXGameBoard> self(this);
    // The icon lives in the game scene and may land after the board has gone; the sound still
    // plays, but the counter is refreshed only through a living board. The count is read on
    // landing, so it includes pieces gained during the flight.
    auto arrive = [self, jigsaw] {
        PzCoreAudio::instance().playEFSound("shouji_1.mp3", -1);
        GameData* data = GameData::SharedData();
        if (engine::RefPtr<WXGameBoard> board = self.lock())
            board->viewFreshTip(jigsaw, jigsaw ? data->jigsawCount : data->starCount);
    };
    // The jump speeds up towards the counter, and the two scalings of 0.55 seconds fill its 1.1
    // seconds: the icon goes to full size, then down to 0.6. It is removed after the arrival
    // callback.
    icon->runAction(engine::Spawn::create(
        {engine::Sequence::create(
             {engine::EaseIn::create(engine::JumpTo::create(kFlightSeconds, target, kFlightHeight, 1), 2),
              engine::CallFunc::create(arrive), engine::RemoveSelf::create()}),
         engine::Sequence::create(
             {engine::ScaleTo::create(kFlightGrow, 1), engine::ScaleTo::create(kFlightGrow, kFlightEndScale)})}));
}

void WXGameBoard::getAllScoreEffect(int points) {
    // For callers that do not need to wait; the time shown is dropped.
    showAllScoreEffect(points);
}

float WXGameBoard::showAllScoreEffect(int points) {
    // Callers get a time in each case: 0.01 in other score modes, 0 when the file cannot be read
    // or lacks the sequence, and otherwise the length of the pop-up's animation.
    if (scoreMode != 2) return 0.01f;
    engine::Node* popUp = loadEffect("big_score.kelream");
    if (!popUp) return 0;
    popUp->setIgnoreAnchorPointForPosition(false);
    popUp->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (ndBg) popUp->setPosition(ndBg->getPosition());
    addChild(popUp, kPopUpZ);
    const float shown = playSequence(popUp, "score");
    popUp->runAction(engine::Sequence::create({engine::DelayTime::create(shown), engine::RemoveSelf::create()}));
    if (auto* layer = dynamic_cast<QCoreLayer*>(popUp)) layer->setPzLableStr("score", std::to_string(points));
    return shown;
}

void WXGameBoard::cellOverEffect(CellRef* ref, float delay, float fade) {
    auto* sprite = ref ? dynamic_cast<engine::Sprite*>(ref->sprite) : nullptr;
    if (!sprite || ref->width < 1 || ref->width > kMaxWidth) return;
    if (ref->colour != kBlastColour) {
        // The copy must be made before the frame changes below. It keeps the coloured picture on
        // top while the sprite turns grey at once underneath, so fading the copy out makes the
        // block seem to lose its colour slowly.
        engine::Sprite* copy = frameCopy(sprite);
        sprite->addChild(copy);
        sprite->setSpriteFrame(numbered("cell7_%d.png", ref->width));
        copy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeOut::create(fade), engine::RemoveSelf::create()}));
        return;
    }
    engine::Node* decoration = sprite->getChildByTag(kDecorationTag);
    if (!decoration) return;
    engine::Sprite* ring = pz::sprite::getSpriteU(ringImage);
    if (!ring) return;
    ring->setScale(ringScales[ref->width - 1]);
    ring->setPosition(0, 0);
    ring->setRotation(0);
    ring->runAction(spinForever(ringSpin));
    graySprite(ring, true);
    // Looked up before the new ring is added and tagged, so this can only be the coloured one.
    engine::Node* old = decoration->getChildByTag(kRingTag);
    decoration->addChild(ring, kGreyRingZ);
    if (old) {
        // The old ring gives up its tag while it fades, and the grey ring takes it over below. The
        // later explosion then finds the grey ring under kRingTag and fades that one.
        old->setTag(kOldRingTag);
        old->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeOut::create(fade), engine::RemoveSelf::create()}));
    }
    ring->setTag(kRingTag);
}

void WXGameBoard::zoomInCell(CellRef* ref) {
    if (!ref || !ref->sprite) return;
    // A relative scaling: the sprite stays 1.3 times as large afterwards, until takeFromPool sets
    // its scale back to 1.
    ref->sprite->runAction(engine::ScaleBy::create(kZoomSeconds, kZoomScale));
    engine::Node* sparks = loadEffect("lighteningParticle.kelream");
    if (!sparks) return;
    // Children of the file are tagged by block width; the one that fits is made visible.
    if (engine::Node* shown = sparks->getChildByTag(ref->width)) shown->setVisible(true);
    sparks->setPosition(static_cast<float>(cellEdge * ref->width), static_cast<float>(cellEdge));
    ref->sprite->addChild(sparks, kLightningZ);
}

engine::Vec2 WXGameBoard::ctrlPos1(const engine::Vec2& a, const engine::Vec2& b) {
    // Takes the midpoint and adds half the way from a to b, turned by a right angle. From (0, 0)
    // to (100, 0) the midpoint is (50, 0) and the result (50, 50).
    const engine::Vec2 m((a.x + b.x) / 2, (a.y + b.y) / 2);
    const engine::Vec2 h((b.x - a.x) / 2, (b.y - a.y) / 2);
    // The turn depends on the direction, so the point is never below the midpoint, and swapping a
    // and b gives the same point when their x differ. With equal x the second case applies, and
    // the point lies level with the midpoint, to one side: to the right when b is above a, to the
    // left when it is below.
    if (a.x < b.x) return {m.x - h.y, m.y + h.x};
    return {m.x + h.y, m.y - h.x};
}
