/// The host's start-up and its two ways to run: a window in real time, or a script in virtual time.
#include "host/desktop/Host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/AppDelegate.h"
#include "app/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/java/HostNatives.h"
#include "engine/java/JavaRuntime.h"
#include "host/desktop/AnswerStream.h"
#include "host/desktop/DesktopView.h"
#include "host/desktop/Links.h"
#include "host/desktop/Options.h"
#include "host/desktop/Paths.h"
#include "host/desktop/Script.h"
#include "host/desktop/Stage.h"

namespace tembril::host {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadStart = 2;

constexpr const char* kSettingsFile = "res/build.ini";
constexpr const char* kIconFile = "res/icon.png";
// Assets are looked up here below the bundle's root.
constexpr const char* kResourceFolder = "res/";
// The Java layer keeps its own store in this folder of the data folder.
constexpr const char* kJavaFolder = "java/";
// A frame longer than this (a stall, a debugger) is cut short so that the game does not jump.
constexpr double kLongestFrameSeconds = 0.25;
// Blocks from this size up are mapped on their own and go back to the system when freed: glibc's first threshold.
constexpr int kMappedBlockBytes = 128 * 1024;

/// glibc raises its threshold for mapped blocks to the size of each mapped block it frees, up to 32 MiB: once a
/// level's pictures and textures have gone, the next ones come from the heap, where freed blocks stay resident,
/// and every reopened jigsaw level costs more. A fixed threshold keeps such blocks mapped.
void keepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}

int startFailure(const std::string& why) {
    std::fprintf(stderr, "tembril: %s\n", why.c_str());
    return kExitBadStart;
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

void setWindowIcon(const DesktopView& view, const std::string& bundle) {
    SDL_Surface* icon = IMG_Load((bundle + kIconFile).c_str());
    if (!icon) return;
    SDL_SetWindowIcon(view.window(), icon);
    SDL_FreeSurface(icon);
}

/// Window pixels of a mouse event, in the drawable's pixels where the two differ (high-density screens).
FingerPoint mousePoint(const DesktopView& view, int x, int y) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(view.window(), &windowWidth, &windowHeight);
    const engine::Size drawable = view.getWindowSize();
    const float sx = windowWidth > 0 ? drawable.width / static_cast<float>(windowWidth) : 1;
    const float sy = windowHeight > 0 ? drawable.height / static_cast<float>(windowHeight) : 1;
    return {0, static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

/// Handles one window event; false when the window closes.
bool handleEvent(Stage& stage, const SDL_Event& event) {
    std::string ignored;
    using Code = engine::EventTouch::EventCode;
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: stage.toBackground(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: stage.toForeground(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: stage.view()->windowResized(); break;
                case SDL_WINDOWEVENT_CLOSE: return false;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                stage.touch(Code::BEGAN, {mousePoint(*stage.view(), event.button.x, event.button.y)}, ignored);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK) {
                stage.touch(Code::MOVED, {mousePoint(*stage.view(), event.motion.x, event.motion.y)}, ignored);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                stage.touch(Code::ENDED, {mousePoint(*stage.view(), event.button.x, event.button.y)}, ignored);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) stage.backKey();
            break;
        default: break;
    }
    return true;
}

/// Real time: events, then a frame, paced to the director's interval.
int runWindow(Stage& stage) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (bool open = true; open;) {
        for (SDL_Event event; SDL_PollEvent(&event);)
            open = open && handleEvent(stage, event);
        if (!open) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        stage.frame(std::min(elapsed, kLongestFrameSeconds), true);
        const double interval = engine::Director::getInstance()->getAnimationInterval();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }
    // Closing sends the game to the background first, as a phone would.
    stage.toBackground();
    return kExitOk;
}

std::optional<BuildSettings> loadSettings(const std::string& bundle, const Options& options, std::string& error) {
    std::string text;
    if (!readFile(bundle + kSettingsFile, text)) {
        error = "assets are missing: no " + bundle + kSettingsFile + " (build the project first)";
        return std::nullopt;
    }
    return BuildSettings::load(text, options.settings, error);
}

/// The facts the game reads of the device and the run, before it starts.
void applyRunFacts(const Options& options, const BuildSettings& settings) {
    BuildSettings::install(settings);
    if (options.seed) engine::Seeds::instance().setSeed(*options.seed);
    // A script runs in virtual time, from the given moment or from now.
    if (options.time) {
        engine::Clock::instance().setFixed(static_cast<double>(*options.time));
    } else if (!options.script.empty()) {
        engine::Clock::instance().setFixed(static_cast<double>(engine::Clock::instance().nowSeconds()));
    }
    engine::Application& application = engine::Application::instance();
    application.setLanguageCode(settings.deviceLanguage());
    application.setCountryCode(settings.deviceCountry());
}

/// Points the file layer at the bundle and the data folder and opens the settings store there.
bool openFiles(const std::string& bundle, const std::string& data, std::string& error) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setBundleRoot(bundle);
    files->setWritablePath(data);
    files->addSearchPath(kResourceFolder);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->isPersistent()) {
        error = "the settings store cannot be kept in " + data + ": " + store->getOpenError();
        return false;
    }
    if (!store->getSetAsidePath().empty()) {
        engine::log("the damaged settings store was set aside as %s", store->getSetAsidePath().c_str());
    }
    return true;
}

