// The guidance the board layer shows over its blocks: the idle hint (a block nudging toward the column where it
// would complete a row), the tutorial (a dark mask with a window over the lowest rows, a hand, glowing frames
// around the block, its landing place and the cleared row) and the frame around the two rows a revive clears.
// Hint overlays live in the board's cells clip; tutorial and revive overlays in the game scene.
#include <cstdint>
#include <string>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/WXSprite.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/scene/WXGameView.h"
#include "kelream/SceneEntry.h"

namespace {

// Builds the overlays from the block given and the engine's current tutorial step. showTips and
// hideTips form a pair that shares hintRef and hintFrame. In the tutorial, enterTutorialMode
// stores the block and showTutorialClip1 builds the step; touchEndCallBack and followTutorialBlock
// then move its frame, lineRemoveTutorialCell flashes the row and advances the engine, and
// tutorialEnd drops the frame. Children of the cells clip are placed from boardOrigin, those of
// the game scene from viewOrigin or with viewOffset added; mixing the two misplaces an overlay.
constexpr const char* kLargeGlow = "teach_guang_1.png";
constexpr const char* kSmallGlow = "teach_guang_2.png";
constexpr const char* kMaskWindow = "001.png";
constexpr const char* kHandScene = "help_hand";
constexpr float kLargeInsets = 100;
constexpr float kSmallInsets = 33;
// The window's corners keep their small radius however large the window grows.
constexpr float kWindowInsets = 10;
// Frames of the large glow reach this far beyond the area they surround.
constexpr float kGlowMargin = 139;
constexpr float kNudge = 10;
constexpr float kNudgeStep = 0.2f;
constexpr int kNudges = 3;
constexpr float kNudgePause = 1.5f;
constexpr float kNudgePauseSpread = 0.5f;
constexpr int kGlowPeak = 100;
constexpr uint8_t kMaskOpacity = 180;
constexpr float kMaskThreshold = 0.05f;
constexpr float kHandTravel = 0.9f;
constexpr float kFollowSeconds = 0.2f;
constexpr float kFlashIn = 0.23f;
constexpr float kFlashHold = 0.37f;
constexpr float kFlashOut = 0.23f;
constexpr int kMaskZ = 1;
constexpr int kFrameZ = 2;
constexpr int kSmallFrameZ = 3;
constexpr int kHandZ = 10;
// Source and destination both counted fully: the glow brightens the block beneath it.
constexpr engine::BlendFunc kAddAll{1, 1};

// The stretchable centre left after cutting the inset from every side: a frame 100 wide with inset
// 33 keeps a centre of 34.
engine::Rect insets(const engine::Size& frame, float inset) {
    return engine::Rect(inset, inset, frame.width - 2 * inset, frame.height - 2 * inset);
}

/// A nine-slice of a cached frame with equal cap insets on every side; null (logged) when the frame is unknown.
engine::Scale9Sprite* glowFrame(const char* frame, float inset) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        engine::log("board overlays: frame %s is missing", frame);
        return nullptr;
    }
    // The insets depend on the frame's own size, which is known only once the sprite exists.
    sprite->setCapInsets(insets(sprite->getOriginalSize(), inset));
    return sprite;
}

// Like glowFrame, but gives a WX9Sprite, whose moveToPos followTutorialBlock needs. It starts with
// an empty rectangle because the real insets are computed from the loaded frame.
WX9Sprite* timedGlowFrame(const char* frame, float inset) {
    WX9Sprite* probe = WX9Sprite::createWithSpriteFrameName(frame, engine::Rect());
    if (!probe) {
        engine::log("board overlays: frame %s is missing", frame);
        return nullptr;
    }
    probe->setCapInsets(insets(probe->getOriginalSize(), inset));
    return probe;
}

/// Fades in, holds, fades out; then the last step.
engine::Action* flash(engine::FiniteTimeAction* last) {
    // Takes 0.83 seconds before the last step, which either removes the node or hides it for
    // reuse.
    return engine::Sequence::create({engine::FadeIn::create(kFlashIn), engine::DelayTime::create(kFlashHold),
                                     engine::FadeOut::create(kFlashOut), last});
}

