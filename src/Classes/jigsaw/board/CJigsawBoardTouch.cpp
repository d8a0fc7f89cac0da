/// The jigsaw board's drag and drop: picking up the topmost group under a finger, dragging it, dropping it on the
/// nearest fully visible tile or sending it back, fly-ins from the tray, taking groups off the board, and the
/// stacking of groups by tile.
#include <algorithm>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/CbCfg.h"

namespace {

constexpr float kDefaultReturnSpeed = 2000;
const engine::Vec2 kNoPoint(-1, -1);

/// Bigger groups lie below; equal sizes keep their order by z-order.
bool beContainerBelow(const CPieceContainer* a, const CPieceContainer* b) {
    if (a->pieceCount() != b->pieceCount()) return a->pieceCount() > b->pieceCount();
    return a->getZorder() < b->getZorder();
}

}  // namespace

// --- Touches ---

bool CJigsawBoard::onTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    if (_mode == JigsawModeEditor || _mode == JigsawModeEditorActionTest) return _editorTouchBegan(touch);
    return playTouchBegan(touch);
}

bool CJigsawBoard::playTouchBegan(engine::Touch* touch) {
    // A second finger during a drag, or any finger while a move runs, is not taken.
    if (!_inputEnabled || _curDragContainer) return false;
    std::vector<CPieceContainer*> candidates;
    for (CPieceContainer* group : _pieceContainerVec)
        if (group->touchedInPieces(touch)) candidates.push_back(group);
    if (candidates.empty()) return false;
    if (candidates.size() == 1) {
        setCurrentPieceContainer(candidates.front());
    } else {
        const auto hit = std::find_if(candidates.begin(), candidates.end(),
                                      [touch](CPieceContainer* g) { return g->touchedInPiecesPixels(touch); });
        if (hit != candidates.end()) setCurrentPieceContainer(*hit);
    }
    if (_curDragContainer) _dragTouch = touch;
    return _curDragContainer != nullptr;
}

bool CJigsawBoard::setCurrentPieceContainer(CPieceContainer* group) {
    if (!group || (isGuiding() && group != _guideContainer)) return false;
    _curDragContainer = group;
    _dragTouch = nullptr;  // the finger that picks it, when a touch does
    group->setPieceStatus(PCStatusDragged);
    _dragPos = kNoPoint;
    _dragStartPos = group->getPosition();
    return true;
}

void CJigsawBoard::onTouchMoved(engine::Touch* touch) {
    if (_mode == JigsawModeEditor || _mode == JigsawModeEditorActionTest) {
        _editorTouchMoved(touch);
        return;
    }
    // Only the finger that picked the group moves it.
    if (!_curDragContainer || !touch || (_dragTouch && _dragTouch.get() != touch)) return;
    if (_dragPos == kNoPoint) {
        _gameLayer->controlFingerHide(true);
        _dragPos = _curDragContainer->getPosition();
    }
    float scale = _boardScale * _gameLayer->getScrollViewZoomScale();
    if (scale <= 0) scale = 1;
    _dragPos += touch->getDelta() / scale;
    _curDragContainer->setPosition(_dragPos);
}

void CJigsawBoard::onTouchEnded(engine::Touch* touch) {
    if (_mode == JigsawModeEditor || _mode == JigsawModeEditorActionTest) {
        _editorTouchEnded(touch);
        return;
    }
    if (!_curDragContainer || (_dragTouch && _dragTouch.get() != touch)) return;
    // A drop or return move already runs for this group: the finger's end changes nothing.
    if (_movingContainer.get() == _curDragContainer) return;
    CPieceContainer* group = _curDragContainer;
    group->setVisible(true);
    if (_dragPos == kNoPoint) {
        // A tap shows the group above all others.
        clearSelectedZorder();
        group->setPieceStatus(PCStatusRest);
        group->setSelectZorder(CPieceContainer::kSelectedZorder);
        _curDragContainer = nullptr;
        _dragTouch = nullptr;
        resortPieceContainers();
        return;
    }
    const DropTarget drop = gameLayerPos2TposAndOffset(_dragPos);
    if (isGuiding() && drop.tpos != _guideTargetTpos) {
        _pieceMoveBack(group);
        return;
    }
    _inputEnabled = false;
    _moveDuration = kDropMoveDuration;
    _movingContainer = group;
    const engine::RefPtr<CPieceContainer> hold(group);
    const TPos tpos = drop.tpos;
    group->runAction(
        engine::Sequence::create({engine::MoveBy::create(kDropMoveDuration, drop.offset),
                                  engine::CallFunc::create([this, hold, tpos] { onDropArrived(hold.get(), tpos); })}));
}

void CJigsawBoard::onTouchCancelled(engine::Touch* touch) {
    if (_mode == JigsawModeEditor || _mode == JigsawModeEditorActionTest) return;
    if (!_curDragContainer || (_dragTouch && _dragTouch.get() != touch)) return;
    _curDragContainer->setVisible(true);
    _pieceMoveBack(_curDragContainer);
}

