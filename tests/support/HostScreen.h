// Reading the real host's screen from its "tree" answers, and moving a finger across it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "support/HostSession.h"
#include "util/Json.h"

namespace tembril::test {

/// A point in window pixels.
using WindowPoint = std::pair<float, float>;

/// The centre of the box of the node of that name in a "tree" answer; (-1, -1) when none of that name is shown.
WindowPoint centreIn(const pz::Json& tree, const std::string& name);
/// The same for what the host shows now.
WindowPoint centreOf(HostSession& host, const std::string& name);

/// Where the tutorial's ring of light rests longest during one loop of the hand: the start and the target.
/// `look` reads the screen for each sample; by default the host's "tree".
std::pair<WindowPoint, WindowPoint> guidedMove(HostSession& host, const std::function<pz::Json()>& look = {});

/// One finger down at one point, moved over twelve frames to the other, and lifted.
void fingerMove(HostSession& host, WindowPoint from, WindowPoint to);

}  // namespace tembril::test
