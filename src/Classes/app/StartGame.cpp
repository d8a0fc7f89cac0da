/// The game's start sequence, in its fixed order, and the services it leaves behind: the background and
/// foreground hooks, the shader cache, grey sprites and the switch to the line-game scene.
#include "app/StartGame.h"

#include "analytics/KelGoogleAnalytics.h"
#include "app/CGConst.h"
#include "app/RemoteConfig.h"
#include "app/TembrilABTest.h"
#include "app/Tembril_GameWorld.h"
#include "app/WXController.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/scene/WXGameView.h"
#include "jigsaw/data/JigsawStart.h"
#include "kelream/SceneEntry.h"
#include "sdk/VorlundSdk.h"
#include "ui/GameNodeLoaders.h"
#include "userStats/GTUser.h"
#include "util/CGString.h"
#include "util/PzCoreAudio.h"
#include "util/PzMultiLang.h"

bool g_release = true;
// Every handle is null until `fillEngineHandles` runs inside `StartGame`, so code that runs
// earlier has to ask the engine singletons directly.
EngineHandles g_engine;
WXController* wx_Ctrl = nullptr;

namespace {

constexpr const char* kGrayShader = "gray.fsh";
constexpr const char* kGrayProgram = "gray";

// The braces fill `EngineHandles` by position. The order here must therefore follow the order of
// the fields in the struct, and a field added there needs its value at the same place here.
void fillEngineHandles() {
    engine::Director* director = engine::Director::getInstance();
    g_engine = {engine::FileUtils::getInstance(),
                director,
                director->getScheduler(),
                engine::TextureCache::getInstance(),
                engine::SpriteFrameCache::getInstance(),
                director->getEventDispatcher(),
                engine::UserDefault::getInstance()};
}

/// The text of a resource, or empty (with a log line) when it cannot be found or read.
std::string readResource(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    // An empty file counts as unreadable, because a missing path and an empty read both end as
    // empty text. `cacheShader` relies on this and tests only for emptiness.
    if (text.empty()) engine::log("cacheShader: cannot read %s", name.c_str());
    return text;
}

}  // namespace

// Compares width over height with the design's 640 / 1136, about 0.563. A 1080 x 2340 frame has
// 0.4615, so the width stays 640 and the height grows to about 1386.7. A 1536 x 2048 frame has
// 0.75, so the height stays 1136 and the width becomes 852. An exact match takes the second branch
// and gives 640 x 1136. The frame height must not be zero, since it is a divisor.
DesignFit designFitForFrame(float frameWidth, float frameHeight) {
    // In single precision, as the screen's aspect is compared with the design's.
    const float aspect = frameWidth / frameHeight;
    const float design = kDesignWidth / kDesignHeight;
    if (design > aspect) return {engine::Size(kDesignWidth, kDesignWidth / aspect), true};
    return {engine::Size(kDesignHeight * aspect, kDesignHeight), false};
}

// Later steps read what earlier ones leave behind, so the order is part of the contract. The A/B
// record needs the stored first version code, and the loading scene starts the SDK with the group
// that the A/B record sets. Move a step only after checking what it reads and who reads its
// result.
void StartGame() {
    CP::initFirebaseRemoteConfig();
    VorlundSdk::getInstance()->setLogMode(true);
    fillEngineHandles();
    GameData::SharedData();
    g_lng = new PzMultiLang();
    g_lng->initWithPlist("");
    g_audio = &PzCoreAudio::instance();
    g_audio->initCoreAudio();
    g_World = Tembril_GameWorld::getInstance();
    wx_Ctrl = new WXController();
    // Has to come before `initABTest`, which compares the first version code with a limit of 8. On
    // a new install the code would still be 0 there and would pass for an old version.
    wx_Ctrl->initAdSDK_NoSendDataToSever();
    g_TBTest.initABTest();
    pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
    cacheShader("", kGrayShader, kGrayProgram);
    // Both globals point to the same audio object, which is already initialised at this point.
    g_snd = g_audio;
    g_const = CGConst::instance();
    g_str = CGString::instance();
    g_gt2 = gtuser2::GTUser::getInstance();
    g_rga = kelAnalytics::KelGoogleAnalytics::getInstance();
    // Comes after the globals above are set, because it shows the first scene and starts the SDK,
    // which takes its group from `g_TBTest` and its resume page from `g_cst`.
    wx_Ctrl->startLoadingGame();
    // The switch has its real value only after `initABTest`; before that it reads false and this
    // step would be skipped.
    if (g_TBTest.hasJigsaw()) startGame();
}

// Goes through `CGConst::instance()` and not `g_const`, which stays null until `StartGame` has set
// it, so the event name is available even if the hook runs earlier.
void pro_applicationDidEnterBackground() {
    PzCoreAudio::instance().onPause();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        CGConst::instance()->eventEnterBackground);
    VorlundSdk::getInstance()->applicationDidEnterBackground();
}

void pro_applicationWillEnterForeground() {
    PzCoreAudio::instance().onResume();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        CGConst::instance()->eventEnterForeground);
    VorlundSdk::getInstance()->applicationWillEnterForeground();
}

// Both sources are read before anything is built, and the program enters the cache only after a
// successful build. A failure therefore leaves nothing under the key, which is what `graySprite`
// tests for.
bool cacheShader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& key) {
    const std::string fragment = readResource(fragmentFile);
    if (fragment.empty()) return false;
    std::string vertex = engine::ProgramCache::kVertexShaderPositionTextureColor;
    // With no vertex file the engine's own source stays in use. A named file that cannot be read
    // is a failure and does not fall back to that source.
    if (!vertexFile.empty()) {
        vertex = readResource(vertexFile);
        if (vertex.empty()) return false;
    }
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str());
    if (!program) {
        engine::log("cacheShader: %s did not build", key.c_str());
        return false;
    }
    engine::ProgramCache::getInstance()->addGLProgram(program, key);
    return true;
}

// Turning grey off also works through the cache, by choosing the engine's standard program name.
// The lookup comes before the sprite is touched, so a missing program leaves its current state as
// it was.
void graySprite(engine::Sprite* sprite, bool gray) {
    if (!sprite) return;
    const char* name = gray ? kGrayProgram : engine::ProgramCache::kPositionTextureColor;
    // A program that failed to build is skipped: the sprite keeps its colours.
    if (!engine::ProgramCache::getInstance()->getGLProgram(name)) {
        engine::log("graySprite: no program %s", name);
        return;
    }
    sprite->setProgramState(engine::ProgramState::getOrCreateWithGLProgramName(name));
}

// The new scene replaces the running one even when the layer is null; the player then gets an
// empty scene and the log tells why.
void GoToTembrilGameScene(int) {
    engine::Scene* scene = engine::Scene::create();
    if (WXGameView* layer = WXGameView::Layer()) {
        scene->addChild(layer);
    } else {
        engine::log("GoToTembrilGameScene: the game layer did not load");
    }
    engine::Director::getInstance()->replaceScene(scene);
}

void updateLevelFinish() {}
