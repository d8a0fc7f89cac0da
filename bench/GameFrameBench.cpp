// Whole frames of the line game at 640x1136, drawn on the offscreen GL: the game launched as on a phone, the
// start button tapped, then a seeded finger sliding blocks, also during turns. Each frame ends with its swap, which
// waits for the drawing as a phone's display does. Reports the median, the 99th percentile and the worst whole
// frame, the same for the game's own work (timers, actions, rules, effects) before drawing, and the most draw calls.
// The bare baseline clears and waits for the same window as many times.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "app/AppDelegate.h"
#include "app/StartGame.h"
#include "app/Tembril_GameWorld.h"
#include "app/WXController.h"
#include "app/WXLoadingView.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/render/TextureCache.h"
#include "gemGame/rules/GameEngine.h"
#include "support/Fingers.h"
#include "support/GLContext.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kLoadingFrames = 600;
constexpr int kFramesPerDrag = 40;
constexpr unsigned kSeed = 7;

class PhoneView : public engine::GLView {
public:
    PhoneView() { setFrameSize(kWidth, kHeight); }
    bool isOpenGLReady() const override { return true; }
    /// A phone's swap hands the frame to the display and waits for it; software GL otherwise queues frames
    /// without limit and charges their drawing to whichever later frame happens to fill its queue.
    void swapBuffers() override { glFinish(); }
};

engine::RefPtr<engine::Touch> g_finger = engine::makeRef<engine::Touch>();

void finger(engine::EventTouch::EventCode code, const engine::Vec2& window) {
    g_finger->setTouchInfo(0, window.x, window.y);
    tembril::test::dispatchTouch(engine::Director::getInstance(), code, g_finger.get());
}

engine::Vec2 windowPointOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Director::getInstance()->convertToUI(
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

void frame() {
    engine::TextureCache::getInstance()->finishBackgroundLoads();
    engine::Director::getInstance()->mainLoop(kFrameSeconds, true);
    engine::Director::getInstance()->getOpenGLView()->swapBuffers();
}

/// The finger's part of one frame: down on a random block, across, and up again over a few frames.
void fingerStep(int frameInDrag, std::mt19937& random, engine::Vec2& from, engine::Vec2& to) {
    using Code = engine::EventTouch::EventCode;
    GameEngine* rules = g_World ? g_World->getEngine() : nullptr;
    if (!rules) return;
    if (frameInDrag == 0) {
        std::vector<CellRef*> blocks;
        for (int y = 0; y < GameEngine::kRows; ++y)
            for (int x = 0; x < GameEngine::kColumns; ++x)
                if (CellRef* ref = rules->getCellRef(x, y); ref && static_cast<int>(ref->x) == x && ref->sprite)
                    blocks.push_back(ref);
        if (blocks.empty()) return;
        CellRef* ref = blocks[std::uniform_int_distribution<size_t>(0, blocks.size() - 1)(random)];
        from = engine::Director::getInstance()->convertToUI(
            ref->sprite->getParent()->convertToWorldSpace(ref->sprite->getPosition()));
        const int column = std::uniform_int_distribution<int>(0, GameEngine::kColumns - ref->width)(random);
        const float cell = ref->sprite->getContentSize().width * ref->sprite->getScaleX() / ref->width;
        to = from + engine::Vec2(cell * (column - ref->x), 0);
        finger(Code::BEGAN, from);
    } else if (frameInDrag <= 4) {
        finger(Code::MOVED, from + (to - from) * (frameInDrag / 4.0f));
    } else if (frameInDrag == 5) {
        finger(Code::ENDED, to);
    }
}

double percentile(const std::vector<double>& sorted, size_t percent) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

void BM_GameFrames(benchmark::State& state) {
    tembril::test::GLContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::RefPtr<PhoneView> view = engine::makeRef<PhoneView>();
    engine::Director::getInstance()->setOpenGLView(view.get());
    AppDelegate app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    for (int i = 0; i < kLoadingFrames; ++i) {
        frame();
        WXLoadingView* loading = wx_Ctrl ? wx_Ctrl->loadingView() : nullptr;
        if (loading && loading->total() > 0 && loading->loaded() >= loading->total() && i > 120) break;
    }
    WXLoadingView* loading = wx_Ctrl ? wx_Ctrl->loadingView() : nullptr;
    engine::Node* start = loading ? loading->getMember("btnStart") : nullptr;
    if (!start) {
        state.SkipWithError("no start button");
        return;
    }
    finger(engine::EventTouch::EventCode::BEGAN, windowPointOf(start));
    frame();
    finger(engine::EventTouch::EventCode::ENDED, windowPointOf(start));
    for (int i = 0; i < 60; ++i)
        frame();
    std::mt19937 random(kSeed);
    std::vector<double> millis;
    std::vector<double> gameMillis;
    unsigned mostCalls = 0;
    engine::Vec2 from, to;
    int frameIndex = 0;
    for (auto _ : state) {
        fingerStep(frameIndex % kFramesPerDrag, random, from, to);
        engine::Director* director = engine::Director::getInstance();
        const auto begin = std::chrono::steady_clock::now();
        director->mainLoop(kFrameSeconds, false);
        const auto updated = std::chrono::steady_clock::now();
        director->drawScene();
        director->getOpenGLView()->swapBuffers();
        const auto end = std::chrono::steady_clock::now();
        millis.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        gameMillis.push_back(std::chrono::duration<double, std::milli>(updated - begin).count());
        mostCalls = std::max(mostCalls, director->getDrawCalls());
        ++frameIndex;
    }
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    std::sort(gameMillis.begin(), gameMillis.end());
    state.counters["p50_ms"] = percentile(millis, 50);
    state.counters["p99_ms"] = percentile(millis, 99);
    state.counters["worst_ms"] = millis.back();
    state.counters["game_p99_ms"] = percentile(gameMillis, 99);
    state.counters["game_worst_ms"] = gameMillis.back();
    state.counters["draw_calls_max"] = mostCalls;
}
BENCHMARK(BM_GameFrames)->Iterations(3600)->Unit(benchmark::kMillisecond);

/// The bare baseline: a frame that only clears the same window and waits for it, as often.
void BM_BareFrames(benchmark::State& state) {
    tembril::test::GLContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<double> millis;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = percentile(millis, 50);
    state.counters["p99_ms"] = percentile(millis, 99);
    state.counters["worst_ms"] = millis.back();
}
BENCHMARK(BM_BareFrames)->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tembril::bench::runInDataFolder(argc, argv);
}
