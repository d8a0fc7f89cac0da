/// A jigsaw piece: its sprites, touch tests and highlights.
#include "jigsaw/board/CPiece.h"

#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/PieceCover.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {

constexpr float kHilightFade = 0.8f;
constexpr float kOverFadeIn = 0.07f;
constexpr float kOverFadeOut = 0.367f;
constexpr float kFlashLightIn = 0.3f;
constexpr float kFlashLightOut = 0.7f;
constexpr const char* kFlashKey = "flashHilight";

/// The sprite of a frame or picture; a broken package gives an empty sprite, so the piece still has its parts.
engine::RefPtr<engine::Sprite> spriteOrEmpty(const std::string& name) {
    engine::Sprite* sprite = pz::sprite::getSpriteU(name);
    if (!sprite) {
        engine::log("jigsaw piece: no picture %s", name.c_str());
        sprite = engine::Sprite::create();
    }
    return sprite;
}

/// Drawn at that scale, neither turned nor skewed.
bool unturned(const engine::Node* node, float scale) {
    // The comparison is exact on purpose: a scale that is off by any amount counts as turned, and
    // the shadow then falls back to its whole shape.
    return node->getScaleX() == scale && node->getScaleY() == scale && node->getRotationSkewX() == 0 &&
           node->getRotationSkewY() == 0 && node->getSkewX() == 0 && node->getSkewY() == 0;
}

}  // namespace

// Only the piece sprite becomes a child of this node. The other sprites are made here, but the
// group adds them to its own layers, so hiding or moving the piece node does not carry them along.
CPiece::CPiece(int id, CJigsawBoard* board, CPieceContainer* container)
    : _jigsawBoard(board), _ownerContainer(container), _pieceId(id) {
    init();
    const std::string pieceName = board->getPieceName(id);
    _pieceSprite = spriteOrEmpty(pieceName);

    // Where the opaque part of the trimmed image sits inside the untrimmed content.
    const engine::Size content = _pieceSprite->getContentSize();
    // The frame's offset runs from the centre of the content to the centre of the trimmed image,
    // so the corner is offset plus half the content minus half the trimmed size. With content 200
    // x 200, trimmed 120 x 100 and offset (10, -5), the rectangle starts at (50, 45). Without a
    // frame the whole content counts as opaque.
    if (engine::SpriteFrame* frame = _pieceSprite->getSpriteFrame()) {
        const engine::Size trimmed = frame->getRectInPixels().size;
        const engine::Vec2 offset = frame->getOffset();
        _touchRect = engine::Rect(offset.x + content.width / 2 - trimmed.width / 2,
                                  offset.y + content.height / 2 - trimmed.height / 2, trimmed.width, trimmed.height);
    } else {
        _touchRect = engine::Rect(engine::Vec2(0, 0), content);
    }

    // On a big grid the picture is scaled to the configured width: a frame width of 150 and a
    // picture 200 wide give 0.75. _touchRect stays in unscaled sprite units, so users outside the
    // sprite's own space must apply _pieceScale. An empty sprite has no width, and the test avoids
    // dividing by zero.
    const sJigsawPieceCfg& grid = jigsawGridOf(board->getLevelCfg().sizeType);
    if (grid.bigGrid) {
        if (content.width > 0) {
            const float scale = grid.pieceFrameSize.width / content.width;
            if (scale != 1) _pieceSprite->setScale(scale);
            _pieceScale = scale;
        } else {
            engine::log("jigsaw piece %d: picture %s has no width", id, pieceName.c_str());
        }
    }
    // With premultiplied blending the colour must shrink along with the opacity, or a fading piece
    // would glow instead of vanishing. The two settings belong together.
    _pieceSprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    _pieceSprite->setOpacityModifyRGB(true);

    _pieceLight = spriteOrEmpty(board->getPieceLightName(id));
    _pieceLight->setBlendFunc(engine::BlendFunc::ADDITIVE);
    _pieceLine = spriteOrEmpty(board->getPieceLineName(id));
    addChild(_pieceSprite.get(), 0);
    _pieceLight->setVisible(false);

    _pieceSLight1 = spriteOrEmpty(board->getPieceSLight1Name(id));
    _pieceShadowUp = spriteOrEmpty(board->getPieceShadowUpName(id));
    _pieceShadowDown = spriteOrEmpty(board->getPieceShadowDownName(id));
    _pieceStencil = spriteOrEmpty(pieceName);

    // Each part is drawn over its visible shape only. The cut piece has its mask's shape, and the flash its own.
    const std::string shape = board->getPieceFlashName(id);
    _pieceCut = coverPieceSprite(_pieceSprite.get(), shape, grid);
    coverPieceSprite(_pieceStencil.get(), shape, grid);
    coverPieceSprite(_pieceLight.get(), board->getPieceLightName(id), grid);
    coverPieceSprite(_pieceLine.get(), board->getPieceLineName(id), grid);
    coverPieceSprite(_pieceSLight1.get(), board->getPieceSLight1Name(id), grid);
    // The whole cover is recorded only when covering worked. A shadow whose open list stays empty
    // is never opened by updateShadowCovers.
    for (Shadow& shadow : _shadows) {
        shadow.sprite = shadow.up ? _pieceShadowUp.get() : _pieceShadowDown.get();
        const std::string name = shadow.up ? board->getPieceShadowUpName(id) : board->getPieceShadowDownName(id);
        if (coverPieceSprite(shadow.sprite, name, grid, &shadow.open)) shadow.whole = shadow.sprite->getCover();
    }
    // The rest position and _pieceScale are what updateShadowCovers compares with later. Code that
    // shifts or rescales the sprite for good must update them, or the shadows stay whole.
    _pieceSpriteRest = _pieceSprite->getPosition();
    // Must come after _pieceSLight1 is created, since the burn also sets that sprite's opacity.
    updatePieceLinearBurn(1.0f);
}

