// The game layer's two rating dialogs: a simple one that leads to the store page, and a five-star one that leads
// to the store page for five stars and to a feedback mail for fewer.
#include <cstdio>

#include "engine/io/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "kelream/SceneEntry.h"
#include "sdk/NativeUtilities.h"
#include "ui/QGameLayer.h"
#include "util/CGString.h"
#include "util/PzSprite.h"

namespace {

// Stored keys; the spelling must stay.
constexpr const char* kRateClicked = "rateClicked";
constexpr const char* kRateClicked2 = "rateClicked2";

constexpr const char* kDialogFile = "rateLayer.kelream";
constexpr const char* kDialogFile2 = "rateLayer_2.kelream";
constexpr const char* kOpenSequence = "inAni";
// The dialog files need this sequence: `playAnimationOther` leaves the callback of an unknown name
// pending, and `closeDialog` dismisses the dialog only in that callback.
constexpr const char* kCloseSequence = "closeAni";

constexpr int kStars = 5;
constexpr const char* kStarOn = "rate_btn_xingxing_2.png";
constexpr const char* kStarOff = "rate_btn_xingxing.png";

// A key never written reads as 0, so a dialog may open until its flag is stored; nothing here
// clears a flag again.
bool storedFlag(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0) != 0;
}

void storeFlag(const char* key) {
    engine::UserDefault::getInstance()->setIntegerForKey(key, 1);
}

std::string text(const char* key) {
    return CGString::instance()->lString(key);
}

// Gives "btnStar1" to "btnStar5", the member names by which `onStarClick` finds the buttons in the
// dialog.
std::string starName(int star) {
    char name[16];
    std::snprintf(name, sizeof name, "btnStar%d", star);
    return name;
}

}  // namespace

void QGameLayer::openRatingLayer() {
    if (storedFlag(kRateClicked) || _rateLayer.get()) return;
    auto* dialog = pz::stb::safeLoadFromSTB<QCoreLayer>(kDialogFile, this);
    if (!dialog) return;
    _rateLayer = dialog;
    setPzLableStr("lbRateContent", text("framework.rating.content"));
    presentModalViewDirectO(dialog, true, engine::Vec2(), {}, {});
    playAnimationOther(dialog, kOpenSequence, {}, false);
}

void QGameLayer::onRate(engine::Ref*, engine::Control::EventType) {
    playClickSound();
    goRating();
    onEvent("onRate");
}

// Stores the flag but leaves the open dialog alone; the flag only keeps `openRatingLayer` from
// showing it again.
void QGameLayer::onRateGoClick(engine::Ref*, engine::Control::EventType) {
    goRating();
    storeFlag(kRateClicked);
}

void QGameLayer::onRateCloseClick(engine::Ref*, engine::Control::EventType) {
    if (!_rateLayer.get()) return;
    playClickSound();
    closeDialog(_rateLayer, {});
}

void QGameLayer::openRatingLayer2(const std::string& feedbackMail) {
    // Taken before the checks, so a call made while the dialog is open still changes the address
    // its feedback mail goes to.
    _feedbackMail = feedbackMail;
    if (storedFlag(kRateClicked2) || _rateLayer2.get()) return;
    auto* dialog = pz::stb::safeLoadFromSTB<QCoreLayer>(kDialogFile2, this);
    if (!dialog) return;
    _rateLayer2 = dialog;
    dialog->setPzLableStr("lbTitle", CGString::instance()->lString("framework.rating2.title", getAppName()));
    dialog->setPzLableStr("lbTip", text("framework.rating2.tip"));
    // Disabled until `onStarClick` has set `_starCount`, which `onRateGoClick2` reads to choose
    // between store and mail.
    if (auto* rate = dialog->getMember<engine::ControlButton>("btnRate")) rate->setEnabled(false);
    dialog->setPzLableStr("lbRateTitle", text("framework.rating2.submit"));
    presentModalViewDirectO(dialog, true, engine::Vec2(), {}, {});
    playAnimationOther(dialog, kOpenSequence, {}, false);
}

void QGameLayer::onStarClick(engine::Ref* sender, engine::Control::EventType) {
    QCoreLayer* dialog = _rateLayer2.get();
    if (!dialog) return;
    _starCount = -1;
    for (int star = 1; star <= kStars; ++star) {
        auto* button = dialog->getMember<engine::ControlButton>(starName(star));
        if (!button) continue;
        // The picture is set before the count, so the pressed star is lit as well: a press on star
        // 3 lights 1 to 3, sets the count to 3 and leaves 4 and 5 unlit.
        pz::button::setControlButtonImgName(button, _starCount == -1 ? kStarOn : kStarOff);
        if (sender == button) _starCount = star;
    }
    if (auto* rate = dialog->getMember<engine::ControlButton>("btnRate")) rate->setEnabled(true);
    dialog->setPzLableStr("lbRateTitle",
                          text(_starCount > kStars - 1 ? "framework.rating2.submit" : "framework.rating2.feedback"));
}

void QGameLayer::onRateGoClick2(engine::Ref*, engine::Control::EventType) {
    // Only a count of 5 passes; 1 to 4, and the -1 of no choice, lead to the mail.
    if (_starCount > kStars - 1) {
        goRating();
        onEvent("rate2shop");
    } else {
        char subject[256];
        // A long application name is cut so that the subject fits the buffer with its terminator.
        std::snprintf(subject, sizeof subject, "Feedback for %s", getAppName().c_str());
        sendMail(_feedbackMail, subject, "Please tell us what you didn't like:\n");
        onEvent("rate2feedback");
    }
    // Stored on both paths: sending feedback ends the requests just as a visit to the store does.
    storeFlag(kRateClicked2);
    closeRate2(false);
}

void QGameLayer::onRateCloseClick2(engine::Ref*, engine::Control::EventType) {
    closeRate2(true);
}

// The event is sent from the close callback, so only after the closing sequence has ended and the
// dialog was removed. The go button passes false, having reported its own event.
void QGameLayer::closeRate2(bool byCloseButton) {
    if (!_rateLayer2.get()) return;
    playClickSound();
    closeDialog(_rateLayer2, [byCloseButton] {
        if (byCloseButton) onEvent("rate2close");
    });
}

void QGameLayer::closeDialog(engine::WeakPtr<QCoreLayer>& dialog, const Callback& afterClose) {
    QCoreLayer* closing = dialog.get();
    engine::WeakPtr<QGameLayer> self(this);
    engine::WeakPtr<QCoreLayer> weakDialog(closing);
    // The field belongs to this layer, so the callback uses the pointer only after locking `self`,
    // which holds the layer while the field is read and cleared.
    engine::WeakPtr<QCoreLayer>* field = &dialog;
    // Runs inside the dialog's own completion, which holds the dialog while the removal frees it.
    playAnimationOther(
        closing, kCloseSequence,
        [self, weakDialog, field, afterClose] {
            engine::RefPtr<QGameLayer> layer = self.lock();
            if (!layer) return;
            layer->dismissModalViewDirectO(weakDialog.get(), [&] {
                // Cleared only if it still names the dialog being closed, so that another dialog
                // stored there meanwhile is not forgotten.
                if (field->get() == weakDialog.get()) *field = nullptr;
                if (afterClose) afterClose();
            });
        },
        false);
}
