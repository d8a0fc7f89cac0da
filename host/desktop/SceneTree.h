/// What scripts see of the running scene: the visible nodes in drawing order, with their kind, name, frame, text
/// and box in window pixels, and a look-up of a visible node by name.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Types.h"
#include "util/Json.h"

namespace engine {
class Node;
}

namespace tembril::host {

/// [left, top, width, height] in window pixels from the top left.
struct WindowBox {
    float left = 0, top = 0, width = 0, height = 0;
    engine::Vec2 centre() const { return {left + width / 2, top + height / 2}; }
};

/// The visible nodes of the running scene in drawing order:
/// [{"type","name","frame","text","box":[l,t,w,h]}], a key with an empty value left out.
pz::Json visibleTree();

/// The first visible node of that name in drawing order, or null.
engine::Node* findVisibleNode(const std::string& name);

/// Where a node's content lies in the window.
WindowBox windowBox(const engine::Node& node);

/// The node's class name without its namespace, e.g. "Sprite".
std::string nodeTypeName(const engine::Node& node);

}  // namespace tembril::host
