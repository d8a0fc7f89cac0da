// Fingers of a test sent through the director's event dispatcher at GL points.
#pragma once

#include <map>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace tembril::test {

using FingerMap = std::map<int, engine::RefPtr<engine::Touch>>;

/// Sends one touch event of a finger where it already is.
void dispatchTouch(engine::Director* director, engine::EventTouch::EventCode code, engine::Touch* finger);

/// Puts the finger at a GL point as finger `id`, then sends one touch event of it.
void sendTouch(engine::Director* director, engine::EventTouch::EventCode code, engine::Touch* finger,
               const engine::Vec2& glPoint, int id = 0);

/// Sends one touch event of finger `id` of the map: a new finger on BEGAN, forgotten after ENDED or CANCELLED.
void sendTouch(engine::Director* director, FingerMap& fingers, engine::EventTouch::EventCode code, int id,
               const engine::Vec2& glPoint);

/// One finger down and up at a GL point through the running director, a frame after each.
void tapAt(const engine::Vec2& glPoint);
/// The same at the middle of the node.
void tapMiddleOf(engine::Node* node);

}  // namespace tembril::test
