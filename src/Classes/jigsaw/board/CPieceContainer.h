/// A group of jigsaw pieces that are joined and move together. The group stands on the tile of its reference
/// piece, knows the tile each of its pieces covers and, for every free tile beside it, which piece would fit
/// there. It carries the display state of a drag, the lock of a finished part at home, and the layer nodes of the
/// pieces' overlays and of the level's scene animations.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class ClippingRectangleNode;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class CJigsawBoard;
class CPiece;

/// Resting or dragged.
enum ePCStatus : int { PCStatusRest = 1, PCStatusDragged = 2 };

/// Orders tiles by x, then y.
struct TposXYLess {
    bool operator()(const engine::Vec2& a, const engine::Vec2& b) const {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

class CPieceContainer : public engine::Node {
public:
    using TPos = engine::Vec2;
    using TileIdMap = std::map<TPos, int, TposXYLess>;

    static constexpr int kDraggedZorder = 100000;
    static constexpr int kSelectedZorder = 99999;
    static constexpr int kLockedZorder = 1;
    static constexpr int kLockPieceCount = 12;

    /// A group of one new piece at the tile.
    CPieceContainer(int pieceId, const TPos& tpos, CJigsawBoard* board);
    ~CPieceContainer() override;

    /// Lets the pieces choose their shadows' covers (`CPiece::updateShadowCovers`), then draws the group.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    virtual int getMovedId() const { return _movedId; }
    virtual void setMovedId(int id) { _movedId = id; }
    virtual bool getLocked() const { return _locked; }
    virtual void setLocked(bool locked) { _locked = locked; }
    virtual TPos getTpos() const { return _tpos; }
    /// Only stores the tile; `setNewTpos` moves the maps along.
    virtual void setTpos(const TPos& tpos) { _tpos = tpos; }
    virtual std::vector<CPiece*> getPieceVec() const { return _pieceVec; }
    virtual std::vector<engine::SkeletonAnimation*> getSkelVec() const { return _skelVec; }
    virtual std::vector<engine::Sprite*> getSkelActionBgVec() const { return _skelActionBgVec; }
    virtual std::vector<engine::Sprite*> getSkelActionForeVec() const { return _skelActionForeVec; }
    virtual std::vector<engine::Sprite*> getSkelBgVec() const { return _skelBgVec; }
    virtual engine::Vec2 getGameLayerOriPos() const { return _gameLayerOriPos; }
    virtual void setGameLayerOriPos(const engine::Vec2& pos) { _gameLayerOriPos = pos; }

    CJigsawBoard* getJigsawBoard() const { return _jigsawBoard; }
    ePCStatus getStatus() const { return _status; }
    size_t pieceCount() const { return _pieceVec.size(); }

    void setNewTpos(const TPos& tpos);
    void updateOccupy();
    void updateCanMerge();
    bool hasTposAndPidInOccupy(const TPos& tpos, int pieceId) const;
    bool canMergeWithContainer(const CPieceContainer* other) const;
    std::vector<int> getCanMergePidsWithContainer(const CPieceContainer* other) const;
    TileIdMap getOccupyPieces() const { return _occupy; }
    TileIdMap getCanMergePieces() const { return _canMerge; }
    TPos getPieceTposRelative(const CPiece* piece) const;
    TPos getTposOfPieceOccupy2Board(const CPiece* piece) const;
    engine::Rect getPieceRect() const;
    bool touchedInPieces(engine::Touch* touch) const;
    bool touchedInPiecesPixels(engine::Touch* touch) const;

    void setPieceStatus(ePCStatus status);
    void setZorder(int z);
    void setSelectZorder(int z);
    int getZorder() const { return _zorder; }
    int getSelectZorder() const { return _selectZorder; }
    void setShadowVisible(bool visible);
    void updatePiecesLinearBurn(float strength);
    /// Adds the group to the board's game layer; the flag is not used.
    float addSelf(bool flag);
    void checkPCLock();
    /// Takes over every piece of `other`; the board removes `other` afterwards.
    void mergeWithContainer(CPieceContainer* other);
    /// Moves the group, animated, so that its reference piece lands on its home tile, then calls `done`.
    void checkPCMoveToRightPlace(const std::function<void()>& done);

    // Scene animations of the group, defined with the level's scene animations.
    bool checkAddSkelAnis();
    void dealChangeSkelCfg();
    void playGameEndScene();
    // Completion flash, defined with the flash.
    void playOverFlashAni(const std::vector<int>& ids);

    engine::Node* getSkelLayer() const { return _skelLayer.get(); }
    engine::Node* getEndSceneLayer() const { return _endSceneLayer.get(); }
    engine::Node* getStencilNode() const { return _stencilNode.get(); }
    engine::Node* getClipNode() const { return _clipNode.get(); }
    engine::Node* getLightLayer() const { return _lightLayer.get(); }
    engine::Node* getLineLayer() const { return _lineLayer.get(); }
    engine::Node* getSLight1Layer() const { return _sLight1Layer.get(); }
    engine::Node* getShadowUpLayer() const { return _shadowUpLayer.get(); }
    engine::Node* getShadowDownLayer() const { return _shadowDownLayer.get(); }

private:
    void addPieceOverlays(CPiece* piece);
    void placePiece(CPiece* piece);
    void buildClips(CPiece* first);
    void moveSkelNodesFrom(CPieceContainer* other);

    CJigsawBoard* _jigsawBoard = nullptr;
    int _zorder = 0;
    int _selectZorder = 0;
    ePCStatus _status = PCStatusRest;
    TileIdMap _occupy;
    TileIdMap _canMerge;
    engine::RefPtr<engine::Node> _skelLayer;
    engine::RefPtr<engine::Node> _endSceneLayer;
    engine::RefPtr<engine::Node> _clipNode;
    engine::RefPtr<engine::ClippingRectangleNode> _endSceneClip;
    engine::RefPtr<engine::Node> _stencilNode;
    engine::RefPtr<engine::Node> _lightLayer;
    engine::RefPtr<engine::Node> _lineLayer;
    engine::RefPtr<engine::Node> _sLight1Layer;
    engine::RefPtr<engine::Node> _shadowUpLayer;
    engine::RefPtr<engine::Node> _shadowDownLayer;
    int _movedId = 0;
    bool _locked = false;
    TPos _tpos;
    std::vector<CPiece*> _pieceVec;  ///< children of the group; element 0 is the reference piece
    // Animation lists; the nodes are owned by the layers they are added to.
    std::vector<engine::SkeletonAnimation*> _skelVec;
    std::vector<engine::Sprite*> _skelActionBgVec;
    std::vector<engine::Sprite*> _skelActionForeVec;
    std::vector<engine::Sprite*> _skelBgVec;
    engine::Vec2 _gameLayerOriPos;
};
