/// The game's life inside the host: start, frames, background and foreground, touches and the back key.
#include "host/desktop/Stage.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/java/CallbackQueue.h"
#include "host/desktop/SceneTree.h"

namespace tembril::host {

Stage::Stage(DesktopView* view, engine::ApplicationDelegate& delegate) : _view(view), _delegate(delegate) {}

Stage::~Stage() {
    end();
}

void Stage::end() {
    cancelTouches();
    if (std::exchange(_launched, false)) engine::Director::destroyInstance();
    engine::Application::instance().setDelegate(nullptr);
}

bool Stage::launch() {
    engine::Application::instance().setDelegate(&_delegate);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(_view.get());
    _launched = true;
    const bool started = _delegate.applicationDidFinishLaunching();
    // The game has fitted its design size to the picture: a resized window from now on scales the same picture.
    _view->keepPicture();
    return started;
}

void Stage::frame(double seconds, bool draw) {
    if (_background) {
        // Nothing ticks in the background, but the wall clock goes on.
        engine::Clock::instance().advance(seconds);
        return;
    }
    // Countdowns move first, on the same span as the Java clock, so that one shown during this frame starts whole.
    _overlay.advance(seconds);
    engine::java::deliverQueuedCallbacks(seconds);
    engine::Director* director = engine::Director::getInstance();
    // The callbacks may have sent the game to the background.
    director->mainLoop(static_cast<float>(seconds), draw && !_background);
    if (draw && !_background) {
        drawOverlay();
        _view->swapBuffers();
    }
}

unsigned Stage::drawNow() {
    engine::Director* director = engine::Director::getInstance();
    director->drawScene();
    const unsigned calls = director->getDrawCalls();
    drawOverlay();
    // This picture is never swapped, and a software driver keeps every texture and buffer that queued drawing
    // names, even those the game has deleted since, until that drawing is done.
    _view->finishDrawing();
    return calls;
}

void Stage::pumpWindowEvents() {
    if (_view->isHeadless()) return;
    // A script drives the input; the window only reports its size and its closing.
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) _closeRequested = true;
        if (event.type != SDL_WINDOWEVENT) continue;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _view->windowResized();
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
    }
}

void Stage::drawOverlay() {
    _overlay.draw(_view->picture(), _view->getWindowSize());
}

void Stage::showPlaceholder(const Overlay::Item& item) {
    if (item.fullScreen) cancelTouches();
    _overlay.show(item);
}

pz::Json Stage::tree() const {
    pz::Json::array nodes = visibleTree().array_items();
    _overlay.appendTree(_view->picture(), _view->getWindowSize(), nodes);
    return pz::Json(std::move(nodes));
}

void Stage::toBackground() {
    if (_background) return;
    cancelTouches();
    _background = true;
    _delegate.applicationDidEnterBackground();
}

void Stage::toForeground() {
    if (!_background) return;
    engine::java::deliverQueuedCallbacks(0);
    _background = false;
    _delegate.applicationWillEnterForeground();
}

bool Stage::touch(engine::EventTouch::EventCode phase, const std::vector<FingerPoint>& points, std::string& error) {
    using Code = engine::EventTouch::EventCode;
    std::vector<engine::RefPtr<engine::Touch>> changed;
    for (const FingerPoint& point : points) {
        const auto found = _fingers.find(point.id);
        if (phase == Code::BEGAN && found != _fingers.end()) {
            error = "finger " + std::to_string(point.id) + " is already down";
            return false;
        }
        if (phase != Code::BEGAN && found == _fingers.end()) {
            error = "finger " + std::to_string(point.id) + " is not down";
            return false;
        }
        for (const FingerPoint& other : points) {
            if (&other != &point && other.id == point.id) {
                error = "finger " + std::to_string(point.id) + " appears twice";
                return false;
            }
        }
        changed.push_back(found == _fingers.end() ? engine::makeRef<engine::Touch>() : found->second);
    }
    std::vector<engine::Touch*> touches;
    for (size_t i = 0; i < points.size(); ++i) {
        const int id = points[i].id;
        changed[i]->setTouchInfo(id, points[i].x, points[i].y);
        // A finger that went down on a bar beside the picture touches nothing, until it is lifted.
        if (phase == Code::BEGAN && !_view->isOnPicture(points[i].x, points[i].y)) _onBars.insert(id);
        if (!_onBars.count(id)) touches.push_back(changed[i].get());
        if (phase == Code::BEGAN) _fingers[id] = changed[i];
        if (phase == Code::ENDED || phase == Code::CANCELLED) {
            _fingers.erase(id);
            _onBars.erase(id);
        }
    }
    if (touches.empty() || _background || _overlay.blocksTouches()) return true;
    engine::EventTouch event;
    event.setEventCode(phase);
    event.setTouches(touches);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return true;
}

void Stage::cancelTouches() {
    if (_fingers.empty()) return;
    std::vector<FingerPoint> points;
    for (const auto& [id, finger] : _fingers) {
        const engine::Vec2 at = finger->getLocationInView();
        points.push_back({id, at.x, at.y});
    }
    std::string ignored;
    touch(engine::EventTouch::EventCode::CANCELLED, points, ignored);
}

void Stage::backKey() {
    if (_background) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventKeyboard pressed(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&pressed);
    engine::EventKeyboard released(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&released);
}

}  // namespace tembril::host
