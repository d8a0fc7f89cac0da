/// The ad layer's clock in milliseconds and its touch test.
#include "ad/AdCommonUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace ad {

int64_t AdCommonUtils::millisecondNow() {
    return engine::Clock::instance().nowMillis();
}

bool AdCommonUtils::isTouchInNode(const engine::Touch* touch, const engine::Node* node) {
    if (touch == nullptr || node == nullptr) return false;
    const engine::Vec2 local = node->convertToNodeSpace(touch->getLocation());
    const engine::Size size = node->getBoundingBox().size;
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace ad