/// Three times there and back, then a pause; for ever.
engine::Action* nudgeForever(engine::FiniteTimeAction* there, engine::FiniteTimeAction* back, float pause) {
    // One round is three swings of 0.4 seconds, 1.2 in all, followed by the pause.
    auto* once = engine::Sequence::create({there, back});
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::Repeat::create(once, kNudges), engine::DelayTime::create(pause)}));
}

}  // namespace

// Call hideTips before giving another block: hintRef is overwritten here, and it is the only link
// to the block whose actions and children must be undone. A null block shows nothing new and takes
// nothing down.
void WXGameBoard::showTips(CellRef* ref, int column) {
    // A hint shown during a drag would outlive its block's move, so none is shown then.
    if (ref && (touchedRef || (gameEngine && gameEngine->touchedRef()))) ref = nullptr;
    hintRef = ref;
    if (!ref || !ref->sprite || !cellsClip) return;
    const int x = static_cast<int>(ref->x);
    const int y = static_cast<int>(ref->y);
    const int w = ref->width;
    // Created at the first hint and then kept; hideTips only hides it.
    if (!hintFrame) {
        hintFrame = glowFrame(kSmallGlow, kSmallInsets);
        if (hintFrame) cellsClip->addChild(hintFrame, kSmallFrameZ);
    }
    if (hintFrame) {
        hintFrame->setVisible(true);
        hintFrame->setPreferredSize(engine::Size(static_cast<float>(w * cellEdge), static_cast<float>(cellEdge)));
        // Marks the target column in the block's own row: column 3 with width 2 puts the centre 4
        // cells from the left edge.
        hintFrame->setPosition(
            engine::Vec2(boardOrigin.x + cellEdge * (column + w / 2.0f), boardOrigin.y + cellEdge * (y + 0.5f)));
    }
    const bool toLeft = x > column;
    const float dir = toLeft ? -kNudge : kNudge;
    // Drawn once and given to both the block and its glow, so that the two stay in step through
    // every round.
    const float pause = kNudgePause + kNudgePauseSpread * engine::Seeds::instance().random01();
    engine::Node* block = ref->sprite;
    // The two relative moves cancel out, so the block does not drift however long the hint runs.
    block->runAction(nudgeForever(engine::MoveBy::create(kNudgeStep, engine::Vec2(dir, 0)),
                                  engine::MoveBy::create(kNudgeStep, engine::Vec2(-dir, 0)), pause));

    if (auto* sprite = dynamic_cast<engine::Sprite*>(block)) {
        // The glow is the block's own picture laid over it. As a child it follows the nudging and
        // needs only its opacity animated.
        if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame())) {
            glow->setTag(kHintGlowTag);
            const engine::Size& size = block->getContentSize();
            glow->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            glow->setBlendFunc(kAddAll);
            glow->setOpacity(0);
            glow->runAction(nudgeForever(engine::FadeTo::create(kNudgeStep, kGlowPeak),
                                         engine::FadeTo::create(kNudgeStep, 0), pause));
            block->addChild(glow);
        }
    }
    // The arrow frame is chosen by the block's colour number, so colour 3 uses
    // "tishi_fangxiang_3.png".
    const std::string arrowFrame = "tishi_fangxiang_" + std::to_string(ref->colour) + ".png";
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(arrowFrame)) {
        arrow->setTag(kHintArrowTag);
        const float half = cellEdge / 2.0f;
        // The one arrow picture is mirrored for a move to the left and sits in the block's first
        // cell. To the right it sits in the last one, 2.5 cells in for width 3.
        if (toLeft) {
            arrow->setScaleX(-1);
            arrow->setPosition(engine::Vec2(half, half));
        } else {
            arrow->setPosition(engine::Vec2(cellEdge * (w - 0.5f), half));
        }
        block->addChild(arrow);
    } else {
        engine::log("board overlays: frame %s is missing", arrowFrame.c_str());
    }
}

// Can be called when no hint is shown. Every action on the block is stopped, not only the nudge.
void WXGameBoard::hideTips() {
    if (hintRef) {
        if (engine::Node* block = hintRef->sprite) {
            block->stopAllActions();
            block->removeChildByTag(kHintGlowTag);
            block->removeChildByTag(kHintArrowTag);
            // The nudge may have been stopped halfway, so the block is put back where its column
            // and row say.
            block->setPosition(blockPosition(hintRef));
        }
        hintRef = nullptr;
    }
    if (hintFrame) hintFrame->setVisible(false);
}

