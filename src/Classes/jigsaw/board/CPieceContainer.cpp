/// A group of joined jigsaw pieces: construction, the tiles it covers and expects, stacking, the lock rule and the
/// merge that takes another group's pieces over.
#include "jigsaw/board/CPieceContainer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "util/PzNode.h"

namespace {

// Local z-orders of the group's layers.
constexpr int kClipZ = -5;
constexpr int kEndSceneZ = 5;
constexpr int kLightZ = 5;
constexpr int kLineZ = 6;
constexpr int kSLight1Z = 3;
// Both shadows lie under the clipped animations at -5 and the pieces at 0, so a group's shadows
// never darken its own picture.
constexpr int kShadowUpZ = -9;
constexpr int kShadowDownZ = -8;
constexpr float kStencilAlphaThreshold = 0.05f;
constexpr uint8_t kMergedSLight1Opacity = 127;
constexpr float kMergedBurn = 0.5f;
constexpr float kPieceRectExtraWidth = 5;

engine::RefPtr<engine::Node> newLayer() {
    return engine::Node::create();
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// A group starts with one piece, whose tile is the group's tile. The layers come first because
// setPieceStatus switches the shadow layers, and the piece must be in _pieceVec before
// updateOccupy and updateCanMerge walk that list. The skeleton and end scene layers get their
// parents in buildClips.
CPieceContainer::CPieceContainer(int pieceId, const TPos& tpos, CJigsawBoard* board)
    : _jigsawBoard(board), _tpos(tpos) {
    init();
    _skelLayer = newLayer();
    _endSceneLayer = newLayer();
    _lightLayer = newLayer();
    addChild(_lightLayer.get(), kLightZ);
    _lineLayer = newLayer();
    addChild(_lineLayer.get(), kLineZ);
    _sLight1Layer = newLayer();
    // Lets the layer's opacity reach the sprites in it; addPieceOverlays relies on this to dim the
    // inner lights.
    _sLight1Layer->setCascadeOpacityEnabled(true);
    addChild(_sLight1Layer.get(), kSLight1Z);
    _shadowUpLayer = newLayer();
    addChild(_shadowUpLayer.get(), kShadowUpZ);
    _shadowDownLayer = newLayer();
    addChild(_shadowDownLayer.get(), kShadowDownZ);

    auto piece = engine::makeRef<CPiece>(pieceId, board, this);
    _pieceVec.push_back(piece.get());
    addChild(piece.get(), 0);
    _lightLayer->addChild(piece->getPieceLight());
    _lineLayer->addChild(piece->getPieceLine());

    // The group node sits at the centre of its first piece's tile, so that piece stays at the
    // group's origin.
    setPosition(board->position(tpos, AnchorCentre));
    setPieceStatus(PCStatusRest);
    updateOccupy();
    updateCanMerge();

    _sLight1Layer->addChild(piece->getPieceSLight1());
    _shadowUpLayer->addChild(piece->getPieceShadowUp());
    _shadowDownLayer->addChild(piece->getPieceShadowDown());

    const TPos home = board->getPieceShouldPutVec(pieceId);
    const engine::Size tile = board->getTileSize();
    const engine::Size grid = board->getBoardSize();
    // The bottom left corner of the whole picture, seen from the centre of the first piece. Tile
    // rows count from the top, hence the flip. With tiles of 100 x 100, a 4 x 3 grid and home (1,
    // 0), it is (-150, -250). It depends on the first piece's home and not on where the group lies
    // on the board.
    _gameLayerOriPos = engine::Vec2(-home.x * tile.width - tile.width / 2,
                                    -(grid.height - 1 - home.y) * tile.height - tile.height / 2);
    buildClips(piece.get());
    // Type 2 sets up its animations as soon as the group exists, whereas type 1 does so after each
    // merge.
    if (board->getSkelGameType() == 2) {
        dealChangeSkelCfg();
        checkAddSkelAnis();
    }
    _locked = false;
}

CPieceContainer::~CPieceContainer() = default;

// The covers are brought up to date just before the group draws, so they match this frame's
// positions and opacities. A hidden group skips the work.
void CPieceContainer::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) {
    if (isVisible()) {
        const auto still = [](const engine::Node* layer) {
            return layer->getPosition() == engine::Vec2() && layer->getScaleX() == 1 && layer->getScaleY() == 1 &&
                   layer->getRotationSkewX() == 0 && layer->getRotationSkewY() == 0 && layer->getSkewX() == 0 &&
                   layer->getSkewY() == 0;
        };
        // One shifted or turned shadow layer is enough to make both shadows of every piece draw
        // whole.
        const bool layersStill = still(_shadowUpLayer.get()) && still(_shadowDownLayer.get());
        for (CPiece* piece : _pieceVec)
            piece->updateShadowCovers(layersStill);
    }
    engine::Node::visit(renderer, parentTransform, parentFlags);
}

void CPieceContainer::buildClips(CPiece* first) {
    const engine::Size tile = _jigsawBoard->getTileSize();
    const engine::Size grid = _jigsawBoard->getBoardSize();
    // The full picture in group coordinates, placed so that its part under the first piece is that
    // piece's own part.
    const engine::Rect picture(_gameLayerOriPos, engine::Size(tile.width * grid.width, tile.height * grid.height));
    if (_jigsawBoard->getSkelGameType() != 0) {
        // Animations show only over the group's own pieces.
        _stencilNode = newLayer();
        _stencilNode->setPosition(_gameLayerOriPos);
        engine::ClippingNode* clip = engine::ClippingNode::create(_stencilNode.get());
        clip->setAlphaThreshold(kStencilAlphaThreshold);
        _clipNode = clip;
        // The stencil node starts at the picture's corner, so the stencil needs its home position
        // within the picture, free of the map's offset on the board.
        first->getPieceStencil()->setPosition(
            _jigsawBoard->position(_jigsawBoard->getPieceShouldPutVec(first->getPieceId()), AnchorCentre) -
            _jigsawBoard->getMapOffset());
        _stencilNode->addChild(first->getPieceStencil());
    } else {
        _clipNode = engine::ClippingRectangleNode::create(picture);
    }
    _clipNode->addChild(_skelLayer.get());
    addChild(_clipNode.get(), kClipZ);
    _endSceneClip = engine::ClippingRectangleNode::create(picture);
    _endSceneClip->addChild(_endSceneLayer.get());
    addChild(_endSceneClip.get(), kEndSceneZ);
}

// Updates the bookkeeping only; the node itself does not move here. The order matters, because
// updateCanMerge skips tiles listed in _occupy.
void CPieceContainer::setNewTpos(const TPos& tpos) {
    _tpos = tpos;
    updateOccupy();
    updateCanMerge();
}

void CPieceContainer::updateOccupy() {
    _occupy.clear();
    for (CPiece* piece : _pieceVec)
        _occupy[getTposOfPieceOccupy2Board(piece)] = piece->getPieceId();
}

// Lists each free tile beside the group with the piece id that would fit there. If two pieces
// border the same tile, the later one writes the entry. Top and bottom edges are not filtered, but
// an id that no piece has finds no match in another group.
void CPieceContainer::updateCanMerge() {
    _canMerge.clear();
    const int cols = static_cast<int>(_jigsawBoard->getBoardSize().width);
    const CMapAssisant& map = _jigsawBoard->getMapAssisant();
    for (CPiece* piece : _pieceVec) {
        const TPos tile = getTposOfPieceOccupy2Board(piece);
        const int homeX = static_cast<int>(_jigsawBoard->getPieceShouldPutVec(piece->getPieceId()).x);
        for (eDir dir : _jigsawBoard->getMapDirs()) {
            if (dir > DirLeft) continue;  // pieces join along their four sides only
            const TPos next = map.tposAtTpos(tile, dir);
            if (_occupy.count(next)) continue;
            // No neighbour is expected across the picture's side edges.
            if ((dir == DirLeft && homeX == 0) || (dir == DirRight && homeX == cols - 1)) continue;
            _canMerge[next] = _jigsawBoard->getArmPieceIdByDir(piece->getPieceId(), dir);
        }
    }
}

bool CPieceContainer::hasTposAndPidInOccupy(const TPos& tpos, int pieceId) const {
    const auto it = _occupy.find(tpos);
    return it != _occupy.end() && it->second == pieceId;
}

// Tile and id must both match, so two groups join only if they touch on the board just as they do
// in the picture.
bool CPieceContainer::canMergeWithContainer(const CPieceContainer* other) const {
    if (!other || other == this) return false;
    return std::any_of(_canMerge.begin(), _canMerge.end(),
                       [other](const auto& entry) { return other->hasTposAndPidInOccupy(entry.first, entry.second); });
}

// The ids returned belong to the other group's pieces. For this group's side of the seam, call it
// on the other group with this one as argument.
std::vector<int> CPieceContainer::getCanMergePidsWithContainer(const CPieceContainer* other) const {
    std::vector<int> ids;
    if (!other || other == this) return ids;
    for (const auto& [tpos, id] : _canMerge)
        if (other->hasTposAndPidInOccupy(tpos, id)) ids.push_back(id);
    return ids;
}

// The first piece is the reference for all places in the group, so the front of _pieceVec must not
// change while the group lives. If it is at home (1, 2), a piece with home (2, 2) gets (1, 0).
CPieceContainer::TPos CPieceContainer::getPieceTposRelative(const CPiece* piece) const {
    if (!piece || _pieceVec.empty()) return TPos(0, 0);
    return _jigsawBoard->getPieceShouldPutVec(piece->getPieceId()) -
           _jigsawBoard->getPieceShouldPutVec(_pieceVec.front()->getPieceId());
}

// With the group on tile (5, 3), a piece at relative place (1, 0) covers tile (6, 3).
CPieceContainer::TPos CPieceContainer::getTposOfPieceOccupy2Board(const CPiece* piece) const {
    return _tpos + getPieceTposRelative(piece);
}

// Covers the first piece only, however large the group is. A touch rectangle at (50, 45) of 120 x
// 100 with scale 0.75 gives (37.5, 33.75) and 95 x 75; the extra 5 widens it on the right only.
engine::Rect CPieceContainer::getPieceRect() const {
    if (_pieceVec.empty()) return engine::Rect();
    const CPiece* reference = _pieceVec.front();
    const float scale = reference->getPieceScale();
    const engine::Rect& rect = reference->getTouchRect();
    return engine::Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale + kPieceRectExtraWidth,
                        rect.size.height * scale);
}

