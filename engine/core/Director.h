/// The director runs the frame loop: it owns the running scene, the scheduler, the action manager, the event
/// dispatcher and the renderer. A new scene enters on the next frame, after the old one has left and been destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Label;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    /// Tears the director down: the scene goes, the caches empty, services reset. Tests and the host's exit call it.
    static void destroyInstance();

    // Scenes.
    void runWithScene(Scene* scene);
    /// The new scene takes over at the start of the next frame; the old one leaves and is destroyed first.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }

    // Services.
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    TextureCache* getTextureCache() const { return _textureCache; }
    /// The render layer registers its texture cache here; the director does not own it.
    void setTextureCache(TextureCache* cache) { _textureCache = cache; }
    /// Runs at `destroyInstance`, after the scene has gone and before the services go (caches empty here).
    void addShutdownHandler(std::function<void()> handler) { _shutdownHandlers.push_back(std::move(handler)); }
    /// Runs at `purgeCachedData`.
    void addPurgeHandler(std::function<void()> handler) { _purgeHandlers.push_back(std::move(handler)); }

    // The view and its sizes.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    /// The design size.
    Size getWinSize() const;
    Size getVisibleSize() const;
    /// The window's size in pixels.
    Size getFrameSize() const;
    /// Dots per inch of the screen.
    int getDPI() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    float getContentScaleFactor() const { return 1.0f; }

    // The loop.
    /// Runs one frame: timers and updates, actions, then drawing if a view is set and `draw` is true.
    /// The host calls it; `dt` is the frame's span in seconds.
    void mainLoop(float dt, bool draw = true);
    /// Draws the running scene into the current framebuffer without advancing time.
    void drawScene();
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    /// Stops and restarts the frame loop (the host stops calling `mainLoop` while stopped).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    /// Pauses timers and actions while drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    /// Time runs this much faster than the wall.
    void setTimeScale(float scale);
    float getTimeScale() const;

    /// Shows frame rate, draw calls and live objects in the bottom left corner.
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    /// Draw calls of the last drawn frame.
    unsigned getDrawCalls() const;

    /// Drops cached textures and frames that nothing uses.
    void purgeCachedData();

private:
    void drawStats();
    Director();
    ~Director();
    void setNextScene();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;
    GLView* _view = nullptr;
    double _animationInterval = 1.0 / 60;
    float _deltaTime = 0;
    uint64_t _totalFrames = 0;
    bool _animating = true;
    bool _paused = false;
    bool _displayStats = false;
    Label* _statsLabel = nullptr;
    float _statsElapsed = 0;
    unsigned _statsFrames = 0;
    unsigned _drawCalls = 0;
    TextureCache* _textureCache = nullptr;
    std::vector<std::function<void()>> _shutdownHandlers;
    std::vector<std::function<void()>> _purgeHandlers;
};

}  // namespace engine
