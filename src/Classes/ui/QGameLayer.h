/// The scene layer of screens with sound buttons: handler names for switching music and sound effects, button
/// pictures that follow the two switches of the sound manager, the screen's background music, and two rating
/// dialogs (a simple one, and a five-star one that leads to the store page or to a feedback mail).
#pragma once

#include <string>

#include "ui/QCoreLayer.h"

class QGameLayer : public QCoreLayer {
public:
    /// Volume of a screen's music when a switch turns it on.
    static constexpr float kMusicVolume = 0.3f;

    static QGameLayer* create();

    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;

    virtual void _ctrlGamePause(bool pause);
    /// Off: remembers the file and stops all music. On: plays the file (or the remembered one) looping.
    virtual void _ctrlMusic(bool on, const std::string& musicFile, float volume);
    virtual void _updateEfxControlBtnImg();
    virtual void _updateMusicControlBtnImg();

    // Control handlers, named in scene files.
    void onRate(engine::Ref* sender, engine::Control::EventType event);
    void onEffect(engine::Ref* sender, engine::Control::EventType event);
    void onMusic(engine::Ref* sender, engine::Control::EventType event);
    void onEffectWithMuisc(engine::Ref* sender, engine::Control::EventType event);
    void onRateGoClick(engine::Ref* sender, engine::Control::EventType event);
    void onRateCloseClick(engine::Ref* sender, engine::Control::EventType event);
    void onRateGoClick2(engine::Ref* sender, engine::Control::EventType event);
    void onRateCloseClick2(engine::Ref* sender, engine::Control::EventType event);
    void onStarClick(engine::Ref* sender, engine::Control::EventType event);

    /// Opens rating dialog 1, unless the player went to the store from it once, or it is open.
    void openRatingLayer();
    /// Opens rating dialog 2, unless its go button was used once, or it is open.
    void openRatingLayer2(const std::string& feedbackMail);
    void closeRate2(bool byCloseButton);

    static void PzTest() {}

    std::string _musicFile;
    std::string _clickSound;
    std::string _efxBtnImg = "btnEffect.png";
    std::string _efxOffBtnImg = "btnEffectOff.png";
    std::string _musicBtnImg = "btnMusic.png";
    std::string _musicOffBtnImg = "btnMusicOff.png";
    /// The open dialogs; not held (their parent is this layer), and none once a dialog has gone.
    engine::WeakPtr<QCoreLayer> _rateLayer;
    engine::WeakPtr<QCoreLayer> _rateLayer2;
    int _starCount = -1;
    std::string _feedbackMail;

private:
    void playClickSound();
    /// Plays the dialog's "closeAni", then dismisses it and forgets it.
    void closeDialog(engine::WeakPtr<QCoreLayer>& dialog, const Callback& afterClose);
};

/// A game layer with nothing of its own: the base of the jigsaw level layer.
class QGameFbLayer : public QGameLayer {
public:
    static QGameFbLayer* create();
};