// A locked group reports no touch at all, so it can't be picked up again.
bool CPieceContainer::touchedInPieces(engine::Touch* touch) const {
    if (_locked) return false;
    return std::any_of(_pieceVec.begin(), _pieceVec.end(), [touch](CPiece* p) { return p->touchedIn(touch); });
}

bool CPieceContainer::touchedInPiecesPixels(engine::Touch* touch) const {
    if (_locked) return false;
    return std::any_of(_pieceVec.begin(), _pieceVec.end(), [touch](CPiece* p) { return p->touchedInPixels(touch); });
}

// Setting the rest status changes the z-order only when the group still has the dragged one; other
// stacking is kept. The raised shadow shows during a drag and the lower one otherwise, never both
// after this call.
void CPieceContainer::setPieceStatus(ePCStatus status) {
    _status = status;
    if (status == PCStatusDragged) setZorder(kDraggedZorder);
    // A group put down after a drag stays above everything at rest until its tile is re-stacked.
    if (_status == PCStatusRest && _zorder == kDraggedZorder) setZorder(kSelectedZorder);
    _shadowUpLayer->setVisible(_status == PCStatusDragged);
    _shadowDownLayer->setVisible(_status != PCStatusDragged);
}

// Sets the stacking order for good and drops any temporary lift, whereas setSelectZorder changes
// the drawn order and leaves _zorder as it was.
void CPieceContainer::setZorder(int z) {
    _zorder = z;
    _selectZorder = z;
    setLocalZOrder(z);
}

