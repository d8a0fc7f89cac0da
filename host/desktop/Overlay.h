/// What the Java layer asks the host to show over the game: plain labelled placeholders (simulated ads). They are
/// drawn over the scene, inside the picture (the part of the window that shows the game, the phone's screen),
/// listed by `tree`, and a full-screen one takes every touch until it is removed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "util/Json.h"

namespace tembril::host {

class Overlay {
public:
    struct Item {
        std::string id;
        std::string label;
        engine::Rect area;  ///< Fractions of the picture from its bottom left.
        bool fullScreen = false;
    };

    /// Shows an item, replacing one of the same id.
    void show(const Item& item);
    void remove(const std::string& id);
    bool empty() const { return _items.empty(); }
    /// Whether touches must be kept from the game.
    bool blocksTouches() const;

    /// Paints the items over what is drawn, in the order they came. `picture` is where the game is shown, in
    /// window pixels from the bottom left.
    void draw(const engine::Rect& picture) const;
    /// The items as `tree` lists them, after the scene's nodes: boxes in pixels from the top left of a window of
    /// size `window`.
    void appendTree(const engine::Rect& picture, const engine::Size& window, pz::Json::array& nodes) const;

private:
    std::vector<Item> _items;
};

}  // namespace tembril::host
