/// The level layer's tutorial display: a dark backdrop with holes over the guided group and its target tile, a
/// hand that slides from one to the other over a ring of light, and the locking of the board view and the tray
/// while the tutorial runs. Also the pinch and tap prompts, which no tutorial step opens.
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"
#include "jigsaw/scenes/jigsawScrollView.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"
#include "jigsaw/scenes/pbMapScrollView.h"
#include "kelream/SceneEntry.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace {

// A negative order draws the backdrop before the tutorial layer's children at order zero and
// above, so it does not cover them.
constexpr int kBackdropZ = -2;
constexpr const char* kTapPromptName = "teach_layer_loop";
constexpr const char* kTapSequence = "teach";
const engine::Vec2 kFingerRest(40, -40);
const engine::Vec2 kTapPromptNearButtons(120, 25);
constexpr float kTapPromptTop = 35.0f;
constexpr float kPinchPromptLeft = 150.0f;

// The rectangle is given by two opposite corners: (0, 0) and (100, 60) give (50, 30). A single
// point is its own centre, and an empty list gives the origin.
engine::Vec2 centreOf(const std::vector<engine::Vec2>& rect) {
    if (rect.size() < 2) return rect.empty() ? engine::Vec2() : rect.front();
    return engine::Vec2((rect[0].x + rect[1].x) * 0.5f, (rect[0].y + rect[1].y) * 0.5f);
}

/// The shadow's loop: it fades in under the hand, travels with it to the target and fades out (13/6 s).
engine::Action* shadowLoop(const engine::Vec2& from, const engine::Vec2& to) {
    // Each round starts with Place because the last one ended at the target; the jump back is not
    // seen, as opacity is 0 by then. The first four timed steps add up to 0.6 s, so the slide runs
    // from 0.6 s to 1.2 s, exactly as the hand's does. A changed duration here needs the same
    // change in fingerLoop, or the two drift apart.
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::Place::create(from),
        engine::ScaleTo::create(0, 0.5f),
        engine::DelayTime::create(0.3f),
        engine::FadeTo::create(1.0f / 30, 111),
        engine::ScaleTo::create(2.0f / 15, 0.9f),
        engine::DelayTime::create(2.0f / 15),
        engine::MoveTo::create(0.6f, to),
        engine::ScaleTo::create(0.2f, 0.5f),
        engine::FadeTo::create(1.0f / 30, 0),
        engine::DelayTime::create(11.0f / 15),
    }));
}

/// The hand's loop, in step with the shadow's: press at the group, slide to the target, lift and come back.
engine::Action* fingerLoop(const engine::Vec2& from, const engine::Vec2& to) {
    // The steps before the slide add up to 0.6 s (1/3 + 2/15 + 2/15) and the whole round to 13/6
    // s, matching the shadow. The last move ends beside the group, where the next round's first
    // move begins: a group at (200, 300) puts the rest point at (240, 260).
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0, 1.2f),
        engine::MoveTo::create(1.0f / 3, from),
        engine::ScaleTo::create(2.0f / 15, 1.0f),
        engine::DelayTime::create(2.0f / 15),
        engine::MoveTo::create(0.6f, to),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::DelayTime::create(1.0f / 6),
        engine::EaseOut::create(engine::MoveTo::create(0.6f, from + kFingerRest), 3),
    }));
}

}  // namespace

