/// The delegate's bodies until the game's own start-up takes their place: a plain scene that says the game is
/// loading, and a frame loop that stops in the background.
#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
constexpr float kTextSize = 44;
constexpr engine::Color4B kBackdrop(18, 17, 34, 255);
constexpr engine::Color3B kText(214, 218, 240);

engine::Scene* loadingScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("loading");
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::LayerColor* backdrop = engine::LayerColor::create(kBackdrop, size.width, size.height);
    backdrop->setPosition(origin);
    scene->addChild(backdrop);
    engine::Label* text = engine::Label::createWithSystemFont("Loading…", engine::Label::kDefaultFont, kTextSize);
    text->setName("loadingText");
    text->setColor(kText);
    text->setPosition(origin + engine::Vec2(size.width / 2, size.height / 2));
    scene->addChild(text);
    return scene;
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    director->runWithScene(loadingScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

void AppDelegate::initGLContextAttrs() {}

// Until the start-up's shader cache lands, sprites keep their own program. (Declared in StartGame.h, whose
// design size would clash with this file's.)
namespace engine {
class Sprite;
}
void graySprite(engine::Sprite*, bool);
void graySprite(engine::Sprite*, bool) {}