// --- Moves and their arrivals ---

void CJigsawBoard::_pieceMoveBack(CPieceContainer*) {
    // The dragged group is the one that returns.
    if (!_curDragContainer) return;
    if (!_inputEnabled) {
        // Another move (a piece flying in from the tray) holds the input: the drag still ends, with the group back
        // where it was picked up at once, or the board would wait for a drag that no finger can end.
        endDragAtStart();
        return;
    }
    float speed = CbCfg::instance()->pieceBackSpeed;
    if (speed <= 0) speed = kDefaultReturnSpeed;
    const float duration = std::clamp(_dragPos.distance(_dragStartPos) / speed, 0.0f, kMaxReturnDuration);
    _inputEnabled = false;
    _moveDuration = duration;
    _movingContainer = _curDragContainer;
    _curDragContainer->runAction(engine::Sequence::create(
        {engine::MoveTo::create(duration, _dragStartPos), engine::CallFunc::create([this] { onMoveBackArrived(); })}));
}

void CJigsawBoard::onMoveBackArrived() {
    _movingContainer = nullptr;
    endDragAtStart();
    _inputEnabled = true;
}

void CJigsawBoard::endDragAtStart() {
    if (_curDragContainer) {
        _curDragContainer->setPosition(_dragStartPos);
        _curDragContainer->setPieceStatus(PCStatusRest);
    }
    _curDragContainer = nullptr;
    _dragTouch = nullptr;
    _gameLayer->controlFingerHide(false);
}

void CJigsawBoard::onDropArrived(CPieceContainer* group, const TPos& tpos) {
    _movingContainer = nullptr;
    group->setPieceStatus(PCStatusRest);
    group->setNewTpos(tpos);
    group->setMovedId(++_dropCounter);
    const bool merged = checkPCMerge(group);
    updateZorderAtTposA(tpos, !merged && group->pieceCount() == 1 ? group : nullptr);
    checkAppearPieces();
    _curDragContainer = nullptr;
    _dragTouch = nullptr;
    _inputEnabled = true;
    if (isGuiding()) {
        --_guideStepLeft;
        if (isGuiding())
            checkGuideOneStep();
        else
            _gameLayer->onGuideFinish(false);
    }
    // Each settled move is kept at once, so that a process killed in play loses at most the move under way.
    saveWhenAppTerminate();
}

float CJigsawBoard::createPieceContainer(int pieceId, const TPos& tpos, const engine::Vec2& from, bool* canMerge) {
    auto group = engine::makeRef<CPieceContainer>(pieceId, tpos, this);
    group->addSelf(false);
    const bool flies = from != kNoPoint;
    if (!flies) {
        _pieceContainerVec.push_back(group.get());
        _createdContainerVec.push_back(group.get());
        updateZorderAtTpos(tpos);
        checkPCMerge(group.get());
    }
    if (canMerge) {
        *canMerge = false;
        auto probe = engine::makeRef<CPieceContainer>(pieceId, tpos, this);
        probe->addSelf(false);
        updateZorderAtTpos(tpos);
        checkPieceCanMerge(probe.get(), canMerge);
        probe->removeFromParent();
    }
    if (!flies) return 0;

    group->setPosition(from);
    group->setPieceStatus(PCStatusDragged);
    const DropTarget landing = gameLayerPos2TposAndOffset(from);
    // Fly-ins started while another move runs take longer, in steps of a tenth of a second.
    const float duration = _inputEnabled ? kDropMoveDuration : _moveDuration + kDropMoveDuration;
    _inputEnabled = false;
    _moveDuration = duration;
    const TPos target = landing.tpos;
    CPieceContainer* flying = group.get();
    group->runAction(engine::Sequence::create(
        {engine::MoveBy::create(duration, landing.offset),
         engine::CallFunc::create([this, flying, target] { onFlyInArrived(flying, target); })}));
    return duration;
}

void CJigsawBoard::onFlyInArrived(CPieceContainer* group, const TPos& tpos) {
    group->setPieceStatus(PCStatusRest);
    group->setNewTpos(tpos);
    _pieceContainerVec.push_back(group);
    _createdContainerVec.push_back(group);
    const bool merged = checkPCMerge(group);
    _inputEnabled = true;
    updateZorderAtTposA(tpos, merged ? nullptr : group);
    saveWhenAppTerminate();
}

