/// The help a jigsaw board gives and its self-play: the tutorial's steps (which group the scene's hand moves
/// where), the hint kernel (a group or a tray piece that fits the largest group), and autoplay, which assembles the
/// level by itself and logs its appearance order. All three look for a piece that fits the largest group; on an
/// empty board there is none.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/jigsawScrollView.h"
#include "util/PzNode.h"
#include "util/PzTime.h"

namespace {

using TPos = CJigsawBoard::TPos;

constexpr float kGuideRectMargin = 10;
constexpr float kCoverWait = 1.0f;
constexpr float kCoverFade = 0.3f;
const char* const kAutoplayLogName = "/jigsawLog.txt";
const char* const kAutoplayLogRule = "-------------";

/// The group with the most pieces, the first of them in list order; null for no group.
CPieceContainer* largestGroup(const std::vector<CPieceContainer*>& groups) {
    CPieceContainer* big = nullptr;
    for (CPieceContainer* group : groups)
        if (!big || group->pieceCount() > big->pieceCount()) big = group;
    return big;
}

/// A piece of another group that belongs on a free tile beside the largest group.
struct Fit {
    CPieceContainer* group = nullptr;
    TPos tile;  ///< where that piece lies now
    int pieceId = 0;
    TPos wanted;  ///< the free tile beside the largest group where it belongs
};

Fit findFit(const std::vector<CPieceContainer*>& groups, CPieceContainer* big) {
    if (!big) return {};
    const CPieceContainer::TileIdMap wanted = big->getCanMergePieces();
    for (CPieceContainer* group : groups) {
        if (group == big) continue;
        for (const auto& [tile, id] : group->getOccupyPieces())
            for (const auto& [place, expected] : wanted)
                if (id == expected) return {group, tile, id, place};
    }
    return {};
}

/// The offset of a group's piece from the group's reference piece.
TPos relativeOf(const CPieceContainer* group, int pieceId) {
    for (CPiece* piece : group->getPieceVec())
        if (piece->getPieceId() == pieceId) return group->getPieceTposRelative(piece);
    return TPos();
}

int firstPieceId(const engine::Node* cell) {
    const auto* group = dynamic_cast<const CPieceContainer*>(cell);
    if (!group || group->pieceCount() == 0) return 0;
    return group->getPieceVec().front()->getPieceId();
}

std::string dateLine() {
    const std::vector<int> now = pz::ptime::getCurrentDateTime();
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", now[0], now[1], now[2], now[3], now[4], now[5]);
    return text;
}

}  // namespace

void CJigsawBoard::checkGuideOneStep() {
    if (!isGuiding()) return;
    CPieceContainer* big = largestGroup(_createdContainerVec);
    if (big && !_guideSMBP && _guideStepLeft == s_guideHomeStepAt[size_t(sizeTableIndex())]) {
        _guideContainer = big;
        _guideTargetContainer = nullptr;
        _guideTargetTpos = getPieceShouldPutVec(big->getPieceVec().front()->getPieceId());
        _guideTpos = big->getTpos();
        _gameLayer->onGuideStart(true);
        return;
    }
    const Fit fit = findFit(_createdContainerVec, big);
    if (fit.group) {
        _guideContainer = fit.group;
        _guideTargetContainer = big;
        _guideTpos = fit.tile;
        _guideTargetTpos = fit.wanted;
        _gameLayer->onGuideStart(!_guideSMBP);
        return;
    }
    _guideStepLeft = 0;
    _gameLayer->onGuideFinish(false);
}

std::vector<std::vector<engine::Vec2>> CJigsawBoard::getGuideRects2World() {
    std::vector<std::vector<engine::Vec2>> rects;
    engine::Node* layer = getGameLayer();
    if (!layer) return rects;
    const CMapAssisant& map = getMapAssisant();
    const engine::Vec2 margin(kGuideRectMargin, kGuideRectMargin);
    const auto rectOf = [&](const TPos& tile) {
        const engine::Vec2 low = map.positionAtAnchor(tile, AnchorBottomLeft) - margin;
        const engine::Vec2 high = map.positionAtAnchor(tile, AnchorTopRight) + margin;
        rects.push_back({layer->convertToWorldSpace(low), layer->convertToWorldSpace(high)});
    };
    rectOf(_guideTpos);
    rectOf(_guideTargetTpos);
    if (_guideTargetContainer)
        for (const auto& entry : _guideTargetContainer->getOccupyPieces())
            rectOf(entry.first);
    if (_guideContainer) {
        const TPos move = _guideTargetTpos - _guideTpos;
        for (const auto& entry : _guideContainer->getOccupyPieces()) {
            rectOf(entry.first);
            rectOf(entry.first + move);
        }
    }
    return rects;
}

