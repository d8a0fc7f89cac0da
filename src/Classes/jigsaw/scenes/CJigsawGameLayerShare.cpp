/// The level layer's share screen: the finished picture with buttons to share or save it as a picture or as a
/// video, the video's progress while the board renders its frames and the platform encodes them, and the end of
/// that phase, which on the encoder's failure says so instead of claiming the video.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "kelream/SceneEntry.h"
#include "util/PzLabel.h"
#include "util/PzSprite.h"

namespace {

// These two values end the encoding; any other number counts as progress on the way.
constexpr int kVideoDone = 100;
constexpr int kVideoFailed = -1;
constexpr int kShareFrameRenderTag = 10;
constexpr float kSharePictureFactor = 1.0f;
// Locked by startShareVideoMake and released in onVideoPercent, so both walk the same list and a
// button added here is covered at both ends.
const char* const kShareButtons[] = {"btnSaveVideo", "btnShareVido", "btnShareBack"};

}  // namespace

// Maps the encoder's percentage onto its part of the ring and cuts off the fraction: with base 50
// and divisor 2, 33 gives 66.5 and so 66. The divisor must not be 0.
int CJigsawGameLayer::encoderProgress(int percent, int base, float divisor) {
    return static_cast<int>(static_cast<float>(base) + static_cast<float>(percent) / divisor);
}

// Opens one share screen at a time. The file is loaded before the named nodes are looked up,
// because they come from it. If loading fails, nothing is presented and no listener is added.
void CJigsawGameLayer::onShareClick(engine::Ref*, engine::Control::EventType) {
    playButtonSound();
    if (_shareLayer) return;
    _shareLayer = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(kShareFile, this));
    if (!_shareLayer) return;
    _shareFrame = getMember("lnShareJigsaw");
    if (_shareFrame && _board) {
        if (engine::Sprite* picture = pz::sprite::getSpriteU(_board->getLevelCfg().pictureImage)) {
            picture->setScale(_sharePictureScale * kSharePictureFactor);
            _shareFrame->addChild(picture);
        }
    }
    presentModalViewDirectO(_shareLayer, true, engine::Vec2(), nullptr, nullptr);
    playAnimationOther(_shareLayer, "in", nullptr, false);
    if (auto* ring = getMember<engine::Sprite>("spShareProgress")) {
        _shareProgress = pz::progress::createProgressRad(ring);
        if (_shareProgress) _shareProgress->setPercentage(0);
    }
    // A listener left from an earlier opening would handle each progress event a second time.
    removeVideoListener();
    engine::WeakPtr<CJigsawGameLayer> self(this);
    _videoListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kVideoPercentEvent, [self](engine::EventCustom* event) {
            CJigsawGameLayer* layer = self.get();
            // An event without a JSON payload is ignored, as is one that arrives after the layer
            // has gone.
            const pz::Json* payload = event ? event->payload<pz::Json>() : nullptr;
            if (layer && payload) layer->onVideoPercent(*payload);
        });
}

// Clearing the pointer makes a repeated call do nothing.
void CJigsawGameLayer::removeVideoListener() {
    if (!_videoListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_videoListener);
    _videoListener = nullptr;
}

// The listener is removed only after the closing animation, so progress that arrives during it is
// still handled.
void CJigsawGameLayer::onShareClose(engine::Ref*, engine::Control::EventType) {
    engine::WeakPtr<CJigsawGameLayer> self(this);
    _closeShareLayer([self] {
        if (CJigsawGameLayer* layer = self.get()) layer->removeVideoListener();
    });
}