void closeFiles() {
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

/// Starts the JVM with the Java layer. Without it the game still runs; its Java calls report failure.
void startJava(const std::string& data, const BuildSettings& settings) {
    engine::java::JavaRuntimeOptions options;
    options.dataDir = data + kJavaFolder;
    for (const BuildSettings::Key& key : BuildSettings::keys())
        options.deviceFacts[key.name] = settings.get(key.name);
    if (!engine::java::JavaRuntime::start(options)) engine::log("running without the Java layer");
}

/// Lets the Java layer's natives reach this stage.
void connectJava(Stage& stage) {
    engine::java::HostHooks& hooks = engine::java::hostHooks();
    hooks.showPlaceholder = [&stage](const engine::java::Placeholder& placeholder) {
        stage.showPlaceholder(
            {placeholder.id, placeholder.label, placeholder.area, placeholder.fullScreen, placeholder.closesIn});
    };
    hooks.removePlaceholder = [&stage](const std::string& id) { stage.removePlaceholder(id); };
    hooks.enterBackground = [&stage] { stage.toBackground(); };
    hooks.enterForeground = [&stage] { stage.toForeground(); };
    hooks.writeSetting = [](const std::string& key, const engine::java::SettingValue& value) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) store->setStringForKey(key, v);
                if constexpr (std::is_same_v<T, int32_t>) store->setIntegerForKey(key, v);
                if constexpr (std::is_same_v<T, bool>) store->setBoolForKey(key, v);
                if constexpr (std::is_same_v<T, float>) store->setFloatForKey(key, v);
                if constexpr (std::is_same_v<T, double>) store->setDoubleForKey(key, v);
            },
            value);
    };
}

void disconnectJava() {
    engine::java::hostHooks() = engine::java::HostHooks();
}

bool readStored(const std::string& key, std::string& value) {
    const std::optional<std::string> raw = engine::UserDefault::getInstance()->getRawValue(key);
    if (!raw) return false;
    value = *raw;
    return true;
}

int runScript(Stage& stage, const Links& links, std::istream& input, bool drawFrames) {
    Script script(stage, drawFrames);
    script.setStoredReader(readStored);
    script.setOpenedReader([&links] { return links.opened(); });
    AnswerStream answers;
    return script.run(input, answers.stream()) ? kExitOk : kExitFailed;
}

}  // namespace

int run(int argc, char** argv) {
    keepLargeBlocksMapped();
    Options options;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) return startFailure(error);
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return kExitOk;
    }
    const std::string bundle = assetBundleRoot();
    const std::optional<BuildSettings> settings = loadSettings(bundle, options, error);
    if (!settings) return startFailure(error);
    const std::string data = dataFolder(options.dataDir);
    if (!prepareDataFolder(data, error)) return startFailure(error);
    if (!options.headless && !hasDisplay()) return startFailure("no display to open a window on; try --headless");
    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) return startFailure("cannot read the script " + options.script);
    }
    applyRunFacts(options, *settings);
    if (!openFiles(bundle, data, error)) {
        closeFiles();
        return startFailure(error);
    }

    AppDelegate game;
    game.initGLContextAttrs();
    const auto [width, height] = options.size.value_or(std::pair<int, int>(0, 0));
    engine::RefPtr<DesktopView> view(DesktopView::create(options.headless, width, height, error));
    if (!view) {
        closeFiles();
        return startFailure(error);
    }
    view->release();
    if (!options.headless) setWindowIcon(*view, bundle);

    startJava(data, *settings);
    // Only a window of the player's own opens addresses; a script or a headless run keeps them.
    Links links(options.script.empty() && !options.headless ? Links::Launcher(Links::launchOnDesktop)
                                                            : Links::Launcher());
    engine::Application::instance().setOpenURLHandler([&links](const std::string& url) { return links.open(url); });
    int status = kExitOk;
    {
        Stage stage(view.get(), game);
        connectJava(stage);
        if (!stage.launch()) {
            std::fprintf(stderr, "tembril: the game did not start\n");
            status = kExitFailed;
        }
        std::istream& input = options.script == "-" ? std::cin : scriptFile;
        // In a window every frame is drawn; headless only what a command needs.
        if (status == kExitOk) {
            status = options.script.empty() ? runWindow(stage) : runScript(stage, links, input, !options.headless);
        }
        // The game ends while the Java layer can still reach the stage.
        stage.end();
        disconnectJava();
    }
    engine::Application::instance().setOpenURLHandler(nullptr);
    view = nullptr;
    closeFiles();
    SDL_Quit();
    return status;
}

}  // namespace tembril::host
