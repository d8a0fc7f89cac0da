// Fingers of a test sent through the director's event dispatcher.
#include "support/Fingers.h"

#include "engine/core/EventDispatcher.h"

namespace tembril::test {

void sendTouch(engine::Director* director, FingerMap& fingers, engine::EventTouch::EventCode code, int id,
               const engine::Vec2& glPoint) {
    engine::RefPtr<engine::Touch>& finger = fingers[id];
    if (code == engine::EventTouch::EventCode::BEGAN || !finger) finger = engine::makeRef<engine::Touch>();
    const engine::Vec2 inView = director->convertToUI(glPoint);
    finger->setTouchInfo(id, inView.x, inView.y);
    engine::RefPtr<engine::EventTouch> event = engine::makeRef<engine::EventTouch>();
    event->setEventCode(code);
    event->setTouches({finger.get()});
    director->getEventDispatcher()->dispatchEvent(event);
    if (code == engine::EventTouch::EventCode::ENDED) fingers.erase(id);
}

}  // namespace tembril::test
