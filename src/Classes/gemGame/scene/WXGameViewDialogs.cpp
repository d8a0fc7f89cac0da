// The two small views the game-over test opens over the game scene: the revive offer (watch a video, clear two
// rows, play on) and the rating view (one to five stars, then the store page or the feedback mail). Either way
// the game plays on or ends through `engineWillGameOver`.
#include <string>

#include "ad/GameADController.h"
#include "app/BuildSettings.h"
#include "app/Tembril_GameWorld.h"
#include "engine/core/Log.h"
#include "engine/widgets/Label.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/scene/SceneText.h"
#include "gemGame/scene/WXGameView.h"
#include "kelream/SceneEntry.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzLabel.h"
#include "util/PzNode.h"

namespace {

constexpr const char* kReviveScene = "contiune";
constexpr const char* kRateScene = "rateLayer1";
constexpr const char* kButtonSound = "btn.mp3";
constexpr const char* kStarEmpty = "rate_btn_xingxing.png";
constexpr const char* kStarFilled = "rate_btn_xingxing_2.png";
constexpr const char* kSubmitKey = "framework.rating2.submit";
constexpr const char* kFeedbackKey = "framework.rating2.feedback";
constexpr int kStarCount = 5;
constexpr int kReviveZ = 9000;
constexpr int kRateZ = 9999;
constexpr int kVideoKind = 1;
const engine::Size kReviveScoreBox(264, 45);
const engine::Size kOkTitleBox(200, 60);

QCoreLayer* loadView(const char* file) {
    auto* view = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(file, nullptr));
    if (!view) engine::log("WXGameView: scene %s cannot be read", file);
    return view;
}

/// The OK button's title, shrunk to fit its face.
void setOkTitle(QCoreLayer* ok, const std::string& text) {
    if (auto* label = ok->getMember<engine::Label>("lbRateTitle"))
        pz::label::setLabelAutoLayout(label, text, kOkTitleBox);
}

std::string starName(int index) {
    return "star" + std::to_string(index);
}

}  // namespace

QCoreLayer* WXGameView::buttonOf(QCoreLayer* view, const char* name) {
    auto* button = view ? view->getMember<QCoreLayer>(name) : nullptr;
    if (view && !button) engine::log("WXGameView: button %s is missing", name);
    return button;
}

void WXGameView::blockTouchesBeneath(engine::Node* view) {
    // The view's own buttons lie in front of this listener and take their touches first.
    pz::node::addSwallowTouchToNode(view, nullptr, nullptr, false, nullptr);
}

void WXGameView::showRiverView(int score) {
    disarmRestart();
    if (!_reviveView) {
        _reviveView = loadView(kReviveScene);
        if (_reviveView) {
            blockTouchesBeneath(_reviveView);
            addChild(_reviveView, kReviveZ);
        }
    }
    QCoreLayer* goOn = buttonOf(_reviveView, "cb_goon");
    QCoreLayer* close = buttonOf(_reviveView, "cb_close");
    if (!goOn || !close) {
        // Without a way to answer, the offer would hold the game for ever: it ends as if declined.
        if (_reviveView) _reviveView->setVisible(false);
        engineWillGameOver();
        return;
    }
    // A hide still pending from the last offer must not hide this one.
    unschedule(kCloseReviveKey);
    _reviveView->stopAllActions();
    _reviveView->setVisible(true);
    if (auto* label = _reviveView->getMember<engine::Label>("lbScore"))
        pz::label::setLabelAutoLayout(label, "SCORE:" + std::to_string(score), kReviveScoreBox);
    _reviveView->playAnimation("come", nullptr, false);
    goOn->_clickAllowed = true;
    close->_clickAllowed = true;
    goOn->_ownerCallback = [this](QCoreLayer*, int) { onReviveGoOn(); };
    close->_ownerCallback = [this](QCoreLayer*, int) { onReviveClose(); };
}

void WXGameView::disarmRevive() {
    if (QCoreLayer* goOn = buttonOf(_reviveView, "cb_goon")) goOn->_clickAllowed = false;
    if (QCoreLayer* close = buttonOf(_reviveView, "cb_close")) close->_clickAllowed = false;
}

void WXGameView::onReviveGoOn() {
    // With no video ready the tap does nothing and the button stays disarmed; closing still works.
    if (!GameADController::hasVideo(kVideoKind)) return;
    disarmRevive();
    _reviveView->stopAllActions();
    _reviveView->setVisible(false);
    engine::WeakPtr<WXGameView> self(this);
    GameADController::showVideo(kVideoKind, [self](int result) {
        GameEngine* engine = Tembril_GameWorld::getInstance()->getEngine();
        if (engine && result == 1) {
            engine->RewardVideo_Remove2Line();
            // The game plays on: restarting is allowed again.
            WXGameView* view = self.get();
            if (view && !engine->isGameOver()) {
                view->_gameEnding = false;
                if (view->cbRestart) view->cbRestart->_clickAllowed = true;
            }
        } else if (engine) {
            engine->willShowGameOver();
        }
        GameADController::preloadVideo(kVideoKind);
    });
}