// A null block ends the following of a block but leaves the overlays already on screen.
void WXGameBoard::enterTutorialMode(CellRef* ref) {
    tutorialRef = ref;
    if (ref) showTutorialClip1();
}

// Can run again for each step: mask, hand and landing frame are rebuilt, while the glowing frame
// is kept and reset. All of them take their size from the block's width and the step's column and
// row count.
void WXGameBoard::showTutorialClip1() {
    if (!tutorialRef || !gameEngine || !gameView) return;
    const GameEngine::TutorialStep step = gameEngine->getCurStepTutorialClip();
    const int y = static_cast<int>(tutorialRef->y);
    const int w = tutorialRef->width;
    const float edge = static_cast<float>(cellEdge);
    const engine::Size sceneSize = gameView->getContentSize();
    // The block's centre in the game scene, where both the hand and the glowing frame begin.
    const engine::Vec2 start(viewOrigin.x + edge * (static_cast<int>(tutorialRef->x) + w / 2.0f),
                             viewOrigin.y + edge * (y + 0.5f));

    // The mask: dark everywhere but a window over the lowest rows of the board.
    if (tutorialMask) tutorialMask->removeFromParent();
    // Cleared at once, so that no pointer to the removed mask remains if the window frame cannot
    // be made.
    tutorialMask = nullptr;
    if (engine::Scale9Sprite* window = glowFrame(kMaskWindow, kWindowInsets)) {
        engine::Node* stencil = engine::Node::create();
        stencil->setContentSize(sceneSize);
        window->setColor(engine::Color3B(0, 0, 0));
        window->setAnchorPoint(engine::Vec2(0, 0));
        // All eight columns wide and as many rows high as the step asks for, measured from the
        // board's lower left corner.
        window->setPreferredSize(engine::Size(8 * edge, step.clipRows * edge));
        window->setPosition(viewOrigin);
        stencil->addChild(window);
        engine::ClippingNode* mask = engine::ClippingNode::create(stencil);
        mask->setContentSize(sceneSize);
        mask->addChild(
            engine::LayerColor::create(engine::Color4B(0, 0, 0, kMaskOpacity), sceneSize.width, sceneSize.height));
        mask->setInverted(true);
        mask->setAlphaThreshold(kMaskThreshold);
        gameView->addChild(mask, kMaskZ);
        tutorialMask = mask;
    }

    if (tutorialHand) tutorialHand->removeFromParent();
    tutorialHand = pz::stb::loadFromSTB(kHandScene, nullptr);
    if (tutorialHand) {
        tutorialHand->setPosition(start);
        gameView->addChild(tutorialHand, kHandZ);
        // Only x differs from the start, so the hand slides along the row, 0.9 seconds each way.
        const engine::Vec2 target(viewOrigin.x + edge * (step.column + w / 2.0f), start.y);
        tutorialHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(kHandTravel, target), engine::MoveTo::create(kHandTravel, start)})));
    } else {
        engine::log("board overlays: scene %s cannot be read", kHandScene);
    }

    if (landingFrame) landingFrame->removeFromParent();
    landingFrame = cellsClip ? glowFrame(kSmallGlow, kSmallInsets) : nullptr;
    if (landingFrame) {
        landingFrame->setPreferredSize(engine::Size(w * edge, edge));
        // One row below the block, at the step's column: the place it drops to after the slide.
        landingFrame->setPosition(
            engine::Vec2(boardOrigin.x + edge * (step.column + w / 2.0f), boardOrigin.y + edge * (y - 1 + 0.5f)));
        cellsClip->addChild(landingFrame, kSmallFrameZ);
    }

    if (!tutorialFrame) {
        tutorialFrame = timedGlowFrame(kLargeGlow, kLargeInsets);
        if (tutorialFrame) gameView->addChild(tutorialFrame, kFrameZ);
    }
    if (tutorialFrame) {
        // A fade or move from the previous step may still be running and would act on the new
        // position; the fade also leaves the opacity at 0, hence the reset.
        tutorialFrame->stopAllActions();
        tutorialFrame->setOpacity(255);
        tutorialFrame->setVisible(true);
        // The margin is added once per axis, so the glow reaches half of it beyond the block on
        // each side.
        tutorialFrame->setPreferredSize(engine::Size(w * edge + kGlowMargin, edge + kGlowMargin));
        tutorialFrame->setPosition(start);
    }
}

