/// The after-game overlay: the score and the best score over a finished game and, when the game earned jigsaw
/// pieces, one or two piece panels that fly off on "continue"; the wall then receives the counts and where the
/// pieces flew from. Without pieces it leads to the wall in play mode. No screen opens it.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/widgets/Control.h"
#include "util/PzModule.h"

namespace engine {
class ControlButton;
class Node;
}  // namespace engine

class QCoreLayer;

class OverLayer : public PzModule, public engine::Ref {
public:
    using DoneCallback = std::function<void()>;

    // Scene files.
    static constexpr const char* kRootFile = "overLayer_touch_new.kelream";
    static constexpr const char* kPanelFile = "overLayer3_fragment.kelream";
    /// The one-shot key of the continue button's enabling.
    static constexpr const char* kButtonEnableKey = "ButtonEnableDelay";

    /// The one overlay, from load time.
    static OverLayer* getInstance();

    OverLayer();
    ~OverLayer() override;

    /// Builds the overlay and adds it to `parent`; returns its root, or null (changing nothing) while one is
    /// shown. The last flag is ignored.
    QCoreLayer* showOverLayer3At(engine::Node* parent, bool recordMode, int pieces, int storyPieces, int score,
                                 int highScore, const DoneCallback& done, bool unused);
    void createOverLayer3();
    void showOverLayer3(engine::Node* parent);
    /// The continue button's handler for all its events.
    void clickContinueButton(engine::Ref* sender, engine::Control::EventType event);
    /// Forgets the overlay's layers (without removing them) and every stored value.
    void clean();

    QCoreLayer* root() const { return _root; }
    QCoreLayer* piecesLayer() const { return _piecesLayer; }
    QCoreLayer* normalPanel() const { return _normalPanel; }
    QCoreLayer* storyPanel() const { return _storyPanel; }

private:
    void continueStep();
    void finish();
    void playPanelIn(QCoreLayer* panel, bool story, int count);
    int panelCount() const;

    // The layers live in the scene; held so that a late timeline callback finds them.
    engine::RefPtr<QCoreLayer> _root;
    engine::RefPtr<QCoreLayer> _piecesLayer;
    engine::RefPtr<QCoreLayer> _normalPanel;
    engine::RefPtr<QCoreLayer> _storyPanel;
    engine::WeakPtr<engine::ControlButton> _continueButton;
    bool _recordMode = false;
    int _pieces = 0;
    int _storyPieces = 0;
    int _score = 0;
    int _highScore = 0;
    DoneCallback _done;
};
