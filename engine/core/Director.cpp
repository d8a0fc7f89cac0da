/// The director: scenes, services and the frame loop.
///
/// A frame runs: the pending scene takes over (the old one leaves and is destroyed first), timers and updates,
/// actions, drawing, then the end-of-frame pool drains.
#include "engine/core/Director.h"

#include "engine/actions/Action.h"
#include "engine/core/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

Director* g_director = nullptr;

// Screens of unknown density are taken as medium density.
constexpr int kDefaultDPI = 160;

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    delete g_director;
    g_director = nullptr;
}

Director::Director() {
    // The services exist before any node, since every node holds them.
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    _renderer = new Renderer();
}

Director::~Director() {
    // A destructor further down may ask for the director; it must see this one, not make a new one.
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        std::exchange(_runningScene, nullptr)->release();
    }
    if (_nextScene) std::exchange(_nextScene, nullptr)->release();
    if (_statsLabel) std::exchange(_statsLabel, nullptr)->release();
    AutoreleasePool::current().drain();
    for (auto& handler : _shutdownHandlers)
        handler();
    _shutdownHandlers.clear();
    // The transfers have stopped. Answers that arrived for a frame that will not come hold their requests and a
    // reference to the scheduler, which holds them in turn: they go now, undelivered.
    _scheduler->discardMainThreadFunctions();
    AutoreleasePool::current().drain();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    if (_view) {
        _view->end();
        std::exchange(_view, nullptr)->release();
    }
    std::exchange(_renderer, nullptr)->release();
    // Nodes still alive elsewhere hold their own references to the services.
    std::exchange(_scheduler, nullptr)->release();
    std::exchange(_actionManager, nullptr)->release();
    std::exchange(_eventDispatcher, nullptr)->release();
    AutoreleasePool::current().drain();
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* incoming = std::exchange(_nextScene, nullptr);
    if (incoming == _runningScene) {
        incoming->release();
        return;
    }
    if (Scene* outgoing = std::exchange(_runningScene, nullptr)) {
        // Leaves, and is destroyed unless the game holds it, before the new scene enters.
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
    }
    _runningScene = incoming;
    _runningScene->onEnter();
    if (_runningScene == incoming) incoming->onEnterTransitionDidFinish();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getFrameSize() const {
    return _view ? _view->getFrameSize() : Size::ZERO;
}

int Director::getDPI() const {
    return _view ? _view->getDPI() : kDefaultDPI;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    if (_view) return _view->viewToGL(viewPoint);
    return Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    if (_view) return _view->glToView(glPoint);
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

void Director::mainLoop(float dt, bool draw) {
    const RefPtr<Scheduler> scheduler(_scheduler);
    if (_nextScene) setNextScene();
    _deltaTime = dt < 0 ? 0 : dt;
    // A fixed clock stands for a scripted run: its wall time moves with the frames.
    Clock::instance().advance(_deltaTime);
    if (_animating && !_paused) {
        _scheduler->update(_deltaTime);
        _actionManager->update(_deltaTime * _scheduler->getTimeScale());
    }
    if (draw && _animating) drawScene();
    ++_totalFrames;
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    _drawCalls = 0;
    // Without a GL context there is nothing to draw into.
    if (!_runningScene || !_view || !_view->isOpenGLReady()) return;
    const Size design = getWinSize();
    _view->setViewPortInPoints(0, 0, design.width, design.height);
    _renderer->clear();
    _renderer->setProjection(Renderer::orthographic(design));
    _runningScene->visit(_renderer, Mat4(1.0f), 0);
    if (_displayStats) drawStats();
    _renderer->render();
    _drawCalls = _renderer->getDrawCalls();
}

/// The statistics overlay: its text changes four times a second so that it stays readable.
void Director::drawStats() {
    constexpr float kRefreshSeconds = 0.25f;
    if (!_statsLabel) {
        _statsLabel = Label::createWithSystemFont("", "Quicksand", 22);
        _statsLabel->retain();
        _statsLabel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        _statsLabel->setColor(Color3B(255, 255, 160));
        _statsElapsed = kRefreshSeconds;
    }
    _statsElapsed += _deltaTime;
    ++_statsFrames;
    if (_statsElapsed >= kRefreshSeconds) {
        char text[96];
        const float fps = _statsElapsed > 0 ? float(_statsFrames) / _statsElapsed : 0;
        std::snprintf(text, sizeof text, "%.1f fps\n%u draw calls\n%zu objects", fps, _renderer->getDrawCalls(),
                      Ref::liveObjectCount());
        _statsLabel->setString(text);
        _statsElapsed = 0;
        _statsFrames = 0;
    }
    const Vec2 origin = getVisibleOrigin();
    _statsLabel->setPosition(origin.x + 8, origin.y + 8);
    _statsLabel->visit(_renderer, Mat4(1.0f), 0);
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

void Director::setTimeScale(float scale) {
    _scheduler->setTimeScale(scale < 0 ? 0 : scale);
}

float Director::getTimeScale() const {
    return _scheduler->getTimeScale();
}

unsigned Director::getDrawCalls() const {
    return _drawCalls;
}

void Director::purgeCachedData() {
    for (auto& handler : _purgeHandlers)
        handler();
}

}  // namespace engine