// Runs done at once if no screen is open, otherwise after the dismissal but before the pointers
// are cleared, so done still finds them set.
void CJigsawGameLayer::_closeShareLayer(const Callback& done) {
    if (!_shareLayer) {
        if (done) done();
        return;
    }
    engine::WeakPtr<CJigsawGameLayer> self(this);
    engine::WeakPtr<QCoreLayer> share(_shareLayer.get());
    _shareLayer->playAnimation(
        "out",
        [self, share, done] {
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            if (QCoreLayer* view = share.get()) layer->dismissModalViewDirectO(view, nullptr);
            if (done) done();
            // The frame and the ring belong to this screen, so their pointers are dropped with it,
            // unless another screen has taken its place.
            if (layer->_shareLayer.get() == share.get()) {
                layer->_shareLayer = nullptr;
                layer->_shareFrame = nullptr;
                layer->_shareProgress = nullptr;
            }
        },
        false);
}

void CJigsawGameLayer::onSharePic(engine::Ref*, engine::Control::EventType) {
    // True shares the picture; false, as in onShareSavePic, saves it.
    if (_board) _board->genShareImg(true);
}

void CJigsawGameLayer::onShareSavePic(engine::Ref*, engine::Control::EventType) {
    if (_board) _board->genShareImg(false);
}

void CJigsawGameLayer::onShareVideo(engine::Ref*, engine::Control::EventType) {
    playButtonSound();
    if (_shareLayer) _shareLayer->playAnimation("save_jingtai", nullptr, false);
    startShareVideoMake(true);
}

// Saves the finished picture as well, before the video is started.
void CJigsawGameLayer::onShareSaveVideo(engine::Ref*, engine::Control::EventType) {
    playButtonSound();
    if (_shareLayer) _shareLayer->playAnimation("save_jingtai", nullptr, false);
    if (_board) _board->genShareImg(false);
    startShareVideoMake(false);
}

// The buttons are locked before the board begins, so that a second video cannot be started, nor
// the screen left by its back button, while one is being made.
void CJigsawGameLayer::startShareVideoMake(bool share) {
    for (const char* name : kShareButtons) {
        if (auto* button = getMember<engine::ControlButton>(name)) button->setEnabled(false);
    }
    if (_board) _board->genShareVideo(share);
}

void CJigsawGameLayer::_updateVMPercent(int percent, engine::RenderTexture*) {
    if (!_shareLayer) return;
    char text[16];
    // The buffer has room for the longest int with its sign, the percent sign and the final zero,
    // 13 characters in all.
    std::snprintf(text, sizeof text, "%d%%", percent);
    if (auto* label = getMember<engine::Label>("lbShareVMPercent")) label->setString(text);
    if (_shareProgress) _shareProgress->setPercentage(static_cast<float>(percent));
}

// A value that is not a number is ignored. Progress only moves the ring and the label; both
// endings release the buttons, let the board finish and remove the node that showed the frames,
// and only then differ in what the screen shows.
void CJigsawGameLayer::onVideoPercent(const pz::Json& payload) {
    const pz::Json& value = payload["percent"];
    if (!value.is_number()) return;
    const int percent = value.int_value();
    if (percent != kVideoDone && percent != kVideoFailed) {
        // The encoder counts from 0 by itself, so its value is shifted and scaled to follow the
        // part already shown.
        _updateVMPercent(encoderProgress(percent, _videoProgressBase, _videoProgressDivisor), nullptr);
        return;
    }
    for (const char* name : kShareButtons) {
        if (auto* button = getMember<engine::ControlButton>(name)) button->setEnabled(true);
    }
    if (_board) _board->genShareVideoComplete();
    if (_shareFrame) {
        if (engine::Node* render = _shareFrame->getChildByTag(kShareFrameRenderTag)) render->removeFromParent();
    }
    if (percent == kVideoFailed) {
        // A failed video is not shown as made: the ring empties and the screen is as it opened.
        _updateVMPercent(0, nullptr);
        if (_shareLayer) _shareLayer->playAnimation("in", nullptr, false);
        return;
    }
    _updateVMPercent(kVideoDone, nullptr);
    if (_shareLayer) _shareLayer->playAnimation("save", nullptr, false);
}
