// Fingers of a test sent through the director's event dispatcher.
#include "support/Fingers.h"

#include <gtest/gtest.h>

#include "engine/core/EventDispatcher.h"
#include "support/Frames.h"

namespace tembril::test {

// The event is held by a reference for the whole dispatch. The finger is not copied: listeners get
// the caller's own object, which is how they can recognise it from one event to the next.
void dispatchTouch(engine::Director* director, engine::EventTouch::EventCode code, engine::Touch* finger) {
    engine::RefPtr<engine::EventTouch> event = engine::makeRef<engine::EventTouch>();
    event->setEventCode(code);
    event->setTouches({finger});
    director->getEventDispatcher()->dispatchEvent(event);
}

void sendTouch(engine::Director* director, engine::EventTouch::EventCode code, engine::Touch* finger,
               const engine::Vec2& glPoint, int id) {
    const engine::Vec2 inView = director->convertToUI(glPoint);
    finger->setTouchInfo(id, inView.x, inView.y);
    dispatchTouch(director, code, finger);
}

void sendTouch(engine::Director* director, FingerMap& fingers, engine::EventTouch::EventCode code, int id,
               const engine::Vec2& glPoint) {
    // `fingers[id]` adds an empty entry for an unknown id, so a move or end without a BEGAN still
    // gets a finger. BEGAN replaces the object even when the id is already present.
    engine::RefPtr<engine::Touch>& finger = fingers[id];
    if (code == engine::EventTouch::EventCode::BEGAN || !finger) finger = engine::makeRef<engine::Touch>();
    sendTouch(director, code, finger.get(), glPoint, id);
    // `finger` refers into the map, so the entry may go only after the dispatch, and `finger` must
    // not be used below this point.
    if (code == engine::EventTouch::EventCode::ENDED || code == engine::EventTouch::EventCode::CANCELLED)
        fingers.erase(id);
}

void tapAt(const engine::Vec2& glPoint) {
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Touch> finger = engine::makeRef<engine::Touch>();
    sendTouch(director, engine::EventTouch::EventCode::BEGAN, finger.get(), glPoint);
    runFrame();
    sendTouch(director, engine::EventTouch::EventCode::ENDED, finger.get(), glPoint);
    runFrame();
}

void tapMiddleOf(engine::Node* node) {
    // The assertion leaves only this helper: the calling test is marked failed but carries on.
    ASSERT_NE(node, nullptr);
    // Half the content size is the middle in the node's own space, (50, 20) for a node of 100 x
    // 40, hence the conversion to world space before the tap.
    const engine::Size& size = node->getContentSize();
    tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

}  // namespace tembril::test
