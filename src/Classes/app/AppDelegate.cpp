/// The launch sequence the host runs once the GL context is ready, and the frame loop's stop and restart around
/// the background.
#include "app/AppDelegate.h"

#include <string>

#include "app/StartGame.h"
#include "app/StrayTemporaries.h"
#include "app/WXController.h"
#include "effects/BigFile.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"

namespace {

/// A resource folder an older release left in the writable path.
constexpr const char* kStaleFolder = "Riruro_quillop_5";
constexpr const char* kSearchPath = "res";
constexpr double kFrameInterval = 1.0 / 60;
constexpr const char* kEmptyPicture = "000.png";

void removeStaleFolders() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    // Both spellings: with and without a separator after the writable path.
    for (const std::string& path : {writable + "/" + kStaleFolder, writable + kStaleFolder}) {
        if (files->isDirectoryExist(path) || files->isFileExist(path)) files->removeDirectory(path);
    }
}

void fitDesignSize(engine::GLView* view) {
    const engine::Size frame = view->getFrameSize();
    const DesignFit fit = designFitForFrame(frame.width, frame.height);
    view->setDesignResolutionSize(
        fit.size.width, fit.size.height,
        fit.widthFixed ? engine::ResolutionPolicy::FIXED_WIDTH : engine::ResolutionPolicy::FIXED_HEIGHT);
}

void setEngineSwitches() {
    engine::StrataConfig::setIgnoreSTBPath(true);
    engine::StrataConfig::setAutoAddSingleImage2Cache(true);
    engine::StrataConfig::setSTBParticleUseEmitrate(true);
    engine::StrataConfig::setParticleVisibleReset(true);
    engine::StrataConfig::setDefaultEmptyPic(kEmptyPicture);
    engine::StrataConfig::setAndroidMp3ReplaceOgg(true);
}

}  // namespace

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
}

bool AppDelegate::applicationDidFinishLaunching() {
    removeStaleFolders();
    removeStrayTemporaries();
    BigFile::getInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setTimeScale(1.0f);
    // The host installs the view before launch; a second launch keeps it too.
    engine::GLView* view = director->getOpenGLView();
    if (!view) engine::log("launch: no GL view; the design size stays unset");
    engine::FileUtils::getInstance()->addSearchPath(kSearchPath);
    // The loading scene adds its own sheet synchronously at the end of the start; its picture is decoded from
    // here on, beside the steps in between, so that the scene finds it ready or nearly so.
    engine::SpriteFrameCache::getInstance()->prefetchSpriteFramesWithFile(WXController::kLoadingSheet);
    if (!g_release) director->setDisplayStats(true);
    director->setAnimationInterval(kFrameInterval);
    if (view) fitDesignSize(view);
    setEngineSwitches();
    StartGame();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    pro_applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    pro_applicationWillEnterForeground();
}
