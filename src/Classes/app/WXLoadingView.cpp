/// The loading screen: the game's sheets, pictures and sounds load in the background while a bar moves one
/// step per finished file; the owner's callback runs once the last one is in.
#include "app/WXLoadingView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "util/PzCoreAudio.h"
#include "util/PzLabel.h"

namespace {

constexpr const char* kProgressMember = "spProgress";
constexpr const char* kBackgroundMember = "sp_bg";
constexpr const char* kPlistSuffix = "plist";

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

WXLoadingView* WXLoadingView::create() {
    return newSceneLayer<WXLoadingView>();
}

// Replaces the whole list and has to be called before the layer first enters, because the names
// are read only then.
void WXLoadingView::setProLoadRes(const std::vector<std::string>& names) {
    _resources = names;
}

void WXLoadingView::onEnter() {
    QCoreLayer::onEnter();
    // Loading runs once per layer, however often it enters.
    if (_started) return;
    // Set before the work begins, so that entering again cannot start a second load, which would
    // reset the counters.
    _started = true;
    setUpProgressBar();
    coverWithBackground();
    loadingRes();
}

// The bar is optional. When the member is missing `_progressBar` stays null, and the code that
// moves or reads it tests for that.
void WXLoadingView::setUpProgressBar() {
    auto* sprite = getMember<engine::Sprite>(kProgressMember);
    if (!sprite) {
        engine::log("WXLoadingView: no member %s; loading goes on without a bar", kProgressMember);
        return;
    }
    _progressBar = pz::progress::createProgressBar(sprite, false);
    if (_progressBar) _progressBar->setPercentage(0);
}

void WXLoadingView::coverWithBackground() {
    engine::Node* background = getMember(kBackgroundMember);
    if (!background) {
        engine::log("WXLoadingView: no member %s", kBackgroundMember);
        return;
    }
    const engine::Size layer = getContentSize();
    const engine::Size picture = background->getContentSize();
    // A picture without a size would make the division below meaningless, so its scale is left
    // alone.
    if (picture.width <= 0 || picture.height <= 0) return;
    // The larger ratio makes the picture cover both sides, and what is left over runs past the
    // layer. For a 640 x 1420 layer and a 640 x 1136 picture the ratios are 1 and 1.25; at 1.25
    // the picture is 800 x 1420.
    background->setScale(std::max(layer.width / picture.width, layer.height / picture.height));
}

// Each name must lead to exactly one `loadResCallback`, whatever happens to its file, because the
// end of loading is found by counting. An empty list has nothing to count and finishes at once.
void WXLoadingView::loadingRes() {
    if (_resources.empty()) {
        loadingFinished1();
        return;
    }
    // The total is fixed before the first request, because a name of an unknown kind reports back
    // inside the loop and is compared with it.
    _total = static_cast<int>(_resources.size());
    _loaded = 0;
    // The list may not change under the loop: a callback of an earlier name can run before it ends only in a
    // later frame, but a copy costs nothing.
    const std::vector<std::string> names = _resources;
    for (const std::string& name : names) {
        if (contains(name, ".mp3")) {
            engine::WeakPtr<WXLoadingView> self(this);
            PzCoreAudio::instance().preload(name, [self](const std::string& loaded) {
                if (WXLoadingView* view = self.get()) view->loadResCallback(loaded);
            });
        } else if (contains(name, ".plist")) {
            loadSheet(name);
        } else if (contains(name, ".png") || contains(name, ".jpg")) {
            loadPicture(name);
        } else {
            // Nothing is loaded for other kinds of file, but they still count; otherwise the total
            // would not be reached and loading would not end.
            loadResCallback(name);
        }
    }
}

void WXLoadingView::loadSheet(const std::string& plistName) {
    const std::string suffix = kPlistSuffix;
    // The suffix has no dot, so the base keeps it: "pGame.plist" becomes "pGame.", which then
    // gives "pGame.webp" or "pGame.png".
    const std::string base =
        plistName.size() >= suffix.size() ? plistName.substr(0, plistName.size() - suffix.size()) : plistName;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string webp = base + "webp";
    // The webp picture is preferred when it can be found; the png name is used without a check.
    const std::string picture = files->fullPathForFilename(webp).empty() ? base + "png" : webp;
    engine::WeakPtr<WXLoadingView> self(this);
    engine::TextureCache::getInstance()->addImageAsync(picture, [self, plistName](engine::Texture2D* texture) {
        // The frames are registered before the file is counted, so they are ready when the last
        // count runs the finish callback. They are added even if the view has gone. A null texture
        // adds no frames but is still counted, so a bad picture does not hold up loading.
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistName, texture);
        if (WXLoadingView* view = self.get()) view->loadResCallback(plistName);
    });
}

void WXLoadingView::loadPicture(const std::string& name) {
    engine::WeakPtr<WXLoadingView> self(this);
    // The texture is not looked at here: the request fills the engine's cache, and a picture that
    // fails still moves the bar.
    engine::TextureCache::getInstance()->addImageAsync(name, [self, name](engine::Texture2D*) {
        if (WXLoadingView* view = self.get()) view->loadResCallback(name);
    });
}

void WXLoadingView::loadResCallback(const std::string&) {
    ++_loaded;
    // The factor 100.0 makes this a floating-point division, so one file out of two gives 50 and
    // one out of three about 33.3.
    if (_progressBar && _total > 0) _progressBar->setPercentage(static_cast<float>(_loaded * 100.0 / _total));
    if (_loaded >= _total) loadingFinished1();
}

// Reached from the last count or straight from an empty list. The owner's callback is optional,
// and without one loading just ends.
void WXLoadingView::loadingFinished1() {
    if (_finishCallback) _finishCallback();
}

float WXLoadingView::progress() const {
    return _progressBar ? _progressBar->getPercentage() : 0.0f;
}