// May be called again for a later step: the layer is built once, while the holes and the hand's
// path are made anew on each call. showBackdrop counts only when the layer is built. The locks set
// here on the board view and the tray are lifted in onGuideFinish.
void CJigsawGameLayer::onGuideStart(bool showBackdrop) {
    if (_boardView) _boardView->setEnable(false);
    // The first tutorial has no tray yet: only a tray that exists is locked.
    jigsawScrollView* page = getQyScrollView();
    if (_board && _board->bePiecesAllinBottomStyle() && page) page->setTouchEnabled(false);

    if (!_tutorialLayer) {
        _tutorialLayer = pz::stb::loadFromSTB(kTeachFile, this);
        if (!_tutorialLayer) return;
        // These lookups must follow the load, which is given this layer as the owner of the named
        // nodes.
        _finger = getMember<engine::Sprite>("spFinger");
        _fingerShadow = getMember<engine::Sprite>("spFingerDi");
        _tutorialBackdrop = getMember("lyTechBk");
        addChild(_tutorialLayer);
        _tutorialStencil = engine::DrawNode::create();
        _tutorialStencil->setLineWidth(2);
        auto* clip = engine::ClippingNode::create(_tutorialStencil);
        // Inverted, the clip draws the backdrop everywhere except where the stencil has shapes, so
        // the rectangles drawn below become the holes.
        clip->setInverted(true);
        if (_tutorialBackdrop) {
            // Holds a reference while the node changes parents; removal drops the old parent's,
            // and without another the node could be freed before the clip takes it.
            engine::RefPtr<engine::Node> keep = _tutorialBackdrop;
            _tutorialBackdrop->removeFromParent();
            clip->addChild(_tutorialBackdrop);
        }
        _tutorialLayer->addChild(clip, kBackdropZ);
        clip->setVisible(showBackdrop);
    }
    _tutorialLayer->setVisible(true);

    const std::vector<std::vector<engine::Vec2>> rects =
        _board ? _board->getGuideRects2World() : std::vector<std::vector<engine::Vec2>>();
    // Shapes pile up in a draw node, so without this the holes of the previous step would stay
    // open.
    _tutorialStencil->clear();
    const engine::Color4F solid(1, 1, 1, 1);
    for (const auto& rect : rects) {
        if (rect.size() < 2) continue;
        // The board gives world coordinates, while the stencil belongs to a clip inside the
        // tutorial layer, so both corners are converted to that layer's space.
        const engine::Vec2 a = _tutorialLayer->convertToNodeSpace(rect[0]);
        const engine::Vec2 b = _tutorialLayer->convertToNodeSpace(rect[1]);
        _tutorialStencil->drawSolidRect(a, b, solid);
    }
    // The first rectangle is the group and the second its target. With fewer than two there is no
    // path to show, and the hand is left as it was.
    if (rects.size() < 2) return;
    const engine::Vec2 from = _tutorialLayer->convertToNodeSpace(centreOf(rects[0]));
    const engine::Vec2 to = _tutorialLayer->convertToNodeSpace(centreOf(rects[1]));

    if (_fingerShadow) {
        // The previous loop never ends by itself; left running, it would pull the node along the
        // old path as well as the new one.
        _fingerShadow->stopAllActions();
        _fingerShadow->setPosition(from);
        _fingerShadow->setOpacity(0);
        _fingerShadow->runAction(shadowLoop(from, to));
    }
    if (_finger) {
        _finger->stopAllActions();
        // Starts at the rest point, so the first round looks like the later ones.
        _finger->setPosition(from + kFingerRest);
        _finger->runAction(fingerLoop(from, to));
    }
    // Undoes an earlier hide, which would otherwise keep the new path invisible.
    controlFingerHide(false);
}

// Changes visibility only; the loops are not stopped, so hand and shadow stay in step when shown
// again.
void CJigsawGameLayer::controlFingerHide(bool hide) {
    if (!_tutorialLayer) return;
    if (_fingerShadow) _fingerShadow->setVisible(!hide);
    if (_finger) _finger->setVisible(!hide);
}

// Unlocks what onGuideStart locked and removes its layer, then settles the tray. With keepTray the
// tray is left as it is; otherwise it is built or tied to the present board.
void CJigsawGameLayer::onGuideFinish(bool keepTray) {
    const bool trayStyle = _board && _board->bePiecesAllinBottomStyle();
    jigsawScrollView* page = getQyScrollView();
    if (trayStyle && page) page->setTouchEnabled(true);
    if (_boardView) _boardView->setEnable(true);
    // A restart outside the tutorial has no tutorial layer to take away.
    if (_tutorialLayer) {
        _tutorialLayer->removeFromParent();
        // All pointers into the removed layer are cleared with it. The null layer makes the next
        // onGuideStart load the file and look the nodes up again.
        _tutorialLayer = nullptr;
        _finger = nullptr;
        _fingerShadow = nullptr;
        _tutorialBackdrop = nullptr;
        _tutorialStencil = nullptr;
    }
    // At size 0 the tray is set up again even if one exists; at other sizes only when it is
    // missing. The return skips the rebinding below, which is for a tray that is kept.
    if (!keepTray && trayStyle && (!_tray || test_jigsaw_sizeType == 0)) {
        initPicesScrollView();
        initJigsawBoardScrollView();
        return;
    }
    if (_tray && !keepTray) {
        _tray->setJigsawBoard(_board, this);
        if (_shapeDisplay) _shapeDisplay->setJigsawBoard(_board);
    }
}

