/// The level layer's touches: one finger goes to the board, then the tray and the shape display; two fingers
/// belong to the board view. A one-piece group dragged over the tray goes back into it. Also the tray's reports
/// and the switch of the tray category with its corner-split variant.
#include <cmath>

#include "ad/GameAdFunctions.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"
#include "jigsaw/scenes/jigsawScrollView.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"
#include "jigsaw/scenes/jigsawSubMaskContainer.h"
#include "jigsaw/scenes/pbMapScrollView.h"
#include "kelream/timeline/KELEasing.h"

namespace {

// Categories 2 to 5 are the four corners and are finished in that order; any other category gets
// no corner offset.
constexpr int kFirstCorner = 2;
constexpr int kLastCorner = 5;
// Stored in place of a category once the last corner is done, so it must stay above every category
// number.
constexpr int kCompletedState = 100;
constexpr float kCornerMoveFast = 0.2f;
constexpr float kCornerMoveSlow = 1.0f;
constexpr float kSubViewSwitchDelay = 0.1f;
// Handed back by playZoomCompletedSkel as the wait before the next category opens. It is fixed and
// does not follow the length of the animation.
constexpr float kZoomCompletedWait = 2.0f;
constexpr float kZoomSkelDelay = 0.1f;
constexpr float kSkelHideExtra = 0.3f;
constexpr float kZoomSkelY = 0.65f;
constexpr int kSkelZ = 10000;

/// The corner offset of a category for the large grids, and the vertical correction.
struct CornerOffset {
    engine::Vec2 offset;
    float correction = 0;
};
// Gives the shift, at zoom 1, that brings a corner to the middle of the view. For size type 4 and
// category 2, x is g/2 - 3g/12 = g/4 and y is hh/2 - 12hh/16 = -hh/4, so the picture moves right
// and down to show its upper left. Size types other than 3 and 4, and categories outside 2 to 5,
// give zeros, which leave the picture centred.
CornerOffset cornerOffset(int sizeType, int category, float boardScale) {
    const float g = kJigsawPictureWidth * boardScale * 0.96f;
    const float hh = kJigsawPictureHeight * boardScale * 0.96f;
    const bool left = category == 2 || category == 4;
    const bool upper = category == 2 || category == 3;
    CornerOffset result;
    if (category < kFirstCorner || category > kLastCorner) return result;
    if (sizeType == 3) {
        result.offset.x = left ? g / 2 - 2 * g / 9 : g / 2 - 6.5f * g / 9;
        result.offset.y = upper ? hh / 2 - 9 * hh / 12 : hh / 2 - 3 * hh / 12;
        result.correction = hh / 24;
    } else if (sizeType == 4) {
        result.offset.x = left ? g / 2 - 3 * g / 12 : g / 2 - 9 * g / 12;
        result.offset.y = upper ? hh / 2 - 12 * hh / 16 : hh / 2 - 4 * hh / 16;
        result.correction = hh / 16;
    }
    return result;
}

}  // namespace

void CJigsawGameLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // The touch that closes the pause window is not used up by it; the code below still handles
    // it.
    if (_paused) _closePausePop();
    if (touches.size() != 1) {
        // Clearing the flag stops later one-finger moves from reaching the board until a new touch
        // picks a piece.
        _touchOnPiece = false;
        if (_boardView) _boardView->setTouchEnable(true);
        return;
    }
    if (!_started || !_board || !_touchFlag) return;
    engine::Touch* touch = touches.front();
    const bool picked = _board->onTouchBegan(touch);
    _touchOnPiece = picked;
    // While a piece is held the view must not take the touch too, or the picture would pan under
    // the dragged piece. The methods for the end and the cancel of a touch switch it on again.
    if (_boardView) _boardView->setTouchEnable(!picked);
    // The tutorial involves the board alone, so the tray and the shape display are not told of the
    // touch.
    if (!_board || _board->isGuiding()) return;
    if (_board->bePiecesAllinBottomStyle() && _tray) _tray->onTouchBegan(_touchOnPiece);
    if (_shapeDisplay && _touchOnPiece) _shapeDisplay->onTouchBegan(touch);
}

void CJigsawGameLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.size() != 1) {
        if (_boardView) _boardView->setTouchEnable(true);
        // The pieces drawn at the finger by the shape display are hidden while the touch count is
        // not one.
        if (_shapeDisplay) _shapeDisplay->setTouchPiecesVisible(false);
        return;
    }
    // A finger that picked nothing is left to the board view, which was kept enabled for it.
    if (!_touchOnPiece || !_board) return;
    engine::Touch* touch = touches.front();
    _board->onTouchMoved(touch);
    if (!_board || _board->isGuiding()) return;
    // The board moves the group first, and then the tray is shown where the finger is.
    if (_board->bePiecesAllinBottomStyle()) testMoveCell(touch);
    if (_shapeDisplay) _shapeDisplay->onTouchMoved(touch);
}

void CJigsawGameLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // Done before any return, so the view is usable again however the touch ends.
    if (_boardView) _boardView->setTouchEnable(true);
    if (touches.empty() || !_board) {
        _touchOnPiece = false;
        return;
    }
    engine::Touch* touch = touches.front();
    // Hold the board: a drop may end the level, and the win flow must not find it gone mid-call.
    engine::RefPtr<CJigsawBoard> board = _board;
    // Read once before the drop, because the drop may change the state; the rest of the method
    // follows the state in which the finger was lifted.
    const bool guiding = board->isGuiding();
    if (!board->bePiecesAllinBottomStyle() || guiding) {
        // In the tutorial the board handles every drop itself: nothing enters the tray.
        if (_touchOnPiece || !guiding) {
            board->onTouchEnded(touch);
        } else {
            board->onTouchCancelled(touch);
        }
        _touchOnPiece = false;
    } else {
        // Runs before the board hears of the release, because a drop on the tray takes the group
        // off the board. A result of true means the drop is already settled, so the board gets a
        // cancel and does not place the group a second time.
        const bool intoTray = testAddCell(touch);
        if (intoTray || !_touchOnPiece) {
            board->onTouchCancelled(touch);
        } else {
            board->onTouchEnded(touch);
        }
        _touchOnPiece = false;
    }
    // The tray and the shape display took no part in the tutorial touch, so they get no end call
    // either.
    if (guiding) {
        onGuideViewScaleEnd();
        return;
    }
    // Two fingers may have changed the zoom during the touch, so the tray and the shape display
    // are given the current value at each release outside the tutorial.
    const float zoom = getScrollViewZoomScale();
    if (board->bePiecesAllinBottomStyle() && _tray) {
        _tray->setOutZoomPieceScale(zoom);
        _tray->onTouchEnd();
    }
    if (_shapeDisplay) {
        _shapeDisplay->onTouchEnded(touch);
        _shapeDisplay->setScrollViewZoomScale(zoom);
    }
}

void CJigsawGameLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (_boardView) _boardView->setTouchEnable(true);
    if (touches.empty() || !_board) return;
    engine::Touch* touch = touches.front();
    // Keeps the board alive until the last use below, even if its own handler makes the layer let
    // go of it.
    engine::RefPtr<CJigsawBoard> board = _board;
    board->onTouchCancelled(touch);
    _touchOnPiece = false;
    if (board->isGuiding()) return;
    if (_shapeDisplay) _shapeDisplay->onTouchCancelled(touch);
}

// The one-touch form of the handlers. Unlike the forms above it neither switches the board view
// nor sets _touchOnPiece; the result tells whether the board picked a piece.
bool CJigsawGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_paused) _closePausePop();
    if (!_started || !_board) return false;
    const bool picked = _board->onTouchBegan(touch);
    if (_board->isGuiding()) return picked;
    if (_board->bePiecesAllinBottomStyle() && _tray) _tray->onTouchBegan(picked);
    if (!_shapeDisplay) return picked;
    if (!picked) return false;
    _shapeDisplay->onTouchBegan(touch);
    return true;
}

void CJigsawGameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_board) return;
    _board->onTouchMoved(touch);
    if (_board->isGuiding()) return;
    jigsawScrollView* page = getQyScrollView();
    // The tray takes part only while its current page accepts touches; a missing or disabled page
    // leaves the piece to the board.
    if (_board->bePiecesAllinBottomStyle() && page && page->isTouchEnabled()) testMoveCell(touch);
    if (_shapeDisplay) _shapeDisplay->onTouchMoved(touch);
}

void CJigsawGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!_board) return;
    engine::RefPtr<CJigsawBoard> board = _board;
    const bool guiding = board->isGuiding();
    jigsawScrollView* page = getQyScrollView();
    // testAddCell stands last because it changes the board and the tray: it must not run unless
    // all the conditions before it hold. When it returns true the board gets no end call at all.
    const bool intoTray =
        !guiding && board->bePiecesAllinBottomStyle() && page && page->isTouchEnabled() && testAddCell(touch);
    if (!intoTray) board->onTouchEnded(touch);
    if (guiding) return;
    if (board->bePiecesAllinBottomStyle() && _tray) _tray->onTouchEnd();
    if (_shapeDisplay) _shapeDisplay->onTouchEnded(touch);
}

void CJigsawGameLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (!_board) return;
    _board->onTouchCancelled(touch);
    if (_board->isGuiding()) return;
    if (_shapeDisplay) _shapeDisplay->onTouchCancelled(touch);
}

void CJigsawGameLayer::testMoveCell(engine::Touch* touch) {
    if (!_board || !_tray || _board->isGuiding()) return;
    // Only a group of one piece can go back into a cell, so joined pieces get no preview in the
    // tray.
    if (_board->getCurDragContainer() && _board->getCurrentContainerPieceSize() == 1) _tray->onDragOut2In(touch);
}

// Tries to settle a drop over the tray and returns true when the drop is used up. A single piece
// goes into the tray, a larger group is sent back, and a finger outside the tray or without a
// group gives false, which leaves the drop to the board.
bool CJigsawGameLayer::testAddCell(engine::Touch* touch) {
    if (!_tray) return false;
    // In the tutorial the guided piece stays on the board, whatever the finger is over.
    if (_board && _board->isGuiding()) return false;
    if (!_tray->isInViewZoom(touch)) {
        // The finger let go outside the tray, so cells that made room during the drag are put back
        // in order.
        _tray->refreshCellPostion();
        return false;
    }
    if (!_board) return false;
    CPieceContainer* group = _board->getCurDragContainer();
    if (!group) return false;
    // The list is copied and the id read before the group is removed, so that nothing is read from
    // the group afterwards.
    const std::vector<CPiece*> pieces = group->getPieceVec();
    if (pieces.size() == 1) {
        const int id = pieces.front()->getPieceId();
        _board->removeCurDragContainer();
        _tray->onDragOut2InEnd(touch, id);
        // The piece put back is kept in the tray at once, as every settled move is.
        _board->saveWhenAppTerminate();
        return true;
    }
    // Joined pieces cannot enter the tray. The result is still true, or the caller would also drop
    // the group where the finger is.
    _board->_pieceMoveBack(group);
    return true;
}

void CJigsawGameLayer::jigsawSubScrollViewNotSinglePiece(int category) {
    if (_categoryButtons) _categoryButtons->removeButton(category);
}

void CJigsawGameLayer::jigsawSubScrollViewSelected(int category) {
    if (_categoryButtons) _categoryButtons->setCurrentButton(category);
}

// The way from a button to the tray; jigsawSubScrollViewSelected above is the way from the tray to
// the buttons. In the tutorial, choosing a category also ends the click lesson.
void CJigsawGameLayer::jigsawButtonGroupSelected(int category) {
    if (_tray) _tray->setCurrentSubView(category);
    if (_board && _board->isGuiding()) onGuideShowTeachClickLayerEnd(false);
}

// Stores the finished category as progress and opens the next one after a delay. Category 3 stores
// 3, plays "part2", waits 2 seconds and opens category 4; category 1 has no animation and waits
// 0.1 seconds; category 5 stores 100 and opens nothing.
void CJigsawGameLayer::jigsawSubScrollViewCompleted(int category) {
    if (!Split_Pieces_Dir_26) return;
    jigsawData* data = jigsawData::getInstance();
    const int key = test_jigsaw_sizeType * 2;
    // A level already stored as complete is left alone, so a late report cannot lower its state to
    // a single category.
    if (data->getDiffLevelState(_level, key) >= kCompletedState) return;
    if (category >= kLastCorner) {
        data->setDiffLevelState(_level, key, kCompletedState);
        return;
    }
    data->setDiffLevelState(_level, key, category);
    const float delay = (category >= 2 && category <= 4) ? playZoomCompletedSkel(category - 1) : kSubViewSwitchDelay;
    // The layer may be gone when the delay ends, so the timer and its callback must not keep a
    // plain pointer to it.
    engine::WeakPtr<CJigsawGameLayer> self(this);
    scheduleOnce(
        [self, category](float) {
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            // The advertisement waits for the end of the corner move, so it does not cover the
            // move. When none is ready, one is loaded for a later corner.
            layer->setCurJigsawSubScrollView(category + 1, [] {
                if (hasInterstitialAd("After")) {
                    showInterstitialAd("After", nullptr, false);
                } else {
                    preloadInterstitialAd("After");
                }
            });
        },
        delay, kSubViewSwitchKey);
}