// Mask and hand go only when step 1 is completed; for other steps just the frame follows. The x is
// in board coordinates and is shifted into the scene's.
void WXGameBoard::touchEndCallBack(int completedStep, float x) {
    if (completedStep == 1) {
        if (tutorialMask) tutorialMask->removeFromParent();
        if (tutorialHand) tutorialHand->removeFromParent();
        tutorialMask = nullptr;
        tutorialHand = nullptr;
    }
    if (tutorialRef && tutorialFrame) tutorialFrame->setPositionX(x + viewOffset.x);
}

// Ignores every block but the tutorial's. The frame moves to the block's position and fades out
// over the same 0.2 seconds.
void WXGameBoard::followTutorialBlock(CellRef* ref) {
    if (!ref || ref != tutorialRef || !tutorialFrame) return;
    tutorialFrame->moveToPos(blockPosition(ref) + viewOffset, kFollowSeconds);
    if (landingFrame) {
        landingFrame->runAction(
            engine::Sequence::create({engine::FadeOut::create(kFollowSeconds), engine::RemoveSelf::create()}));
        // The frame removes itself when its fade ends. Letting go of the pointer now keeps
        // showTutorialClip1 from touching it after that.
        landingFrame = nullptr;
    }
    tutorialFrame->runAction(engine::FadeOut::create(kFollowSeconds));
}

void WXGameBoard::lineRemoveTutorialCell() {
    const GameEngine::TutorialStep step =
        gameEngine ? gameEngine->getCurStepTutorialClip() : GameEngine::TutorialStep{-1, 0, 0};
    if (step.column > 0 && gameView) {
        if (WX9Sprite* glow = timedGlowFrame(kLargeGlow, kLargeInsets)) {
            const float edge = static_cast<float>(cellEdge);
            glow->setPreferredSize(engine::Size(8 * edge + kGlowMargin, edge + kGlowMargin));
            // glowRow counts from 1: a value of 1 puts the centre half a cell up, in the lowest
            // row.
            glow->setPosition(engine::Vec2(viewOrigin.x + 4 * edge, viewOrigin.y + edge * (step.glowRow - 0.5f)));
            glow->setOpacity(0);
            glow->setVisible(true);
            gameView->addChild(glow, kFrameZ);
            glow->runAction(flash(engine::RemoveSelf::create()));
        }
    }
    if (gameEngine) gameEngine->goNextTutorial();
}

// Takes away only the glowing frame; clearing the pointer lets a later tutorial create a new one.
void WXGameBoard::tutorialEnd() {
    if (tutorialFrame) tutorialFrame->removeFromParent();
    tutorialFrame = nullptr;
}

// Flashes a frame over whole rows. For firstRow 0 and two rows the centre lies one cell above the
// board's lower edge.
void WXGameBoard::lineRemoveTips(int firstRow, int rowCount) {
    if (!gameView) return;
    if (!reviveFrame) {
        reviveFrame = glowFrame(kLargeGlow, kLargeInsets);
        if (!reviveFrame) return;
        gameView->addChild(reviveFrame, kFrameZ);
    }
    const float edge = static_cast<float>(cellEdge);
    // Ends a flash still running, whose final Hide would otherwise blank the new one.
    reviveFrame->stopAllActions();
    reviveFrame->setPreferredSize(engine::Size(8 * edge + kGlowMargin, rowCount * edge + kGlowMargin));
    reviveFrame->setOpacity(0);
    reviveFrame->setVisible(true);
    reviveFrame->setPosition(engine::Vec2(viewOrigin.x + 4 * edge, viewOrigin.y + edge * (firstRow + rowCount / 2.0f)));
    reviveFrame->runAction(flash(engine::Hide::create()));
}