// Takes the pinch prompt away only once the zoom has really changed, so a touch that does not zoom
// leaves it up.
void CJigsawGameLayer::onGuideViewScaleEnd() {
    if (!_board || !_board->isGuiding()) return;
    if (_boardView && _boardView->isZoomScaleChanged() && _pinchPromptLayer) {
        _pinchPromptLayer->removeFromParent();
        _pinchPromptLayer = nullptr;
    }
}

// Sets up the tray, removes the hand and unlocks the board view, since the player must be able to
// pinch it while the prompt is shown. A prompt already open is kept.
void CJigsawGameLayer::onGuideViewScale() {
    if (_board && _board->bePiecesAllinBottomStyle()) {
        initPicesScrollView();
        initJigsawBoardScrollView();
    }
    if (_tutorialLayer) {
        _tutorialLayer->removeFromParent();
        _tutorialLayer = nullptr;
        _finger = nullptr;
        _fingerShadow = nullptr;
        _tutorialBackdrop = nullptr;
    }
    if (_boardView) _boardView->setEnable(true);
    if (_pinchPromptLayer) return;
    _pinchPromptLayer = pz::stb::loadFromSTB(kHandOpenFile, this);
    if (!_pinchPromptLayer) return;
    addChild(_pinchPromptLayer);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Placed 150 left of the middle: in a window 750 wide, x is 225.
    _pinchPromptLayer->setPosition(engine::Vec2(window.width * 0.5f - kPinchPromptLeft, window.height * 0.5f));
}

// Returns the length of the prompt's animation in seconds, or 0 when the prompt or its sequence
// cannot be found. The prompt is loaded once and reused, since onGuideShowTeachClickLayerEnd only
// hides it.
float CJigsawGameLayer::onGuideShowTeachClickLayer(bool nearButtons) {
    if (_board && _board->bePiecesAllinBottomStyle()) {
        initPicesScrollView();
        initJigsawBoardScrollView();
    }
    if (_tutorialLayer) {
        _tutorialLayer->removeFromParent();
        _tutorialLayer = nullptr;
        _finger = nullptr;
        _fingerShadow = nullptr;
        _tutorialBackdrop = nullptr;
    }
    if (!_tapPromptLayer) {
        _tapPromptLayer = pz::stb::loadFromSTB(kTeachClickFile, nullptr);
        if (!_tapPromptLayer) return 0;
        _tapPromptLayer->setName(kTapPromptName);
        addChild(_tapPromptLayer);
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Vec2 position(window.width * 0.5f, window.height - kTapPromptTop);
    // With nearButtons false and the category buttons present, the prompt goes next to them:
    // buttons at (100, 200) put it at (220, 225). In the other cases it stays centred, 35 below
    // the top edge.
    if (!nearButtons && _categoryButtons) position = _categoryButtons->getPosition() + kTapPromptNearButtons;
    _tapPromptLayer->setPosition(position);
    _tapPromptLayer->setVisible(true);
    auto* timeline = dynamic_cast<kelream::KELAnimationManager*>(_tapPromptLayer->getUserObject());
    // A negative id means the timeline has no sequence of that name.
    if (!timeline || timeline->getSequenceId(kTapSequence) < 0) return 0;
    timeline->runAnimationsForSequenceNamed(kTapSequence);
    return timeline->getSequenceDuration(kTapSequence);
}

// Hides the prompt but keeps the layer for the next showing. The argument has no influence on the
// result.
void CJigsawGameLayer::onGuideShowTeachClickLayerEnd(bool) {
    if (!_tapPromptLayer) return;
    _tapPromptLayer->stopAllActions();
    _tapPromptLayer->setVisible(false);
}
