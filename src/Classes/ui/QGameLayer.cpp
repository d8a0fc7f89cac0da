// The game layer's handler table, its sound switches and the pictures of the sound buttons.
#include "ui/QGameLayer.h"

#include <map>
#include "engine/widgets/ControlButton.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzSprite.h"

namespace {

using Handler = void (QGameLayer::*)(engine::Ref*, engine::Control::EventType);

// Handler names of scene files; the spelling must stay.
const std::map<std::string, Handler>& handlerTable() {
    // Built on the first call and shared by all game layers, so it does not depend on the
    // construction order of static objects in other source files.
    static const std::map<std::string, Handler> table = {
        {"onRate", &QGameLayer::onRate},
        {"onEffect", &QGameLayer::onEffect},
        {"onMusic", &QGameLayer::onMusic},
        {"onEffectWithMuisc", &QGameLayer::onEffectWithMuisc},
        {"onRateGoClick", &QGameLayer::onRateGoClick},
        {"onRateCloseClick", &QGameLayer::onRateCloseClick},
        {"onRateGoClick2", &QGameLayer::onRateGoClick2},
        {"onRateCloseClick2", &QGameLayer::onRateCloseClick2},
        {"onStarClick", &QGameLayer::onStarClick},
    };
    return table;
}

// A scene without a button of this name is left as it is, so the picture updates may run on
// screens that have only one of the buttons or none.
void setButtonPicture(QCoreLayer* layer, const std::string& memberName, const std::string& picture) {
    if (auto* button = layer->getMember<engine::ControlButton>(memberName))
        pz::button::setControlButtonImgName(button, picture);
}

}  // namespace

QGameLayer* QGameLayer::create() {
    return newSceneLayer<QGameLayer>();
}

QGameFbLayer* QGameFbLayer::create() {
    return newSceneLayer<QGameFbLayer>();
}

// Answers only for this layer itself; another target or a null name gets an empty handler. Names
// absent from the table go to the base class.
kelream::ControlHandler QGameLayer::onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) {
    if (target != this || !selectorName) return {};
    const auto found = handlerTable().find(selectorName);
    if (found == handlerTable().end()) return QCoreLayer::onResolveKELSTControlSelector(target, selectorName);
    // The handler may outlive the layer, so it keeps a weak reference and does nothing once the
    // layer has gone. While it runs, the locked reference keeps the layer alive even if the action
    // removes it.
    engine::WeakPtr<QGameLayer> self(this);
    const Handler handler = found->second;
    return [self, handler](engine::Ref* sender, engine::Control::EventType event) {
        if (engine::RefPtr<QGameLayer> layer = self.lock()) (layer.get()->*handler)(sender, event);
    };
}

void QGameLayer::playClickSound() {
    PzCoreAudio::instance().playEFSound(_clickSound, -1);
}

void QGameLayer::onMusic(engine::Ref*, engine::Control::EventType) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    // Switched first, because the picture and the argument of `_ctrlMusic` are both read from the
    // manager's new state.
    audio.switchBGMusic();
    _updateMusicControlBtnImg();
    _ctrlMusic(audio.isMusicOn(), _musicFile, kMusicVolume);
    playClickSound();
    onEvent("onMusic");
}

void QGameLayer::onEffect(engine::Ref*, engine::Control::EventType) {
    PzCoreAudio::instance().switchEFSound();
    _updateEfxControlBtnImg();
    // Heard only when effects were just switched on.
    playClickSound();
    onEvent("onEffect");
}

// The two switches flip independently: effects on with music off becomes effects off with music
// on. The event reported is that of `onEffect`.
void QGameLayer::onEffectWithMuisc(engine::Ref* sender, engine::Control::EventType event) {
    onEffect(sender, event);
    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.switchBGMusic();
    _ctrlMusic(audio.isMusicOn(), _musicFile, kMusicVolume);
}

void QGameLayer::_updateEfxControlBtnImg() {
    setButtonPicture(this, "btnEffect", PzCoreAudio::instance().isSoundOn() ? _efxBtnImg : _efxOffBtnImg);
}

void QGameLayer::_updateMusicControlBtnImg() {
    setButtonPicture(this, "btnMusic", PzCoreAudio::instance().isMusicOn() ? _musicBtnImg : _musicOffBtnImg);
}

void QGameLayer::_ctrlMusic(bool on, const std::string& musicFile, float volume) {
    PzCoreAudio& audio = PzCoreAudio::instance();
    if (!on) {
        // An empty name replaces the remembered one too; switching on with an empty name then
        // finds nothing to play.
        _musicFile = musicFile;
        audio.stopAllBG();
        return;
    }
    const std::string file = musicFile.empty() ? _musicFile : musicFile;
    // With no file given or remembered, this returns before `stopAllBG`, so music already playing
    // goes on.
    if (file.empty()) return;
    _musicFile = file;
    audio.stopAllBG();
    audio.playBGMusic(file, true);
    audio.setBGMusicVolume(volume);
}

// A hook for subclasses; this layer has nothing to pause.
void QGameLayer::_ctrlGamePause(bool) {}
