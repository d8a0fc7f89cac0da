/// Temporary bodies until the game scene and the board's overlays land beside this folder: the overlays keep
/// only the state the engine and the touches read, and the game scene's board-facing calls do nothing.
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/scene/WXGameView.h"

void WXGameBoard::showTips(CellRef* ref, int) {
    hintRef = ref;
}
void WXGameBoard::hideTips() {
    hintRef = nullptr;
}
void WXGameBoard::enterTutorialMode(CellRef* ref) {
    tutorialRef = ref;
}
void WXGameBoard::showTutorialClip1() {}
void WXGameBoard::touchEndCallBack(int, float) {}
void WXGameBoard::lineRemoveTutorialCell() {
    if (gameEngine) gameEngine->goNextTutorial();
}
void WXGameBoard::tutorialEnd() {}
void WXGameBoard::lineRemoveTips(int, int) {}
void WXGameBoard::followTutorialBlock(CellRef*) {}

void WXGameView::pauseBack() {}
engine::Vec2 WXGameView::getJigsawPos() const {
    return {};
}
engine::Vec2 WXGameView::get5StarPos() const {
    return {};
}
