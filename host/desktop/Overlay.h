/// What the Java layer asks the host to show over the game: plain labelled placeholders (simulated ads). They are
/// drawn over the scene, inside the picture (the part of the window that shows the game, the phone's screen), with
/// their label centred in the engine's text, and one that will close counts its seconds down beneath it; they are
/// listed by `tree`, and a full-screen one takes every touch until it is removed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "util/Json.h"

namespace engine {
class Label;
class Renderer;
}  // namespace engine

namespace tembril::host {

class Overlay {
public:
    struct Item {
        std::string id;
        std::string label;
        engine::Rect area;  ///< Fractions of the picture from its bottom left.
        bool fullScreen = false;
        /// Seconds of game time until whoever showed it removes it, counted down on screen; 0: no countdown.
        double closesIn = 0;
    };

    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Shows an item, replacing one of the same id.
    void show(const Item& item);
    void remove(const std::string& id);
    bool empty() const { return _items.empty(); }
    /// Whether touches must be kept from the game.
    bool blocksTouches() const;
    /// Moves the countdowns on by a frame of game time.
    void advance(double seconds);

    /// Paints the items over what is drawn, in the order they came. `picture` is where the game is shown, in
    /// window pixels from the bottom left, in a window of size `window`. Needs the GL context.
    void draw(const engine::Rect& picture, const engine::Size& window);
    /// The items as `tree` lists them, after the scene's nodes: boxes in pixels from the top left of a window of
    /// size `window`.
    void appendTree(const engine::Rect& picture, const engine::Size& window, pz::Json::array& nodes) const;

    /// What a countdown with that many seconds left says: "Closes in 3 s", whole seconds rounded up.
    static std::string countdownText(double secondsLeft);

private:
    struct Shown {
        Item item;
        double secondsLeft = 0;
        engine::RefPtr<engine::Label> title;
        engine::RefPtr<engine::Label> countdown;
    };
    /// The label, and the countdown when there is one, centred in the panel (GL window pixels).
    void drawText(Shown& shown, const engine::Rect& panel);

    std::vector<Shown> _items;
    engine::RefPtr<engine::Renderer> _renderer;
};

}  // namespace tembril::host
