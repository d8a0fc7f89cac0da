/// One piece of a jigsaw picture as a scene node: the cut piece image and its overlay sprites (light, outline,
/// inner light, two drop shadows, clip stencil), two touch tests and the piece's highlights. A piece never moves
/// on its own; it always belongs to a group, which lays its overlays out in the group's layer nodes.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class CJigsawBoard;
class CPieceContainer;

class CPiece : public engine::Node {
public:
    /// Only a group creates pieces. Ids run from 1 (bottom left) to cols x rows.
    CPiece(int id, CJigsawBoard* board, CPieceContainer* container);
    ~CPiece() override;

    virtual int getPieceId() const { return _pieceId; }
    virtual engine::Sprite* getPieceLight() const { return _pieceLight.get(); }
    virtual engine::Sprite* getPieceLine() const { return _pieceLine.get(); }
    virtual engine::Sprite* getPieceSLight1() const { return _pieceSLight1.get(); }
    virtual engine::Sprite* getPieceShadowUp() const { return _pieceShadowUp.get(); }
    virtual engine::Sprite* getPieceShadowDown() const { return _pieceShadowDown.get(); }
    virtual engine::Sprite* getPieceStencil() const { return _pieceStencil.get(); }

    engine::Sprite* getPieceSprite() const { return _pieceSprite.get(); }
    engine::Sprite* getOverHilight() const { return _overHilight.get(); }
    const engine::Rect& getTouchRect() const { return _touchRect; }
    float getPieceScale() const { return _pieceScale; }
    CJigsawBoard* getJigsawBoard() const { return _jigsawBoard; }
    /// The group that created the piece; not updated when a merge moves the piece.
    CPieceContainer* getOwnerContainer() const { return _ownerContainer; }

    /// Inside the piece sprite's content rectangle.
    bool touchedIn(engine::Touch* touch) const;
    /// Inside the opaque (trimmed) part of the piece image.
    bool touchedInPixels(engine::Touch* touch) const;
    void updatePieceLinearBurn(float strength);
    /// Hides the piece node, its outline and its inner light.
    void hidePiece();
    void playPieceHilight(bool strong);
    void playOverHilight(float delay);
    void playFlashHilight(float delay);
    /// Lets each shadow leave out what lies under the piece's opaque inside while the piece is drawn whole over it,
    /// and draw its whole shape otherwise. The group calls it before each drawing, with whether its shadow layers
    /// stand where its pieces do.
    void updateShadowCovers(bool layersStill);

    // Opacities of the piece light.
    static constexpr int kHilightStrongOpacity = 178;
    static constexpr int kHilightWeakOpacity = 102;
    static constexpr int kHilightOtherModeOpacity = 128;

private:
    engine::Rect _touchRect;
    float _pieceScale = 1;
    CJigsawBoard* _jigsawBoard = nullptr;
    CPieceContainer* _ownerContainer = nullptr;
    engine::RefPtr<engine::Sprite> _pieceSprite;
    engine::RefPtr<engine::Sprite> _overHilight;
    int _pieceId = 0;
    engine::RefPtr<engine::Sprite> _pieceLight;
    engine::RefPtr<engine::Sprite> _pieceLine;
    engine::RefPtr<engine::Sprite> _pieceSLight1;
    engine::RefPtr<engine::Sprite> _pieceShadowUp;
    engine::RefPtr<engine::Sprite> _pieceShadowDown;
    engine::RefPtr<engine::Sprite> _pieceStencil;
    // The shadows' covers: of their whole shapes, and open, without what lies under the piece's opaque inside.
    struct Shadow {
        bool up = false;
        engine::Sprite* sprite = nullptr;
        std::vector<engine::Rect> whole, open;
        bool opened = false;
    };
    Shadow _shadows[2] = {{true}, {false}};
    engine::Vec2 _pieceSpriteRest;
    bool _pieceCut = false;  // the piece sprite shows the cut piece, whose alpha is its mask's
};
