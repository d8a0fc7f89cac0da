/// The board's touches: one finger drags one block within its free span, over a column highlight, while a
/// half-transparent ghost marks where the drag began. The engine decides what may move and where it lands.
#include <cmath>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Event.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/WXSprite.h"
#include "gemGame/rules/CellRef.h"
#include "gemGame/rules/GameEngine.h"

namespace {
constexpr float kGhostThreshold = 0.05f;
constexpr uint8_t kGhostOpacity = 120;

std::string cellFrame(int colour, int width) {
    return "cell" + std::to_string(colour) + "_" + std::to_string(width) + ".png";
}
}  // namespace

void WXGameBoard::buildGhost() {
    if (!shadow || ghostClip) return;
    ghostClip = engine::ClippingNode::create();
    ghostClip->setAlphaThreshold(kGhostThreshold);
    shadow->addChild(ghostClip);
    ghostRing = engine::Sprite::create();
    ghostRing->setSpriteFrame(ringImage);
    ghostRing->setOpacity(kGhostOpacity);
    ghostRing->setPosition(0, 0);
    ghostRing->setRotation(0);
    ghostRing->runAction(engine::RepeatForever::create(engine::RotateBy::create(ringSpin[0], ringSpin[1])));
    ghostClip->addChild(ghostRing);
    ghostBody = engine::Sprite::create();
    ghostBody->setOpacity(kGhostOpacity);
    ghostClip->addChild(ghostBody);
}

void WXGameBoard::setShadow(int colour, int width) {
    if (!ghostClip) return;
    const std::string frame = cellFrame(colour, width);
    ghostBody->setSpriteFrame(frame);
    engine::Sprite* stencil = engine::Sprite::create();
    stencil->setSpriteFrame(frame);
    ghostClip->setStencil(stencil);
    const bool blast = colour == kBlastColour;
    ghostRing->setVisible(blast);
    if (blast && width >= 1 && width <= kMaxWidth) ghostRing->setScale(ringScales[width - 1]);
}

void WXGameBoard::endDragDisplay() {
    if (spMask) spMask->setVisible(false);
    if (shadow) shadow->setVisible(false);
    touchedSprite = nullptr;
    touchedRef = nullptr;
    dragTouchId = -1;
}

bool WXGameBoard::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!gameEngine || !gameEngine->canTouch()) return false;
    // One drag at a time: a second finger would take the block from the first and strand its sprite.
    if (touchedSprite) return false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const int col = static_cast<int>((p.x - boardOrigin.x) / cellEdge);
    const int row = static_cast<int>((p.y - boardOrigin.y) / cellEdge);
    CellRef* block = gameEngine->onTouchBegin(col, row);
    if (block && block->sprite && (!tutorialRef || block == tutorialRef)) {
        touchedRef = block;
        touchedSprite = block->sprite;
        dragTouchId = touch->getId();
        if (spMask) {
            spMask->setPreferredSize(engine::Size(static_cast<float>(block->width * cellEdge), 10.0f * cellEdge));
            spMask->setPositionX(touchedSprite->getPositionX());
            spMask->setVisible(true);
        }
        setShadow(block->colour, block->width);
        if (shadow) {
            shadow->setPosition(touchedSprite->getPosition());
            shadow->setVisible(true);
        }
        hideTips();
    }
    return true;
}

void WXGameBoard::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touchedSprite || touch->getId() != dragTouchId || !gameEngine || !gameEngine->canTouch()) return;
    // A clear, a blast or a new line's commit may have ended the drag in the engine.
    if (gameEngine->touchedRef() != touchedRef) {
        endDragDisplay();
        return;
    }
    const float dx = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getPreviousLocation()).x;
    gameEngine->onTouchMoved(dx);
    if (tutorialRef && tutorialFrame) tutorialFrame->setPositionX(touchedSprite->getPositionX() + viewOffset.x);
    if (spMask) spMask->setPositionX(gameEngine->getActualXPosForRef(touchedRef));
}

void WXGameBoard::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touchedSprite || touch->getId() != dragTouchId) return;
    // The drag ends on screen in every case, so that no highlight or ghost outlives the finger.
    const bool engineHolds = gameEngine && gameEngine->touchedRef() == touchedRef;
    const bool allowed = gameEngine && gameEngine->canTouch();
    CellRef* ref = touchedRef;
    endDragDisplay();
    if (!engineHolds) return;
    if (!allowed) {
        // No move now: the block goes back to its cell rather than hang between columns.
        ref->setXPosition(gameEngine->restoreXPosForRef(ref));
        return;
    }
    gameEngine->onTouchEnd();
    viewPauseBack();
}

void WXGameBoard::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}
