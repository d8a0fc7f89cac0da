/// While a group is dragged on the board, shows a copy of its shape in the level scene's own layer, outside the
/// zoomable board view, at the board's on-screen scale and the dragged pieces' position, and hides the real group.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class CJigsawBoard;
class CPieceContainer;

class jigsawShapeDisplayContoller : public engine::Node {
public:
    static jigsawShapeDisplayContoller* create();

    /// Null unbinds the display; it then does nothing until it has a board again.
    void setJigsawBoard(CJigsawBoard* board);
    CJigsawBoard* getJigsawBoard() const { return _board; }
    void setScrollViewZoomScale(float scale) { _zoomScale = scale; }
    float getScrollViewZoomScale() const { return _zoomScale; }

    void onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    /// Shows the copy (and hides the real group) or the reverse; nothing without a copy or a board.
    void setTouchPiecesVisible(bool visible);

    CPieceContainer* getShape() const { return _shape; }

private:
    void dropShape();

    CJigsawBoard* _board = nullptr;
    /// A child of this node while a drag is shown.
    CPieceContainer* _shape = nullptr;
    float _zoomScale = 1;
    bool _shapeVisible = true;
};
