/// The shape display: a merged copy of the dragged group, drawn outside the board view at the board's on-screen
/// scale, following the drag; a second finger shows the real group instead.
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"

#include <new>

#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"

using engine::Touch;
using engine::Vec2;

jigsawShapeDisplayContoller* jigsawShapeDisplayContoller::create() {
    auto* display = new (std::nothrow) jigsawShapeDisplayContoller();
    if (!display) return nullptr;
    if (!display->init()) {
        delete display;
        return nullptr;
    }
    // The new node belongs to the autorelease pool, so a caller that wants to keep it must add it
    // to a parent or retain it.
    display->autorelease();
    return display;
}

void jigsawShapeDisplayContoller::setJigsawBoard(CJigsawBoard* board) {
    // A plain pointer that keeps nothing alive: pass null before the board is destroyed.
    _board = board;
    _shapeVisible = true;
}

void jigsawShapeDisplayContoller::onTouchBegan(Touch*) {
    if (!_board) return;
    CPieceContainer* dragged = _board->getCurDragContainer();
    if (!dragged) return;
    // Removes a copy left from an earlier touch, so two never show at once.
    dropShape();
    const Vec2 position = _board->getCurrentPiecesWorldPos();
    for (CPiece* piece : dragged->getPieceVec()) {
        auto* copy = new (std::nothrow) CPieceContainer(piece->getPieceId(), Vec2(0, 0), _board);
        if (!copy) return;
        copy->autorelease();
        if (!_shape) {
            // The first piece's container becomes the shape and is kept alive by `addChild`; the
            // following ones are merged into it, which rebuilds the whole group from single
            // pieces.
            _shape = copy;
            addChild(copy);
        } else {
            _shape->mergeWithContainer(copy);
        }
    }
    if (!_shape) return;
    // The board's scale lies within the zoomed view, so both factors are needed: zoom 2 and board
    // scale 0.5 give 1.
    _shape->setScale(_zoomScale * _board->getBoardScale());
    _shape->setPosition(convertToNodeSpace(position));
    _shapeVisible = true;
}

void jigsawShapeDisplayContoller::onTouchMoved(Touch*) {
    if (!_shape || !_board) return;
    // The position comes in world coordinates and is converted at each move, because the copy is a
    // child of this node and not of the board.
    _shape->setPosition(convertToNodeSpace(_board->getCurrentPiecesWorldPos()));
    if (CPieceContainer* dragged = _board->getCurDragContainer()) dragged->setVisible(false);
}

void jigsawShapeDisplayContoller::setTouchPiecesVisible(bool visible) {
    // Any two-finger move calls this, also when no drag is shown.
    if (!_shape || !_board || visible == _shapeVisible) return;
    _shape->setVisible(visible);
    if (CPieceContainer* dragged = _board->getCurDragContainer()) dragged->setVisible(!visible);
    _shapeVisible = visible;
}

void jigsawShapeDisplayContoller::onTouchEnded(Touch*) {
    dropShape();
}

void jigsawShapeDisplayContoller::onTouchCancelled(Touch*) {
    dropShape();
}

void jigsawShapeDisplayContoller::dropShape() {
    if (!_shape) return;
    _shape->removeFromParent();
    // The pointer holds no reference, so it is cleared as soon as the parent lets the copy go; the
    // other methods take null as no drag shown.
    _shape = nullptr;
}