CJigsawBoard::DropTarget CJigsawBoard::gameLayerPos2TposAndOffset(const engine::Vec2& point) const {
    engine::Node* layer = getGameLayer();
    float bottom = kDropBandBottom;
    if (bePiecesAllinBottomStyle()) bottom += _gameLayer->getBottomScrollViewCellSize().height;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto tileUnder = [&](const engine::Vec2& world) {
        return mapAssisant.tposAt(layer ? layer->convertToNodeSpace(world) : world);
    };
    const TPos a = tileUnder(engine::Vec2(0, bottom));
    const TPos b = tileUnder(engine::Vec2(window.width, _topBarPos.y));
    TPos t = mapAssisant.tposAt(point);
    // Tiles cut by the screen's sides, the tray band or the top bar are never chosen.
    float minX = a.x + 1, maxX = b.x - 1, minY = b.y + 1, maxY = a.y - 1;
    if (minX > maxX) std::swap(minX, maxX);
    if (minY > maxY) std::swap(minY, maxY);
    t.x = std::clamp(t.x, minX, maxX);
    t.y = std::clamp(t.y, minY, maxY);
    const engine::Vec2 target = mapAssisant.positionAtAnchor(t, AnchorCentre);
    return {t, target - point, target};
}

// --- Taking groups off ---

void CJigsawBoard::removePieceContainer(CPieceContainer* group) {
    if (!group) return;
    const engine::RefPtr<CPieceContainer> hold(group);
    _pieceContainerVec.erase(std::remove(_pieceContainerVec.begin(), _pieceContainerVec.end(), group),
                             _pieceContainerVec.end());
    group->removeFromParent();
}

void CJigsawBoard::eraseFromLists(CPieceContainer* group) {
    _createdContainerVec.erase(std::remove(_createdContainerVec.begin(), _createdContainerVec.end(), group),
                               _createdContainerVec.end());
    if (_guideContainer == group) _guideContainer = nullptr;
    if (_guideTargetContainer == group) _guideTargetContainer = nullptr;
}

void CJigsawBoard::removeCurDragContainer() {
    CPieceContainer* group = _curDragContainer;
    if (!group) return;
    // Its drop or return move ends with it, and that move's arrival would have given the input back.
    if (_movingContainer.get() == group) {
        _movingContainer = nullptr;
        _inputEnabled = true;
    }
    _curDragContainer = nullptr;
    _dragTouch = nullptr;
    eraseFromLists(group);
    removePieceContainer(group);
}

// --- Stacking ---

int CJigsawBoard::getBaseZorder(const TPos& tpos) const {
    // A tile far off the map shares the outermost level, which leaves room for a stack of every piece below a
    // selected group; the sum is taken in double so that no tile overflows it.
    const double highest = double(CPieceContainer::kSelectedZorder - 1 - tilesNum());
    const double z = (double(tpos.y) * mapAssisant.getMapWidth() + double(tpos.x) + 1) * 100;
    if (!(z > -highest)) return -static_cast<int>(highest);
    return static_cast<int>(std::min(z, highest));
}

std::vector<CPieceContainer*> CJigsawBoard::containersAt(const TPos& tpos) const {
    std::vector<CPieceContainer*> here;
    for (CPieceContainer* group : _pieceContainerVec)
        if (group->getTpos() == tpos) here.push_back(group);
    std::stable_sort(here.begin(), here.end(), beContainerBelow);
    return here;
}

void CJigsawBoard::updateZorderAtTpos(const TPos& tpos) {
    const int base = getBaseZorder(tpos);
    const std::vector<CPieceContainer*> here = containersAt(tpos);
    for (size_t i = 0; i < here.size(); ++i)
        here[i]->setZorder(base + static_cast<int>(i));
    std::stable_sort(
        _pieceContainerVec.begin(), _pieceContainerVec.end(),
        [](const CPieceContainer* a, const CPieceContainer* b) { return a->getZorder() > b->getZorder(); });
}

void CJigsawBoard::updateZorderAtTposA(const TPos& tpos, CPieceContainer* selected) {
    if (selected) clearSelectedZorder();
    const int base = getBaseZorder(tpos);
    const std::vector<CPieceContainer*> here = containersAt(tpos);
    for (size_t i = 0; i < here.size(); ++i)
        if (!here[i]->getLocked()) here[i]->setZorder(base + static_cast<int>(i));
    if (selected && std::find(here.begin(), here.end(), selected) != here.end())
        selected->setSelectZorder(CPieceContainer::kSelectedZorder);
    resortPieceContainers();
}

void CJigsawBoard::clearSelectedZorder() {
    for (CPieceContainer* group : _pieceContainerVec)
        if (group->getZorder() != group->getSelectZorder()) group->setSelectZorder(group->getZorder());
}

void CJigsawBoard::resortPieceContainers() {
    std::stable_sort(
        _pieceContainerVec.begin(), _pieceContainerVec.end(),
        [](const CPieceContainer* a, const CPieceContainer* b) { return a->getSelectZorder() > b->getSelectZorder(); });
}

void CJigsawBoard::refreshTposSetForWholeBoard(bool whole) {
    if (!_tposSet.empty() && !whole) return;
    _tposSet.clear();
    for (int x = 0; x < mapAssisant.getMapWidth(); ++x)
        for (int y = 0; y < mapAssisant.getMapHeight(); ++y)
            _tposSet.insert(TPos(float(x), float(y)));
}
