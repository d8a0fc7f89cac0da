/// One run of the game inside the host: the view, the application delegate, the fingers, and the frame step
/// that both the window loop and scripts drive. Time inside a frame comes from the caller, so a script can make it
/// virtual.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "host/desktop/DesktopView.h"
#include "host/desktop/Overlay.h"

namespace engine {
class ApplicationDelegate;
}

namespace tembril::host {

/// One finger's place in window pixels.
struct FingerPoint {
    int id;
    float x, y;
};

class Stage {
public:
    /// Takes the view; the delegate must outlive the stage.
    Stage(DesktopView* view, engine::ApplicationDelegate& delegate);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// Hands the view to the director and lets the game start; false when the game says it cannot.
    bool launch();
    /// Ends the game: the director goes, with its scene. What goes with the scene may still call on the host
    /// (a full-screen ad that closes brings the banner back), so the host ends the stage while its hooks are
    /// connected. Once only; the destructor ends a stage that is still running.
    void end();

    /// Runs one frame of `seconds`: Java's queued answers, then timers, actions and (when `draw`) the picture.
    /// While the game is in the background only the clock moves.
    void frame(double seconds, bool draw);
    /// In a scripted run with a window: keeps the window answering and notices a resize or a close.
    void pumpWindowEvents();
    /// Whether the window was closed during a scripted run.
    bool isCloseRequested() const { return _closeRequested; }
    /// Draws the running scene now without moving time; returns the draw calls it took.
    unsigned drawNow();

    /// Sends the game to the background, once; and back, after Java's queued answers.
    void toBackground();
    void toForeground();
    bool isInBackground() const { return _background; }

    /// Fingers going down, moving, coming up or being cancelled, in one event. False with `error` for a finger
    /// that is already down (on down) or not down (otherwise). A finger that goes down on a bar beside the picture
    /// reaches nothing until it comes up.
    bool touch(engine::EventTouch::EventCode phase, const std::vector<FingerPoint>& points, std::string& error);
    /// Lifts every finger still down, as a cancel.
    void cancelTouches();
    /// The back key: pressed and released.
    void backKey();

    DesktopView* view() const { return _view.get(); }

    /// Shows or removes a placeholder; a full-screen one first cancels the fingers that are down.
    void showPlaceholder(const Overlay::Item& item);
    void removePlaceholder(const std::string& id) { _overlay.remove(id); }
    /// The visible nodes and then the placeholders, as `tree` lists them.
    pz::Json tree() const;

private:
    void drawOverlay();

    engine::RefPtr<DesktopView> _view;
    engine::ApplicationDelegate& _delegate;
    std::map<int, engine::RefPtr<engine::Touch>> _fingers;
    /// The fingers down that went down on a bar, not on the picture.
    std::set<int> _onBars;
    Overlay _overlay;
    bool _launched = false;
    bool _background = false;
    bool _closeRequested = false;
};

}  // namespace tembril::host
