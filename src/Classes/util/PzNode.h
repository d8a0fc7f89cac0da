/// Geometry and touch helpers for engine nodes: boxes and corners, anchors and centring, world and node points,
/// one-by-one touch listeners, the touch shield that keeps touches inside a node from what lies below, and a
/// debug outline. Points and sizes are the engine's. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Action;
class Event;
class Node;
class Scene;
class Touch;
}  // namespace engine

namespace pz::node {

/// Tags reserved on scene nodes: the touch shield and the debug outline.
constexpr int kTouchShieldTag = 8989;
constexpr int kDebugOutlineTag = -887;

using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
using TouchHandler = std::function<void(engine::Touch*, engine::Event*)>;

/// The node's box in its parent's space; `inWorld` puts its origin at the node's (0, 0) in world space.
engine::Rect boundingBox(const engine::Node* node, bool inWorld);
/// The point of that box at a fraction of its size.
engine::Vec2 posAtNode(const engine::Node* node, const engine::Vec2& fraction, bool inWorld);
/// The corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
std::array<engine::Vec2, 4> vertsFromRect(const engine::Rect& rect);
/// The corners of the node's content rectangle in world space, in the same order.
std::array<engine::Vec2, 4> contentVerts(const engine::Node* node);
/// Stops the node's actions, then runs the action.
void runActionNew(engine::Node* node, engine::Action* action);
/// A world point as a fraction of the node's content size; an axis of size 0 gives 0.
engine::Vec2 worldPos2NodeAnchor(const engine::Node* node, const engine::Vec2& worldPoint);
/// A new anchor that leaves the (unrotated) node where it was drawn.
void adjustNodeAnchor(engine::Node* node, const engine::Vec2& anchor);
void addNode2Center(engine::Node* parent, engine::Node* child, int zOrder);
/// Centres the node in its parent; a node without a parent stays where it is.
void adjustNode2Center(engine::Node* node);
/// Whether an ancestor (not the node itself) is hidden.
bool hasHiddenParents(const engine::Node* node);
/// Moves the node to another parent keeping its actions, timers and z-order.
void changeParentNode(engine::Node* node, engine::Node* newParent);
/// The node's position in world space; without a parent its position already is.
engine::Vec2 nodePos2WorldPos(const engine::Node* node);
/// Draws the node's content outline and anchor dot in `color`; a later call replaces the outline.
void debugDrawLayer(engine::Node* node, const engine::Color4F& color, const std::string& name);
bool isTouchedInNode(const engine::Node* node, const engine::Touch* touch);
/// The scene about to take over when a change is pending, else the running one.
engine::Scene* getVisualScene();
/// Per cent of the visible size, measured from (0, 0).
engine::Vec2 posInVisibleSize(float percentX, float percentY);
/// A one-by-one listener at the node's drawing order with the callbacks that are set.
void addSingleTouchListener(engine::Node* node, TouchBegan began, TouchHandler moved, TouchHandler ended,
                            TouchHandler cancelled, bool swallow);
/// A swallowing listener that claims every touch, or only those inside the node; `began`'s own answer is ignored.
void addSwallowTouchToNode(engine::Node* node, TouchBegan began, TouchHandler ended, bool onlyInside,
                           TouchHandler cancelled);
/// false adds the touch shield (once), true removes it.
void setNodeUserEnable(engine::Node* node, bool enable);
/// Self test: the centre of the visible size, with the visual scene.
void pzTest();

}  // namespace pz::node

namespace pzui {

engine::Vec2 getCenterPosInNode(const engine::Node* node);
engine::Vec2 getTopCenterPosInNode(const engine::Node* node);
engine::Vec2 getCenterPosInWorld(const engine::Node* node);
engine::Vec2 getCenterTopPosInWorld(const engine::Node* node);

}  // namespace pzui
