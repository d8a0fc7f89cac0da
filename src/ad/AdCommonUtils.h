/// Two stateless helpers of the ad layer: the wall clock in milliseconds and a touch test against a node.
#pragma once

#include <cstdint>

namespace engine {
class Node;
class Touch;
}  // namespace engine

namespace ad {

class AdCommonUtils {
public:
    /// Wall-clock milliseconds, from the engine's clock.
    static int64_t millisecondNow();
    /// Whether the touch lies inside the node's own rectangle, from (0, 0) to its bounding box's size.
    static bool isTouchInNode(const engine::Touch* touch, const engine::Node* node);
};

}  // namespace ad