// Switches the tray, then the view, then the mask. The callback is run by the end of the corner
// move, so it is not called where no move takes place, as with size types up to 2.
void CJigsawGameLayer::setCurJigsawSubScrollView(int category, const Callback& done) {
    if (_tray) {
        _tray->setCurrentSubView(category);
        _tray->setOutZoomPieceScale(getScrollViewZoomScale());
    }
    if (!Split_Pieces_Dir_26) return;
    if (_boardView && _board && test_jigsaw_sizeType > 2) {
        engine::Node* content = _boardView->getContainer();
        const float z = _boardView->getZoomScale();
        const CornerOffset corner = cornerOffset(test_jigsaw_sizeType, category, _board->getBoardScale());
        const engine::Size s = content ? content->getContentSize() : engine::Size();
        // The first term keeps the zoomed content centred, and the second moves the corner in.
        // With a width of 1000, zoom 2 and an offset of 100, x is -(2000 - 1000) / 2 + 2 * 100 =
        // -300. The offsets are for zoom 1 and so must be multiplied by the zoom.
        const engine::Vec2 target(-(s.width * z - s.width) / 2 + z * corner.offset.x,
                                  -(s.height * z - s.height) / 2 + z * corner.offset.y - z * corner.correction);
        const float duration = (category == kFirstCorner && _level > 1) ? kCornerMoveFast : kCornerMoveSlow;
        if (content) {
            auto* move = kelream::EaseBezierByTimeAction::create(engine::MoveTo::create(duration, target));
            if (move) move->setBezierParamer(0.12f, 0, 0, 0.99f);
            engine::WeakPtr<engine::Node> weakContent(content);
            auto* finish = engine::CallFunc::create([weakContent, target, done] {
                // Puts the content exactly on the target before the callback runs, whatever the
                // easing curve left over.
                if (engine::Node* node = weakContent.get()) node->setPosition(target);
                if (done) done();
            });
            content->runAction(engine::Sequence::create({move, finish}));
        }
    }
    if (_categoryMasks) {
        // The mask container must switch first, because the program for the hint picture is chosen
        // by the name of its current mask.
        _categoryMasks->setCurrentSubView(category);
        if (_hintPicture) _hintPicture->setProgramState(getPartMaskProgram(_categoryMasks->getCurSubMaskName()));
    }
}

// Returns the wait at once, while the animation itself starts 0.1 seconds later. The caller uses
// the result as its own delay, so the skeleton and the category switch run on separate timers.
float CJigsawGameLayer::playZoomCompletedSkel(int n) {
    engine::WeakPtr<CJigsawGameLayer> self(this);
    scheduleOnce(
        [self, n](float) {
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            // Made on first use and kept for the later corners. If the files cannot be loaded the
            // member stays empty and the next corner tries again.
            if (!layer->_zoomCompletedSkel) {
                layer->_zoomCompletedSkel =
                    engine::SkeletonAnimation::createWithFiles("nj_part_skel.skel", "nj_part_skel.atlas", 1.0f);
                if (!layer->_zoomCompletedSkel) return;
                layer->_zoomCompletedSkel->setPosition(engine::Vec2(window.width * 0.5f, window.height * kZoomSkelY));
                layer->addChild(layer->_zoomCompletedSkel, kSkelZ);
            }
            engine::SkeletonAnimation* skel = layer->_zoomCompletedSkel.get();
            skel->setVisible(true);
            skel->clearTracks();
            skel->setAnimation(0, "part" + std::to_string(n), false);
            // An animation of 1.2 seconds is hidden after 1.5, which leaves its last pose on
            // screen for a moment. The node is hidden, not removed, so it can be played again.
            const float hideAfter = skel->getDuration("part" + std::to_string(n)) + kSkelHideExtra;
            layer->scheduleOnce(
                [self](float) {
                    if (CJigsawGameLayer* again = self.get()) {
                        if (again->_zoomCompletedSkel) again->_zoomCompletedSkel->setVisible(false);
                    }
                },
                hideAfter, kZoomSkelHideKey);
        },
        kZoomSkelDelay, kZoomCompletedKey);
    return kZoomCompletedWait;
}