void CPieceContainer::setSelectZorder(int z) {
    _selectZorder = z;
    setLocalZOrder(z);
}

// Switches whole layers, so an outline that hidePiece hid stays hidden when its layer is shown
// again.
void CPieceContainer::setShadowVisible(bool visible) {
    for (engine::Node* layer :
         {_lightLayer.get(), _lineLayer.get(), _sLight1Layer.get(), _shadowUpLayer.get(), _shadowDownLayer.get()})
        layer->setVisible(visible);
}

void CPieceContainer::updatePiecesLinearBurn(float strength) {
    for (CPiece* piece : _pieceVec)
        piece->updatePieceLinearBurn(strength);
}

float CPieceContainer::addSelf(bool) {
    if (engine::Node* layer = _jigsawBoard->getGameLayer()) layer->addChild(this, getLocalZOrder());
    return 0;
}

// A group locks once it has enough pieces and one of them is a picture corner on its home tile.
// For a grid of 4 x 3 the corner ids are 1, 4, 9 and 12. A group without a corner does not lock
// here, even if it lies in the right place.
void CPieceContainer::checkPCLock() {
    if (_locked || _pieceVec.size() < static_cast<size_t>(kLockPieceCount)) return;
    const engine::Size grid = _jigsawBoard->getBoardSize();
    const int corners[] = {1, static_cast<int>(grid.width), static_cast<int>(grid.width * (grid.height - 1) + 1),
                           static_cast<int>(grid.width * grid.height)};
    for (CPiece* piece : _pieceVec) {
        const int id = piece->getPieceId();
        if (std::find(std::begin(corners), std::end(corners), id) == std::end(corners)) continue;
        if (getTposOfPieceOccupy2Board(piece) != _jigsawBoard->getPieceShouldPutVec(id)) continue;
        // The pieces keep their relative places, so one corner at home means the whole group is.
        setLocked(true);
        setZorder(kLockedZorder);
        for (CPiece* p : _pieceVec)
            p->playPieceHilight(false);
        return;
    }
}