void CJigsawBoard::onHitOneStep() {}

void CJigsawBoard::hitOneStepKernal() {
    CPieceContainer* big = largestGroup(_pieceContainerVec);
    if (!big) return;
    const Fit fit = findFit(_pieceContainerVec, big);
    if (fit.group && getMapAssisant().beValidLoc(fit.wanted)) {
        const TPos offset = relativeOf(fit.group, fit.pieceId);
        _guideContainer = fit.group;
        _guideTargetContainer = big;
        _guideTpos = fit.tile - offset;
        _guideTargetTpos = fit.wanted - offset;
        _gameLayer->onGuideStart(true);
    } else if (fit.group) {
        hintMoveHome(big);
    } else {
        hintFromTray(big);
    }
}

void CJigsawBoard::hintMoveHome(CPieceContainer* big) {
    // Where the fitting piece belongs lies off the map: first the largest group goes home, then the hint again.
    engine::Node* layer = _gameLayer->getSceneLayer();
    pz::node::setNodeUserEnable(layer, false);
    _gameLayer->setClickAllowed(false);
    engine::WeakPtr<CJigsawBoard> self(this);
    big->checkPCMoveToRightPlace([self] {
        CJigsawBoard* board = self.get();
        if (!board) return;
        pz::node::setNodeUserEnable(board->_gameLayer->getSceneLayer(), true);
        board->_gameLayer->setClickAllowed(true);
        board->hitOneStepKernal();
    });
}

void CJigsawBoard::hintFromTray(CPieceContainer* big) {
    jigsawScrollView* page = _gameLayer->getQyScrollView();
    if (!page) return;
    const CPieceContainer::TileIdMap wanted = big->getCanMergePieces();
    for (engine::Node* cell : page->getCells()) {
        const int id = firstPieceId(cell);
        for (const auto& entry : wanted) {
            if (id == 0 || id != entry.second) continue;
            const int tag = cell->getTag();
            engine::WeakPtr<CJigsawBoard> self(this);
            // The page may go (a new tray) before it calls back.
            engine::WeakPtr<engine::Node> weakPage(page);
            page->setTouchEnabled(false);
            page->scrollToPiece(tag, [self, weakPage, tag](float) {
                auto* shown = static_cast<jigsawScrollView*>(weakPage.get());
                CJigsawBoard* board = self.get();
                if (!shown || !board) return;
                shown->popACellToJigsawBoard(tag, board, [self](float, bool merged) {
                    if (CJigsawBoard* placed = self.get(); placed && !merged) placed->hitOneStepKernal();
                });
            });
            return;
        }
    }
}

void CJigsawBoard::autoplayStart() {
    engine::WeakPtr<CJigsawBoard> self(this);
    const auto start = [self] {
        if (CJigsawBoard* board = self.get()) board->autoplayBegin();
    };
    if (!_coverImg) {
        start();
        return;
    }
    _coverImg->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kCoverWait), engine::FadeOut::create(kCoverFade), engine::CallFunc::create(start)}));
}

void CJigsawBoard::autoplayBegin() {
    initPieceAppearOrder();
    // The fixed order is the one the autoplay recordings were made with; it names the 48 pieces of the first grid.
    if (CbCfg::instance()->autoPlayLog) {
        _appearOrder.clear();
        for (int id : s_autoplayPieceOrder)
            _appearOrder.push_back(getPieceShouldPutVec(id));
    } else {
        appendAutoplayLog();
    }
    checkAppearPieces();
    checkAutoPlayOneStep();
}

void CJigsawBoard::appendAutoplayLog() const {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kAutoplayLogName;
    std::ofstream log(path, std::ios::app);
    if (!log) return;
    pz::Json::array ids;
    for (const TPos& tile : _appearOrder)
        ids.push_back(getPieceIdFromVec(tile));
    log << kAutoplayLogRule << '\n' << dateLine() << '\n' << pz::Json(ids).dump() << '\n';
}

void CJigsawBoard::checkAutoPlayOneStep() {
    if (_mode != JigsawModeAutoPlay) return;
    CPieceContainer* big = largestGroup(_pieceContainerVec);
    const Fit fit = findFit(_pieceContainerVec, big);
    if (!fit.group) return;
    engine::WeakPtr<CJigsawBoard> self(this);
    const auto next = [self] {
        if (CJigsawBoard* board = self.get()) board->checkAutoPlayOneStep();
    };
    if (getMapAssisant().beValidLoc(fit.wanted))
        movePCToArmTpos(fit.group, fit.wanted - relativeOf(fit.group, fit.pieceId), next);
    else
        big->checkPCMoveToRightPlace(next);
}
