/// The board's few calls on the game scene that holds it; without one (a board on a bare scene) they do nothing.
#include "engine/scene/Scene.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/scene/WXGameView.h"

engine::Node* WXGameBoard::gameScene() const {
    if (gameView) return gameView;
    return getScene();
}

void WXGameBoard::readViewTargets() {
    if (!gameView) return;
    jigsawTarget = gameView->getJigsawPos();
    starTarget = gameView->get5StarPos();
}

void WXGameBoard::viewPauseBack() {
    if (gameView) gameView->pauseBack();
}

void WXGameBoard::viewShake() {
    if (gameView) gameView->playAnimation("zhendong", nullptr, false);
}

void WXGameBoard::viewFreshTip(bool jigsaw, int count) {
    if (!gameView) return;
    if (jigsaw) {
        gameView->freshJigsawTip(count);
    } else {
        gameView->fresh5StarTip(count);
    }
}