// Tile rows grow downwards and node coordinates upwards, hence the minus: with tiles of 100 x 100
// a relative place of (1, -1) becomes (100, 100). The overlays get the same position, which
// updateShadowCovers expects. The stencil is left out because it is placed in picture coordinates.
void CPieceContainer::placePiece(CPiece* piece) {
    const engine::Size tile = _jigsawBoard->getTileSize();
    const TPos d = getPieceTposRelative(piece);
    const engine::Vec2 at(tile.width * d.x, -tile.height * d.y);
    piece->setPosition(at);
    for (engine::Node* overlay :
         {static_cast<engine::Node*>(piece->getPieceLight()), static_cast<engine::Node*>(piece->getPieceLine()),
          static_cast<engine::Node*>(piece->getPieceSLight1()), static_cast<engine::Node*>(piece->getPieceShadowUp()),
          static_cast<engine::Node*>(piece->getPieceShadowDown())})
        overlay->setPosition(at);
}

void CPieceContainer::addPieceOverlays(CPiece* piece) {
    pz::node::changeParentNode(piece->getPieceLight(), _lightLayer.get());
    pz::node::changeParentNode(piece->getPieceLine(), _lineLayer.get());
    pz::node::changeParentNode(piece->getPieceSLight1(), _sLight1Layer.get());
    pz::node::changeParentNode(piece->getPieceShadowUp(), _shadowUpLayer.get());
    pz::node::changeParentNode(piece->getPieceShadowDown(), _shadowDownLayer.get());
    // The inner lights are dimmed for the layer as a whole, so the pieces that were here before
    // the merge are dimmed too.
    _sLight1Layer->setOpacity(kMergedSLight1Opacity);
}

