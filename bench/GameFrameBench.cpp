// Whole frames of the line game at 640x1136, drawn on the offscreen GL: the game launched as on a phone, the
// start button tapped, then a seeded finger sliding blocks, also during turns. Reports the median, the 99th
// percentile and the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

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
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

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
    void swapBuffers() override {}
};

engine::RefPtr<engine::Touch> g_finger = engine::makeRef<engine::Touch>();

void finger(engine::EventTouch::EventCode code, const engine::Vec2& window) {
    g_finger->setTouchInfo(0, window.x, window.y);
    auto event = engine::makeRef<engine::EventTouch>();
    event->setEventCode(code);
    event->setTouches({g_finger.get()});
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(event.get());
}

engine::Vec2 windowPointOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Director::getInstance()->convertToUI(
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

void frame() {
    engine::TextureCache::getInstance()->finishBackgroundLoads();
    engine::Director::getInstance()->mainLoop(kFrameSeconds, true);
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
    engine::Vec2 from, to;
    int frameIndex = 0;
    for (auto _ : state) {
        fingerStep(frameIndex % kFramesPerDrag, random, from, to);
        const auto begin = std::chrono::steady_clock::now();
        engine::Director::getInstance()->mainLoop(kFrameSeconds, true);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        ++frameIndex;
    }
    std::sort(millis.begin(), millis.end());
    if (millis.empty()) return;
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    state.counters["worst_ms"] = millis.back();
}
BENCHMARK(BM_GameFrames)->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tembril::test::prepareProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tembril::test::cleanUpProcess();
    return 0;
}
