/// The after-game overlay: score, best score and the earned piece panels, leading to the picture wall.
#include "jigsaw/scenes/OverLayer.h"

#include <string>

#include "ad/GameAdFunctions.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "kelream/SceneEntry.h"
#include "ui/PvmLib.h"
#include "ui/QCoreLayer.h"
#include "util/CGString.h"
#include "util/PzLabel.h"

namespace {

// Root timelines.
constexpr const char* kOpenIn = "openAni_in";
constexpr const char* kOpenInRecord = "openAni_PiecesRecord_in";
constexpr const char* kOpenOut = "openAni_out";
constexpr const char* kOpenOutRecord = "openAni_PiecesRecord_out";
// Added to the plain root timelines when no pieces were earned, which gives
// "openAni_in_nofragment" and "openAni_out_nofragment"; the record timelines are used without it.
constexpr const char* kNoFragment = "_nofragment";
// Pieces-layer timelines, by the number of panels.
constexpr const char* kPiecesIn[] = {"", "openAni_Pieces_1normal", "openAni_Pieces_2normal"};
// Indexed by panelCount(), like kPiecesIn. Slot 0 only keeps the index equal to the count: both
// tables are read behind a check that at least one panel exists.
constexpr const char* kPiecesOut[] = {"", "openAni_Pieces_1", "openAni_Pieces_2"};
// Panel timelines.
constexpr const char* kPanelIn = "openAni_Pieces";
constexpr const char* kPanelInStory = "openAni_Pieces_green";
constexpr const char* kPanelShort = "_short";
constexpr const char* kPanelLoop = "openAni_Pieces_normal";
constexpr const char* kPanelLoopStory = "openAni_Pieces_normal_green";
// The interstitial shown once the overlay is up, and the wait after it.
constexpr const char* kAdPage = "Before";
constexpr float kAfterAdDelay = 0.2f;
constexpr float kScoreCountSeconds = 1.0f;
constexpr const char* kRecordSkelAnimation = "1";

// Returns null for a null layer, so the label helpers can be used on parts of the overlay that did
// not load.
engine::Label* labelOf(QCoreLayer* layer, const char* name) {
    return layer ? layer->getMember<engine::Label>(name) : nullptr;
}

void setLabel(QCoreLayer* layer, const char* name, const std::string& text) {
    if (engine::Label* label = labelOf(layer, name)) label->setString(text);
}

void setVisible(QCoreLayer* layer, const char* name, bool visible) {
    if (engine::Node* node = layer ? layer->getMember(name) : nullptr) node->setVisible(visible);
}

std::string localized(const char* key) {
    return CGString::instance()->lString(key);
}

/// Where a panel's pieces fly from, in world space.
engine::Vec2 piecesOrigin(QCoreLayer* panel) {
    engine::Node* node = panel ? panel->getMember("lnJigsawPieces") : nullptr;
    // Without the marker node the panel's own origin stands in for it, and without a panel the
    // result is the zero point.
    if (!node) return panel ? panel->convertToWorldSpaceAR(engine::Vec2()) : engine::Vec2();
    engine::Node* parent = node->getParent();
    // A node's position is expressed in its parent's space, so the parent does the conversion; a
    // node without a parent has no space to convert from and its position is returned as it is.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

OverLayer* OverLayer::getInstance() {
    // Kept for the whole run, like every service.
    static OverLayer* const instance = new OverLayer();
    return instance;
}

OverLayer::OverLayer() = default;
OverLayer::~OverLayer() = default;

QCoreLayer* OverLayer::showOverLayer3At(engine::Node* parent, bool recordMode, int pieces, int storyPieces, int score,
                                        int highScore, const DoneCallback& done, bool) {
    // The stored counts, scores and callback belong to the overlay on show, so a second request
    // must be refused before it overwrites them.
    if (_root) return nullptr;
    _recordMode = recordMode;
    _pieces = pieces;
    _storyPieces = storyPieces;
    _score = score;
    _highScore = highScore;
    _done = done;
    // createOverLayer3() takes no arguments and reads the fields set above, so they have to be
    // stored first. _root is still null afterwards if the scene file did not load.
    createOverLayer3();
    if (!_root) return nullptr;
    showOverLayer3(parent);
    return _root;
}

// Counts the panels that were really created, not the piece counts asked for, so a panel file that
// fails to load lowers it. The result is 0, 1 or 2 and serves as the index into the pieces-layer
// timelines.
int OverLayer::panelCount() const {
    return (_normalPanel ? 1 : 0) + (_storyPanel ? 1 : 0);
}

// Plays the entry timeline and, from its end callback, the resting one. A story panel outside
// record mode, for example, plays "openAni_Pieces_green_short" and then
// "openAni_Pieces_normal_green".
void OverLayer::playPanelIn(QCoreLayer* panel, bool story, int count) {
    if (!panel) return;
    std::string in = story ? kPanelInStory : kPanelIn;
    if (!_recordMode) in += kPanelShort;
    const std::string loop = story ? kPanelLoopStory : kPanelLoop;
    // The callback runs at the end of the timeline, when the panel may already be gone; the weak
    // pointer lets it notice that without keeping the panel alive.
    engine::WeakPtr<QCoreLayer> weak(panel);
    panel->playAnimation(
        in,
        [weak, loop] {
            if (QCoreLayer* alive = weak.get()) alive->playAnimation(loop, {}, false);
        },
        false);
    setLabel(panel, "lbPiecesTip", std::to_string(count));
    pvm::lib::centerNode(panel, false);
}

// Builds the whole tree, fills in its texts and starts the entry timelines, but does not attach
// the root to a parent. It works from the stored fields, and only a missing root file stops it;
// every other missing part is skipped.
void OverLayer::createOverLayer3() {
    _root = pz::stb::safeLoadFromSTB<QCoreLayer>(kRootFile, nullptr);
    if (!_root) return;
    _piecesLayer = _root->getMember<QCoreLayer>("overLayerMove");
    auto* button = _root->getMember<engine::ControlButton>("continueButton");
    _continueButton = button;

    // A count of zero or less means that no panel of that kind is built.
    const bool hasNormal = _pieces >= 1;
    const bool hasStory = _storyPieces >= 1;
    auto holder = [this](const char* name) { return _piecesLayer ? _piecesLayer->getMember(name) : nullptr; };
    // If the holder is missing the panel is still returned, only unattached, and it counts in
    // panelCount() all the same.
    auto addPanel = [](engine::Node* into) -> QCoreLayer* {
        QCoreLayer* panel = pz::stb::safeLoadFromSTB<QCoreLayer>(kPanelFile, nullptr);
        if (panel && into) into->addChild(panel);
        return panel;
    };
    // Two panels go side by side into "place1" and "place2", while a single one of either kind
    // goes into "placeBoth". The holders that stay empty are hidden.
    if (hasNormal && hasStory) {
        setVisible(_piecesLayer, "placeBoth", false);
        _normalPanel = addPanel(holder("place1"));
        _storyPanel = addPanel(holder("place2"));
    } else if (hasNormal || hasStory) {
        QCoreLayer* panel = addPanel(holder("placeBoth"));
        (hasNormal ? _normalPanel : _storyPanel) = panel;
        setVisible(_piecesLayer, "place1", false);
        setVisible(_piecesLayer, "place2", false);
    } else if (_piecesLayer) {
        // Nothing will fly, so the layer leaves the tree. Clearing the pointer as well keeps the
        // timeline call below from playing on a detached layer.
        _piecesLayer->removeFromParent();
        _piecesLayer = nullptr;
    }
    if (_piecesLayer && panelCount() > 0) _piecesLayer->playAnimation(kPiecesIn[panelCount()], {}, false);
    playPanelIn(_normalPanel, false, _pieces);
    playPanelIn(_storyPanel, true, _storyPieces);

    if (!_recordMode) {
        // The current score counts up from "0" to _score outside record mode only; the best score
        // further down is written at once in both modes.
        if (engine::Label* score = labelOf(_root, "lbCurScoreO")) {
            score->setString("0");
            pz::label::labelNumPulseAction(score, _score, kScoreCountSeconds, "", "", CbCfg::instance()->scoreSound,
                                           false, 0.0f, {});
        }
    }
    setLabel(_root, "lbHighScoreO", std::to_string(_highScore));
    setLabel(_root, "lbCurScoreOT", localized("oLayer.CurScoreOT"));
    setLabel(_root, "lbHighScoreOT", localized("oLayer.HighScoreOT"));
    // The button stays off while the overlay opens; the end callback of the root's entry timeline
    // is what arranges for it to be switched on again.
    if (button) button->setEnabled(false);
    if (_recordMode) {
        if (auto* skel = _root->getMember<engine::SkeletonAnimation>("skel"))
            skel->setAnimation(0, kRecordSkelAnimation, false);
    }
    if (engine::Node* tap = _root->getMember("tapToContinue")) pvm::lib::_unifyTitle(tap, localized("7070.tap"), false);

    std::string in = _recordMode ? kOpenInRecord : kOpenIn;
    if (!_recordMode && !hasNormal && !hasStory) in += kNoFragment;
    engine::WeakPtr<engine::ControlButton> weakButton(button);
    // When the entry timeline ends, a ready interstitial is shown first and then the button is
    // enabled: after 0.2 seconds with an ad, with a wait of 0 without one.
    pvm::lib::playAnimation(
        _root, in,
        [weakButton] {
            float wait = 0.0f;
            if (hasInterstitialAd(kAdPage)) {
                showInterstitialAd(kAdPage, {}, false);
                wait = kAfterAdDelay;
            }
            // The enabling is scheduled on the button itself, so there is nothing to schedule once
            // it is gone. The scheduled step checks the weak pointer again, because the button can
            // also vanish during the wait.
            engine::ControlButton* alive = weakButton.get();
            if (!alive) return;
            alive->scheduleOnce(
                [weakButton](float) {
                    if (engine::ControlButton* target = weakButton.get()) target->setEnabled(true);
                },
                wait, kButtonEnableKey);
        },
        false, true);
    if (button) pvm::lib::addTargetWithActionForControlEvents(this, button, &OverLayer::clickContinueButton);
}

// With a null parent the root stays unattached, though still held by _root.
void OverLayer::showOverLayer3(engine::Node* parent) {
    if (parent && _root) parent->addChild(_root);
}

void OverLayer::clickContinueButton(engine::Ref*, engine::Control::EventType event) {
    pvm::lib::click(
        event, [this] { continueStep(); }, nullptr, "", "", "");
}

void OverLayer::continueStep() {
    if (!_root) return;
    if (engine::ControlButton* button = _continueButton.get()) {
        // A tap that arrives before the overlay is ready does nothing.
        if (!button->isEnabled()) return;
        // Switching the button off here makes a second tap during the closing timeline stop at the
        // check above, so the closing runs once.
        button->setEnabled(false);
    }
    // Capturing `this` is sound for the shared overlay, since getInstance() never destroys it.
    auto done = [this] { finish(); };
    if (panelCount() > 0) {
        if (_normalPanel) _normalPanel->playAnimation(kPanelLoop, {}, false);
        if (_storyPanel) _storyPanel->playAnimation(kPanelLoopStory, {}, false);
        // The root closes at the same time as the pieces layer but gets an empty callback:
        // finish() hangs on the pieces timeline alone and is therefore not called from both.
        pvm::lib::playAnimation(_root, _recordMode ? kOpenOutRecord : kOpenOut, {}, false, true);
        if (_piecesLayer) {
            pvm::lib::playAnimation(_piecesLayer, kPiecesOut[panelCount()], done, false, false);
            return;
        }
        // No layer to play on: the panels cannot fly, the wall still gets its pieces.
        finish();
        return;
    }
    // Without panels there is no pieces timeline to wait for, so the root's own closing timeline
    // carries finish().
    const std::string out = _recordMode ? std::string(kOpenOutRecord) : std::string(kOpenOut) + kNoFragment;
    pvm::lib::playAnimation(_root, out, done, false, false);
}

void OverLayer::finish() {
    // clean() clears _root, so a repeated call ends here and the wall is not opened twice.
    if (!_root) return;
    if (panelCount() > 0) {
        // Only the panels that exist add their keys: three normal pieces and no story pieces give
        // "pieces" = 3 with "x" and "y", and none of the story entries.
        JigsawSceneParams params{{"type", "unlock"}};
        if (_normalPanel) {
            const engine::Vec2 from = piecesOrigin(_normalPanel);
            params["pieces"] = _pieces;
            params["x"] = from.x;
            params["y"] = from.y;
        }
        if (_storyPanel) {
            const engine::Vec2 from = piecesOrigin(_storyPanel);
            params["piecesStory"] = _storyPieces;
            params["xStory"] = from.x;
            params["yStory"] = from.y;
        }
        // The origins and counts had to be copied into `params` before this, because clean() drops
        // the panels and zeroes the counts.
        clean();
        _toGalleryScene(params);
        return;
    }
    // Taken out first because clean() empties _done. Cleaning before the call also means the
    // callback finds the overlay free, so one that it opens is neither refused nor wiped
    // afterwards.
    DoneCallback done = std::move(_done);
    clean();
    if (done) done();
    _toGalleryScene({{"type", "play"}});
}

// Clearing _root is what allows the next showOverLayer3At() to go ahead.
void OverLayer::clean() {
    _root = nullptr;
    _piecesLayer = nullptr;
    _normalPanel = nullptr;
    _storyPanel = nullptr;
    _continueButton = nullptr;
    _recordMode = false;
    _pieces = 0;
    _storyPieces = 0;
    _score = 0;
    _highScore = 0;
    _done = nullptr;
}