void CPieceContainer::mergeWithContainer(CPieceContainer* other) {
    // Merging a group with itself must stop here: the loop below appends to _pieceVec while
    // walking the other group's list.
    if (!other || other == this) return;
    // Keeps the other group alive until the end, even if its last outside reference goes while its
    // pieces move.
    const engine::RefPtr<CPieceContainer> hold(other);
    // The seams, from both maps as they were before the merge.
    const std::vector<int> seamOfOther = getCanMergePidsWithContainer(other);
    const std::vector<int> seamOfThis = other->getCanMergePidsWithContainer(this);
    updatePiecesLinearBurn(kMergedBurn);
    other->updatePiecesLinearBurn(kMergedBurn);

    const int skelType = _jigsawBoard->getSkelGameType();
    // The animations are drawn below the pieces, so once either group has one, all piece images
    // must be hidden for it to show. Those of the other group are hidden in the loop, this group's
    // own after it.
    const bool anyAnimation = !_skelVec.empty() || !other->_skelVec.empty();
    for (CPiece* piece : other->_pieceVec) {
        pz::node::changeParentNode(piece, this);
        // New pieces go to the back, so the first piece and with it the group's origin, tile and
        // picture corner stay valid. The piece must have its new parent before placePiece sets its
        // position in this group.
        _pieceVec.push_back(piece);
        addPieceOverlays(piece);
        placePiece(piece);
        if (skelType != 0) {
            if (_stencilNode) pz::node::changeParentNode(piece->getPieceStencil(), _stencilNode.get());
            if (anyAnimation) piece->hidePiece();
        }
    }
    if (skelType != 0 && anyAnimation)
        for (CPiece* piece : _pieceVec)
            piece->hidePiece();
    if (skelType != 2) moveSkelNodesFrom(other);

    // Only pieces along the seam light up, and the group with the higher _movedId gets the strong
    // light. With 3 here and 7 there, the other group's pieces are strong and these are weak; on a
    // tie this group is strong.
    for (CPiece* piece : _pieceVec) {
        const int id = piece->getPieceId();
        if (contains(seamOfOther, id))
            piece->playPieceHilight(_movedId < other->_movedId);
        else if (contains(seamOfThis, id))
            piece->playPieceHilight(_movedId >= other->_movedId);
    }
    // Both maps are rebuilt only after all pieces are in, and the animation setup that follows
    // sees the merged group.
    updateOccupy();
    updateCanMerge();
    if (skelType == 1) {
        dealChangeSkelCfg();
        checkAddSkelAnis();
    }
}

// Each node gets a position worked out afresh from this group's picture corner, because the two
// groups have different first pieces and so different corners. The node's tag is the key to its
// place: a skeleton id for the first three kinds and a piece id for the backgrounds.
void CPieceContainer::moveSkelNodesFrom(CPieceContainer* other) {
    const engine::Vec2 mapOffset = _jigsawBoard->getMapOffset();
    auto move = [this](engine::Node* node, const engine::Vec2& at) {
        pz::node::changeParentNode(node, _skelLayer.get());
        node->setPosition(at);
    };
    for (engine::SkeletonAnimation* skel : other->_skelVec) {
        const sceneSkelCfg cfg = _jigsawBoard->getSkelCfgBySid(skel->getTag());
        move(skel, _gameLayerOriPos + g_skelSrcPos + cfg.pos / g_skelOffsetScale);
        _skelVec.push_back(skel);
    }
    for (engine::Sprite* sprite : other->_skelActionBgVec) {
        move(sprite, _gameLayerOriPos + _jigsawBoard->getSkelCfgBySid(sprite->getTag()).actionBgPos - mapOffset);
        _skelActionBgVec.push_back(sprite);
    }
    for (engine::Sprite* sprite : other->_skelActionForeVec) {
        move(sprite, _gameLayerOriPos + _jigsawBoard->getSkelCfgBySid(sprite->getTag()).actionForePos - mapOffset);
        _skelActionForeVec.push_back(sprite);
    }
    for (engine::Sprite* sprite : other->_skelBgVec) {
        const TPos home = _jigsawBoard->getPieceShouldPutVec(sprite->getTag());
        move(sprite, _gameLayerOriPos + _jigsawBoard->position(home, AnchorCentre) - mapOffset);
        _skelBgVec.push_back(sprite);
    }
}

// The group's tile is that of its first piece, so sending it to that piece's home brings all the
// others home as well. An empty group returns without calling done.
void CPieceContainer::checkPCMoveToRightPlace(const std::function<void()>& done) {
    if (_pieceVec.empty()) return;
    _jigsawBoard->movePCToArmTpos(this, _jigsawBoard->getPieceShouldPutVec(_pieceVec.front()->getPieceId()), done);
}
