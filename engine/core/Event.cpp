/// Touch locations in the design space.
#include "engine/core/Event.h"

#include "engine/core/Director.h"

namespace engine {

// Stores raw view points and converts them through the director on every read, so a location
// follows the view set at that time.
Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(_point);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(_previousPoint);
}

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    _id = id;
    // The first call makes both points equal, so getDelta starts at zero.
    _previousPoint = _started ? _point : Vec2(viewX, viewY);
    _point = Vec2(viewX, viewY);
    if (!_started) {
        _startPoint = _point;
        _started = true;
    }
}

}  // namespace engine
