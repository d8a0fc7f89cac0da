// Fingers of a test, by id, sent through the director's event dispatcher at GL points.
#pragma once

#include <map>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace tembril::test {

using FingerMap = std::map<int, engine::RefPtr<engine::Touch>>;

/// Sends one touch event of finger `id`: a new finger on BEGAN, forgotten after ENDED.
void sendTouch(engine::Director* director, FingerMap& fingers, engine::EventTouch::EventCode code, int id,
               const engine::Vec2& glPoint);

}  // namespace tembril::test
