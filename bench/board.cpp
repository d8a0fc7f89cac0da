// The board layer's cost: the draw calls of a settled full board (with and without blast blocks), and the
// game's own work per frame (no drawing) through a four-row clear and through the game-over explosion, whose
// worst frame is reported; whole drawn frames of the explosion at 640 x 1136 give the 99th percentile. A quiet
// settled board, measured the same ways, is their baseline.
// `--shots=DIR` also writes pictures of the board at 640x1136, 540x1260 and 768x1024 to look at.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "adWorth/AdWorthEventDataUtils.h"
#include "app/TembrilABTest.h"
#include "engine/actions/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/obExplodeNode.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/GameSceneView.h"
#include "kelream/SceneEntry.h"
#include "support/Fingers.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"

namespace {

constexpr float kDesignWidth = 640, kDesignHeight = 1136;
constexpr float kStep = 1.0f / 60;

class BenchView : public engine::GLView {
public:
    BenchView(float width, float height) {
        setFrameSize(width, height);
        const bool taller = width / height < kDesignWidth / kDesignHeight;
        setDesignResolutionSize(
            kDesignWidth, kDesignHeight,
            taller ? engine::ResolutionPolicy::FIXED_WIDTH : engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    bool isOpenGLReady() const override { return true; }
    /// As a display's swap, waits for the frame's drawing, so that each frame pays for its own.
    void swapBuffers() override { glFinish(); }
};

class QuietScene : public GameSceneView {
public:
    void startGame() override {}
    void freshScore(int) override {}
    void freshJigsawTip(int) override {}
    void fresh5StarTip(int) override {}
    void showRiverView(int) override {}
    void showRateView1() override {}
    void showGameOver(float, int, int, bool) override {}
};

using Blocks = std::vector<std::vector<int>>;

/// Nine rows, each one cell short of full, in every colour and width; `blasts` of them are blast blocks.
Blocks fullBoard(int blasts) {
    static const std::vector<std::vector<int>> kRows = {{2, 1, 3, 1}, {4, 3},       {1, 2, 2, 2},
                                                        {3, 1, 3},    {2, 2, 1, 2}, {1, 4, 2},
                                                        {3, 2, 2},    {2, 3, 1, 1}, {1, 1, 1, 2, 2}};
    Blocks blocks;
    int colour = 0;
    for (size_t row = 0; row < kRows.size(); ++row) {
        int col = static_cast<int>(row % 2);  // the gap alternates between the ends
        for (int width : kRows[row]) {
            const int c = blasts > 0 && width >= 2 ? (--blasts, 6) : 1 + (colour++ % 5);
            blocks.push_back({c, col, static_cast<int>(row), width});
            col += width;
        }
    }
    return blocks;
}

/// Rows 0..3 full but for column 7; four single blocks float above that gap, and a row-8 block to move.
Blocks fourRowClear() {
    Blocks blocks;
    for (int row = 0; row < 4; ++row) {
        blocks.push_back({1 + row % 5, 0, row, 4});
        blocks.push_back({2 + row % 4, 4, row, 3});
        blocks.push_back({3, 7, row + 4, 1});
    }
    blocks.push_back({5, 0, 8, 1});
    return blocks;
}

/// A board on a running scene with its engine; made and torn down whole for every measurement.
class Stage {
public:
    Stage(int width, int height) : context(width, height) {
        tembril::test::prepareProcess();
        // The ad-value record that a round's end updates is made by the SDK's start at launch, long before any
        // round ends; made here too, so that the first measured game over does not pay for its creation.
        ad::AdWorthEventDataUtils::getInstance();
        // The A/B record as the start-up leaves it, so that the board plays the rules the game plays.
        g_TBTest = TembrilABTest();
        g_TBTest.playGroup = 1;
        g_TBTest.showScore2 = true;
        director = engine::Director::getInstance();
        view = engine::makeRef<BenchView>(float(width), float(height));
        director->setOpenGLView(view);
        engine::FileUtils::getInstance()->setSearchPaths(
            {tembril::test::assetsDir() + "res/", tembril::test::assetsDir()});
        pz::res::cachePlists({"pGame", "wx_cells"}, false, "");
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        cacheAllBombEfxs();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kStep, false);
    }
    ~Stage() {
        gameEngine = nullptr;
        board = nullptr;
        scene = nullptr;
        engine::Director::destroyInstance();
        // The shard animations hold frames of this context's textures.
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }

    bool open(const Blocks& blocks) {
        GameData* data = GameData::SharedData();
        data->setInTutorial(false);
        data->savedBlocks = blocks;
        data->nextLine = {1, 1, 0, 2, 2, 2, 0, 3};
        board = WXGameBoard::Layer();
        if (!board) return false;
        gameEngine = GameEngine::create();
        gameEngine->setGameView(&sceneView);
        board->setGameView(nullptr, gameEngine.get());
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        board->setPosition(origin.x + (visible.width - board->getContentSize().width) / 2,
                           origin.y + (visible.height - board->getContentSize().height) / 2);
        scene->addChild(board.get(), 1);
        scene->addChild(gameEngine.get());
        gameEngine->startNewGame(board.get());
        frames(30, false);
        return gameEngine->getCellRef(0, 0) != nullptr;
    }
    /// Milliseconds of each frame's work: processor time of this thread without drawing (so that other
    /// programs on the machine do not count), wall time with it (the GL driver may work on other threads).
    std::vector<double> frames(int count, bool draw) {
        std::vector<double> spans;
        // Drawing queued while the stage was set up is not the first timed frame's.
        if (draw) director->getOpenGLView()->swapBuffers();
        for (int i = 0; i < count; ++i) {
            const double start = draw ? wallMs() : threadMs();
            director->mainLoop(kStep, draw);
            if (draw) director->getOpenGLView()->swapBuffers();
            spans.push_back((draw ? wallMs() : threadMs()) - start);
        }
        return spans;
    }
    static double threadMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    static double wallMs() {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    /// The move that sets off the four-row clear: the row-8 block one column right.
    void moveTheTopBlock() {
        CellRef* block = gameEngine->onTouchBegin(0, 8);
        gameEngine->onTouchMoved(static_cast<float>(board->cellSize()));
        gameEngine->onTouchEnd();
        (void)block;
    }

    tembril::test::GLContext context;
    engine::Director* director = nullptr;
    engine::RefPtr<BenchView> view;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<WXGameBoard> board;
    engine::RefPtr<GameEngine> gameEngine;
    QuietScene sceneView;
};

double worst(const std::vector<double>& spans) {
    return spans.empty() ? 0 : *std::max_element(spans.begin(), spans.end());
}

double percentile(std::vector<double> spans, double share) {
    if (spans.empty()) return 0;
    std::sort(spans.begin(), spans.end());
    return spans[std::min(spans.size() - 1, static_cast<size_t>(share * static_cast<double>(spans.size())))];
}

void SettledFullBoardDrawCalls(benchmark::State& state) {
    const int blasts = static_cast<int>(state.range(0));
    Stage stage(640, 1136);
    if (!stage.open(fullBoard(blasts))) {
        state.SkipWithError("no board");
        return;
    }
    stage.frames(3, true);
    for (auto _ : state)
        stage.frames(1, true);
    state.counters["drawCalls"] = stage.director->getDrawCalls();
    state.counters["blastBlocks"] = blasts;
}
BENCHMARK(SettledFullBoardDrawCalls)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void FourRowClearWorstFrame(benchmark::State& state) {
    double worstMs = 0;
    int cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto held = std::make_unique<Stage>(640, 1136);
        Stage& stage = *held;
        if (!stage.open(fourRowClear())) {
            state.SkipWithError("no board");
            return;
        }
        state.ResumeTiming();
        stage.moveTheTopBlock();
        const std::vector<double> spans = stage.frames(240, false);
        worstMs = std::max(worstMs, worst(spans));
        if (std::getenv("BOARD_BENCH_FRAMES")) {
            for (size_t i = 0; i < spans.size(); ++i)
                if (spans[i] > 1) std::fprintf(stderr, "frame %zu: %.2f ms\n", i, spans[i]);
        }
        cleared = stage.gameEngine->score1() > 0;
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worstMs;
    state.counters["cleared"] = cleared;
}
BENCHMARK(FourRowClearWorstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void GameOverExplosionWorstFrame(benchmark::State& state) {
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto held = std::make_unique<Stage>(640, 1136);
        Stage& stage = *held;
        if (!stage.open(fullBoard(2))) {
            state.SkipWithError("no board");
            return;
        }
        state.ResumeTiming();
        const double start = Stage::threadMs();
        stage.gameEngine->willShowGameOver();
        const double call = Stage::threadMs() - start;
        std::vector<double> spans = stage.frames(300, false);
        spans.front() += call;
        worstMs = std::max(worstMs, worst(spans));
        if (std::getenv("BOARD_BENCH_FRAMES")) {
            for (size_t i = 0; i < spans.size(); ++i)
                if (spans[i] > 1) std::fprintf(stderr, "explosion frame %zu: %.2f ms\n", i, spans[i]);
        }
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worstMs;
}
BENCHMARK(GameOverExplosionWorstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void GameOverExplosionDrawnFrames(benchmark::State& state) {
    double p99 = 0, worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto held = std::make_unique<Stage>(640, 1136);
        Stage& stage = *held;
        if (!stage.open(fullBoard(2))) {
            state.SkipWithError("no board");
            return;
        }
        state.ResumeTiming();
        stage.gameEngine->willShowGameOver();
        const std::vector<double> spans = stage.frames(300, true);
        if (std::getenv("BOARD_BENCH_FRAMES")) {
            for (size_t i = 0; i < spans.size(); ++i)
                if (spans[i] > 8) std::fprintf(stderr, "drawn frame %zu: %.2f ms\n", i, spans[i]);
        }
        p99 = std::max(p99, percentile(spans, 0.99));
        worstMs = std::max(worstMs, worst(spans));
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
    state.counters["p99FrameMs"] = p99;
    state.counters["worstFrameMs"] = worstMs;
}
BENCHMARK(GameOverExplosionDrawnFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

/// The baseline of the worst frames: the same settled board with nothing happening, its game work alone
/// (worst undrawn frame) and its whole drawn frames (99th percentile).
void QuietBoardFrames(benchmark::State& state) {
    double worstMs = 0, p99 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto held = std::make_unique<Stage>(640, 1136);
        if (!held->open(fullBoard(2))) {
            state.SkipWithError("no board");
            return;
        }
        state.ResumeTiming();
        worstMs = std::max(worstMs, worst(held->frames(240, false)));
        p99 = std::max(p99, percentile(held->frames(300, true), 0.99));
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worstMs;
    state.counters["p99FrameMs"] = p99;
}
BENCHMARK(QuietBoardFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

/// The parts of one removed cell's effect, each alone: its smoke file, its shard burst.
void CellEffectParts(benchmark::State& state) {
    Stage stage(640, 1136);
    const bool smoke = state.range(0) == 0;
    for (auto _ : state) {
        if (smoke) {
            engine::Node* puff = pz::stb::loadFromSTB("suikuai2.kelream", nullptr);
            benchmark::DoNotOptimize(puff);
        } else {
            obExplodeNode* burst = obExplodeNode::create();
            burst->countRange = {8, 12};
            burst->startEfx(3);
            stage.scene->addChild(burst);
            burst->removeFromParent();
        }
        engine::AutoreleasePool::current().drain();
    }
    state.SetLabel(smoke ? "smoke file" : "shard burst");
}
BENCHMARK(CellEffectParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Pictures.

void save(const std::string& path, int width, int height) {
    if (!tembril::test::GLContext::savePicture(path, width, height))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

void shots(const std::string& folder) {
    const int sizes[][2] = {{640, 1136}, {540, 1260}, {768, 1024}};
    for (const auto& size : sizes) {
        const std::string tag = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        Stage stage(size[0], size[1]);
        Blocks blocks = fullBoard(1);
        blocks.resize(22);  // six rows: room to see the grid and the warning-free top
        if (!stage.open(blocks)) continue;
        if (engine::Sprite* backdrop = pz::sprite::getSpriteU("game_backdrop.png")) {
            const engine::Size visible = stage.director->getVisibleSize();
            const engine::Size picture = backdrop->getContentSize();
            backdrop->setScale(std::max(visible.width / picture.width, visible.height / picture.height));
            backdrop->setPosition(stage.director->getVisibleOrigin() +
                                  engine::Vec2(visible.width / 2, visible.height / 2));
            stage.scene->addChild(backdrop, 0);
        }
        stage.frames(30, false);
        stage.frames(1, true);
        save(folder + "/board_" + tag + ".png", size[0], size[1]);
        // The pop-ups of a clearing pass: its score, and a combo above it.
        stage.board->showAllScoreEffect(48);
        stage.board->showCombo(1, 0);
        stage.board->showWaring(1);
        stage.frames(18, false);
        stage.frames(1, true);
        save(folder + "/board_popups_" + tag + ".png", size[0], size[1]);
        stage.board->showWaring(0);
        stage.frames(60, false);
        // A blast block going off: its glow and lightning, then the burst of its cells.
        if (CellRef* blast = stage.gameEngine->getCellRef(0, 0); blast && blast->colour == 6) {
            CellRef shown = *blast;
            stage.board->lineRemoveCell(&shown, 40, true);
            stage.frames(18, false);
            stage.frames(1, true);
            save(folder + "/board_blast_" + tag + ".png", size[0], size[1]);
            stage.frames(24, false);
            stage.frames(1, true);
            save(folder + "/board_blast_burst_" + tag + ".png", size[0], size[1]);
            stage.frames(200, false);
        }
        // A drag in progress: the highlight over the target column, the ghost where it began.
        WXGameBoard* board = stage.board.get();
        CellRef* block = stage.gameEngine->getCellRef(3, 6);
        if (block) {
            auto finger = engine::makeRef<engine::Touch>();
            const auto cell = [&](float col, float row) {
                return board->convertToWorldSpace(board->boardOrigin +
                                                  engine::Vec2(68 * (col + 0.5f), 68 * (row + 0.5f)));
            };
            tembril::test::sendTouch(stage.director, engine::EventTouch::EventCode::BEGAN, finger, cell(block->x, 6));
            stage.frames(1, false);
            tembril::test::sendTouch(stage.director, engine::EventTouch::EventCode::MOVED, finger,
                                     cell(block->x + 0.6f, 6));
            stage.frames(1, false);
            tembril::test::sendTouch(stage.director, engine::EventTouch::EventCode::MOVED, finger,
                                     cell(block->x + 1.6f, 6));
            stage.frames(1, true);
            save(folder + "/board_drag_" + tag + ".png", size[0], size[1]);
            tembril::test::sendTouch(stage.director, engine::EventTouch::EventCode::ENDED, finger,
                                     cell(block->x + 1.6f, 6));
            stage.frames(20, false);
            stage.frames(1, true);
            save(folder + "/board_turn_" + tag + ".png", size[0], size[1]);
            stage.frames(300, false);  // the turn ends
        }
        // The end: greyed stones, then the explosion.
        stage.gameEngine->willShowGameOver();
        stage.frames(70, false);
        stage.frames(1, true);
        save(folder + "/board_grey_" + tag + ".png", size[0], size[1]);
        stage.frames(75, false);
        stage.frames(1, true);
        save(folder + "/board_explode_" + tag + ".png", size[0], size[1]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    std::string folder;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shots=", 8) == 0) {
            folder = argv[i] + 8;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!folder.empty()) {
        shots(folder);
        return 0;
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
