// The host's screen as its tree describes it, and finger moves sent as script commands.
#include "support/HostScreen.h"

#include <cmath>
#include <map>

namespace tembril::test {

// A box is x, y, width, height, so [10, 20, 30, 40] has its centre at (25, 40). If several nodes
// share the name, the first in the tree wins.
WindowPoint centreIn(const pz::Json& tree, const std::string& name) {
    for (const pz::Json& node : tree.array_items()) {
        if (node["name"].string_value() != name) continue;
        const pz::Json& box = node["box"];
        return {float(box[0].number_value() + box[2].number_value() / 2),
                float(box[1].number_value() + box[3].number_value() / 2)};
    }
    return {-1, -1};
}

WindowPoint centreOf(HostSession& host, const std::string& name) {
    return centreIn(host.askJson("tree"), name);
}

std::pair<WindowPoint, WindowPoint> guidedMove(HostSession& host, const std::function<pz::Json()>& look) {
    // Counts samples by whole pixel, so that tiny differences in position still count as the same
    // resting place.
    std::map<std::pair<int, int>, int> rests;
    for (int sample = 0; sample < 44; ++sample) {
        const auto [x, y] = centreIn(look ? look() : host.askJson("tree"), "spFingerDi");
        if (x >= 0) ++rests[{int(std::lround(x)), int(std::lround(y))}];
        host.ask("wait 0.05");
    }
    std::pair<int, int> first{-1, -1}, second{-1, -1};
    int firstCount = 0, secondCount = 0;
    // Keeps the two highest counts in one pass. For counts 5, 9, 7 the 9 pushes 5 down to second,
    // then 7 replaces it. With a single resting place the start stays (-1, -1).
    for (const auto& [point, count] : rests) {
        if (count > firstCount) {
            second = first, secondCount = firstCount;
            first = point, firstCount = count;
        } else if (count > secondCount) {
            second = point, secondCount = count;
        }
    }
    // The ring rests longer at the target (until it fades there) than at the start.
    return {{float(second.first), float(second.second)}, {float(first.first), float(first.second)}};
}

void fingerMove(HostSession& host, WindowPoint from, WindowPoint to) {
    const auto at = [](WindowPoint p) { return std::to_string(p.first) + " " + std::to_string(p.second); };
    host.ask("down 0 " + at(from));
    // Each `ask` waits for its answer before the next move goes out. From x = 0 to 120 the steps
    // send 10, 20 and so on up to 120, so the finger has arrived before it lifts.
    for (int step = 1; step <= 12; ++step) {
        const float t = float(step) / 12;
        host.ask("move 0 " +
                 at({from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t}));
    }
    host.ask("up 0 " + at(to));
}

}  // namespace tembril::test
