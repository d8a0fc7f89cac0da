/// The delegate's bodies until the game's own start-up takes their place: a plain scene that says the game is
/// loading, and a frame loop that stops in the background.
#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    engine::Scene* scene = engine::Scene::create();
    scene->setName("loading");
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