// The piece hides what of a shadow lies under its opaque inside only while it is drawn whole over it: shown, at
// full opacity, with its own blending, where the shadow is and at the size the covers were made for. A piece whose
// picture is not the cut piece of its mask's shape (a broken package) never hides its shadows.
void CPiece::updateShadowCovers(bool layersStill) {
    const bool solid = _pieceCut && layersStill && isVisible() && _pieceSprite->isVisible() &&
                       _pieceSprite->getDisplayedOpacity() == 255 &&
                       _pieceSprite->getBlendFunc() == engine::BlendFunc::ALPHA_PREMULTIPLIED &&
                       _pieceSprite->getPosition() == _pieceSpriteRest && unturned(_pieceSprite.get(), _pieceScale) &&
                       unturned(this, 1);
    // The shadow hangs in a layer of the group and the piece in the group itself. Their positions
    // can be compared directly only because layersStill says that the layers add no transform.
    for (Shadow& shadow : _shadows) {
        const bool open = solid && !shadow.open.empty() && shadow.sprite->getPosition() == getPosition() &&
                          unturned(shadow.sprite, 1);
        // This runs before each drawing, so the cover is replaced only when the state changes.
        if (open == shadow.opened) continue;
        shadow.opened = open;
        shadow.sprite->setCover(open ? shadow.open : shadow.whole);
    }
}

CPiece::~CPiece() = default;

bool CPiece::touchedIn(engine::Touch* touch) const {
    return touch && pz::node::isTouchedInNode(_pieceSprite.get(), touch);
}

// The touch is converted into the sprite's own space, which undoes the sprite's scale, so the
// unscaled _touchRect fits as it is.
bool CPiece::touchedInPixels(engine::Touch* touch) const {
    return touch && _touchRect.containsPoint(_pieceSprite->convertTouchToNodeSpace(touch));
}

// Strength runs from 0 to 1 and drives both the burn and the inner light: 1 gives opacity 255, and
// 0.5 gives 127 because the fraction is cut off. Values outside the range do not fit the 8-bit
// opacity.
void CPiece::updatePieceLinearBurn(float strength) {
    dealSpriteLinearBurn(_pieceSprite.get(), _jigsawBoard->getPieceLinearBurnName(_pieceId), strength);
    _pieceSLight1->setOpacity(static_cast<uint8_t>(static_cast<int>(strength * 255)));
}

// The piece sprite goes with its parent node, but the outline and inner light live in the group's
// layers and need hiding one by one.
void CPiece::hidePiece() {
    setVisible(false);
    _pieceLine->setVisible(false);
    _pieceSLight1->setVisible(false);
}

// The strength matters only in play mode; other modes use one fixed opacity. The light is shown
// first because the constructor and the end of an earlier highlight leave it hidden.
void CPiece::playPieceHilight(bool strong) {
    int opacity = kHilightOtherModeOpacity;
    if (_jigsawBoard->getMode() == JigsawModePlay) opacity = strong ? kHilightStrongOpacity : kHilightWeakOpacity;
    _pieceLight->setVisible(true);
    _pieceLight->setOpacity(static_cast<uint8_t>(opacity));
    pz::node::runActionNew(_pieceLight.get(),
                           engine::Sequence::create({engine::FadeOut::create(kHilightFade), engine::Hide::create()}));
}

// The flash sprite is made on first use and then reused, so getOverHilight gives null until then.
// It stays at opacity 0 through the delay, then rises and falls in 0.437 seconds.
void CPiece::playOverHilight(float delay) {
    if (!_overHilight) {
        _overHilight = spriteOrEmpty(_jigsawBoard->getPieceFlashName(_pieceId));
        _overHilight->setBlendFunc(engine::BlendFunc::ADDITIVE);
        coverPieceSprite(_overHilight.get(), _jigsawBoard->getPieceFlashName(_pieceId),
                         jigsawGridOf(_jigsawBoard->getLevelCfg().sizeType));
        addChild(_overHilight.get(), 0);
    }
    _overHilight->setVisible(true);
    _overHilight->setOpacity(0);
    _overHilight->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(kOverFadeIn),
                                  engine::FadeOut::create(kOverFadeOut)}));
}

// After the delay the light rises for 0.3 seconds while the piece parts wait. Then all of them
// fade together for 0.7 seconds and end at opacity 0. Once the piece sprite drops below full
// opacity, updateShadowCovers gives the shadows their whole shape again.
void CPiece::playFlashHilight(float delay) {
    scheduleOnce(
        [this](float) {
            _pieceLight->setVisible(true);
            _pieceLight->setOpacity(0);
            pz::node::runActionNew(_pieceLight.get(),
                                   engine::Sequence::create({engine::FadeIn::create(kFlashLightIn),
                                                             engine::FadeOut::create(kFlashLightOut)}));
            for (engine::Node* part :
                 {static_cast<engine::Node*>(_pieceSprite.get()), static_cast<engine::Node*>(_pieceLine.get()),
                  static_cast<engine::Node*>(_pieceSLight1.get())}) {
                part->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(kFlashLightIn), engine::FadeOut::create(kFlashLightOut)}));
            }
        },
        delay, kFlashKey);
}
