// The layer tests' fixture: compiled scenes, registered loaders, a running scene and taps.
#include "UiFixture.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "kelream/SceneEntry.h"
#include "support/Fingers.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"

namespace tembril::test {
namespace {

// Builds the world each layer test runs in and takes it down again. Setup compiles these scenes
// into the data directory, adds the search paths, registers the loaders and starts a scene; only
// then can loadScreen() read the fixture screen by name.
constexpr const char* kFixtures[] = {"ui_screen", "ui_button", "rateLayer", "rateLayer_2"};

void compileFixture(const std::string& name) {
    const std::string command = "/usr/bin/python3 '" + sourcePath("tools/scene/scene.py") + "' '" +
                                sourcePath("tests/ui/fixtures/" + name + ".yaml") + "' '" + dataDir() + name +
                                ".kelream' --res '" + assetsDir() + "res'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace

void UiTest::SetUp() {
    context = std::make_unique<GLContext>(64, 64);
    ASSERT_TRUE(context->ok()) << context->error();
    for (const char* name : kFixtures)
        compileFixture(name);
    engine::FileUtils::getInstance()->addSearchPath(dataDir());
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    NodeLoaderPairs loaders = gameNodeLoaders();
    loaders.emplace_back("UiTestScreen", QCoreLayerLoaderT<UiTestScreen>::loader());
    // This runs for every test, but a keyword already known keeps its first loader, so repeating
    // it is harmless.
    pz::stb::registerNodeLoaderLibrary(loaders);
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrame();
}

void UiTest::TearDown() {
    // The fixture's own reference goes first, then the director, then whatever waits in the
    // autorelease pool. The GL context is a member and outlives all three.
    scene = nullptr;
    engine::Director::destroyInstance();
    engine::AutoreleasePool::current().drain();
}

void UiTest::play(float seconds) {
    // Adding a half rounds to the nearest frame: 0.2 s gives 12 and 0.3 s gives 18.
    runFrames(static_cast<int>(seconds * 60 + 0.5f));
}

void UiTest::tap(engine::Node* node) {
    tapMiddleOf(node);
}

UiTestScreen* UiTest::loadScreen() {
    auto* screen = pz::stb::safeLoadFromSTB<UiTestScreen>("ui_screen", nullptr);
    if (screen) scene->addChild(screen);
    runFrame();
    return screen;
}

}  // namespace tembril::test