void WXGameView::onReviveClose() {
    disarmRevive();
    const float out = _reviveView->getAnimationTime("out");
    if (out > 0) _reviveView->playAnimation("out", nullptr, false);
    scheduleOnce(
        [this](float) {
            if (!_reviveView) return;
            _reviveView->stopAllActions();
            _reviveView->setVisible(false);
        },
        out, kCloseReviveKey);
    engineWillGameOver();
}

void WXGameView::showRateView1() {
    disarmRestart();
    // A view left from an earlier opening has no stars shown, so none may be counted.
    _rateStars = 0;
    if (_rateView) {
        _rateView->removeFromParent();
        _rateView = nullptr;
    }
    QCoreLayer* view = loadView(kRateScene);
    QCoreLayer* ok = buttonOf(view, "cl_ok");
    QCoreLayer* close = buttonOf(view, "cl_close");
    if (!ok || !close) {
        engineWillGameOver();
        return;
    }
    _rateView = view;
    blockTouchesBeneath(view);
    addChild(view, kRateZ);
    view->playAnimation("in", nullptr, false);
    view->setPzLableStr("lbTitle", sceneTextF("framework.rating2.title", getAppName()));
    view->setPzLableStr("lbTip", sceneText("framework.rating2.tip"));
    setOkTitle(ok, sceneText(kSubmitKey));
    for (int star = 1; star <= kStarCount; ++star) {
        QCoreLayer* button = buttonOf(view, starName(star).c_str());
        if (!button) continue;
        button->setTag(star);
        button->_clickAllowed = true;
        button->_ownerCallback = [this](QCoreLayer* layer, int) { onRateStar(layer); };
    }
    ok->_clickAllowed = true;
    close->_clickAllowed = true;
    ok->_ownerCallback = [this](QCoreLayer* layer, int) { onRateOk(layer); };
    close->_ownerCallback = [this](QCoreLayer*, int) { onRateClose(); };
}

void WXGameView::onRateStar(QCoreLayer* star) {
    const int value = star->getTag();
    _rateStars = value;
    star->_clickAllowed = true;
    QCoreLayer* ok = buttonOf(_rateView, "cl_ok");
    if (ok) {
        ok->setPzNodeVisible("sp_rate3", false);
        setOkTitle(ok, sceneText(value == kStarCount ? kSubmitKey : kFeedbackKey));
    }
    for (int j = 1; j <= kStarCount; ++j) {
        if (QCoreLayer* button = buttonOf(_rateView, starName(j).c_str()))
            button->setPzSpriteFrame("star", j <= value ? kStarFilled : kStarEmpty);
    }
}

void WXGameView::onRateOk(QCoreLayer* ok) {
    if (_rateStars == 0) {
        ok->_clickAllowed = true;
        return;
    }
    PzCoreAudio::instance().playEFSound(kButtonSound, -1);
    if (_gameData) {
        _gameData->rated = true;
        _gameData->saveFile();
    }
    leaveRateView(_rateStars);
}

void WXGameView::onRateClose() {
    PzCoreAudio::instance().playEFSound(kButtonSound, -1);
    leaveRateView(0);
}

void WXGameView::leaveRateView(int stars) {
    // Either button ends the view: neither may answer a second time while "out" plays.
    if (QCoreLayer* ok = buttonOf(_rateView, "cl_ok")) ok->_clickAllowed = false;
    if (QCoreLayer* close = buttonOf(_rateView, "cl_close")) close->_clickAllowed = false;
    for (int j = 1; j <= kStarCount; ++j) {
        if (QCoreLayer* button = buttonOf(_rateView, starName(j).c_str())) button->_clickAllowed = false;
    }
    const float out = _rateView->getAnimationTime("out");
    if (out > 0) _rateView->playAnimation("out", nullptr, false);
    scheduleOnce([this, stars](float) { closeRateView(stars); }, out, kHideRateKey);
}

void WXGameView::closeRateView(int stars) {
    if (stars == kStarCount) {
        goRating();
    } else if (stars >= 1) {
        const std::string app = getAppName();
        sendMail(BuildSettings::current().get("ids.supportMail"), "Feedback for " + app,
                 "Please tell us what you didn't like:\n");
    }
    engineWillGameOver();
    if (_rateView) _rateView->removeFromParent();
    _rateView = nullptr;
}
