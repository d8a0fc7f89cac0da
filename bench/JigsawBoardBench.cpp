// A 48-piece jigsaw level: cutting its picture (its grid's sheets preloaded, as the picture wall does), building its
// board with all 48 pieces loose on it and drawing its first frame, then whole
// frames at 640x1136 on the offscreen GL with those 48 loose pieces while a seeded finger drags them about. Each
// frame ends with a swap that waits for the drawing, as a phone's display does. Reports the median, the 99th
// percentile and the worst frame, the CPU time of a frame over all threads, the share of frames within 16.7 ms and the
// most draw calls; the same frames with one layer of every group left out show what each layer costs. Last, the first
// frame of such a board on a new GL context, when every program, texture and cut piece is made afresh, beside the frame
// after it.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "JigsawBenchSetup.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "support/Fingers.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"
#include "util/PzNode.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kFrameSeconds = 1.0f / 60;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr int kPieces = 48;
constexpr int kFramesPerDrag = 12;
constexpr unsigned kSeed = 7;
constexpr const char* kPicture = "bench_board_bk.png";

class PhoneView : public engine::GLView {
public:
    PhoneView() {
        setFrameSize(kWidth, kHeight);
        setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override { glFinish(); }
};

/// The level scene as the board sees it: a board node in a view scaled to leave room for the tray.
class BenchScene : public IJigsawBoardScene {
public:
    static constexpr float kViewScale = 0.8f;
    BenchScene() {
        layer = engine::Node::create();
        layer->setContentSize(engine::Size(kWidth, kHeight));
        view = engine::Node::create();
        view->setContentSize(engine::Size(kWidth, 900));
        view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        view->setPosition(kWidth / 2.0f, 660);
        view->setScale(kViewScale);
        layer->addChild(view.get());
        boardLayer = engine::Node::create();
        boardLayer->setContentSize(engine::Size(kWidth, 900));
        boardLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        boardLayer->setPosition(kWidth / 2.0f, 450);
        view->addChild(boardLayer.get());
        top = engine::Node::create();
        top->setPosition(0, 1090);
        layer->addChild(top.get());
    }
    engine::Node* getSceneLayer() override { return layer.get(); }
    engine::Node* getBoardLayer() override { return boardLayer.get(); }
    engine::Node* getTopHeightNode() override { return top.get(); }
    engine::Label* getEditorStatusLabel() override { return nullptr; }
    jigsawScrollView* getQyScrollView() const override { return nullptr; }
    pz::Json getPiecesBottomProfile() const override { return pz::Json::array(); }
    float getScrollViewZoomScale() const override { return kViewScale; }
    engine::Size getBottomScrollViewCellSize() const override { return engine::Size(100, 100); }
    void controlFingerHide(bool) override {}
    void onGuideStart(bool) override {}
    void onGuideFinish(bool) override {}
    void cacheAllCompletedOverSkel() override {}
    float playAllCompletedOverSkel() override { return 0; }
    void restoreLayer() override {}
    void openOverLayer() override {}
    void setTouchFlag(bool) override {}
    void setClickAllowed(bool) override {}
    void _updateVMPercent(int, engine::RenderTexture*) override {}

    engine::RefPtr<engine::Node> layer, view, boardLayer, top;
};

struct Stage {
    std::unique_ptr<tembril::test::GLContext> context;
    engine::RefPtr<engine::Scene> scene;
    std::unique_ptr<BenchScene> level;
    std::vector<engine::RefPtr<engine::Texture2D>> sheets;
};

Stage& stageSlot() {
    static Stage s;
    return s;
}

Stage& stage() {
    Stage& s = stageSlot();
    if (s.context) return s;
    s.context = std::make_unique<tembril::test::GLContext>(kWidth, kHeight);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::makeRef<PhoneView>());
    s.scene = engine::Scene::create();
    director->runWithScene(s.scene.get());
    director->mainLoop(kFrameSeconds, false);
    prepareJigsawCutting(kPicture);
    // The picture wall preloads the grid's sheets before a level opens; the level's release leaves them cached.
    for (const std::string& sheet : jigsawCfgArr[0].sheetNames)
        s.sheets.emplace_back(engine::TextureCache::getInstance()->addImage(sheet + ".png"));
    s.level = std::make_unique<BenchScene>();
    s.scene->addChild(s.level->layer.get());
    return s;
}

/// Lets the GL context go with everything made in it (programs, textures, frames, the director's renderer), as
/// when the app comes back to a new context; the next `stage()` opens a new one.
void dropStage() {
    Stage& s = stageSlot();
    if (!s.context) return;
    s.level->layer->removeFromParent();
    s.level.reset();
    s.sheets.clear();
    s.scene = nullptr;
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ProgramCache::destroyInstance();
    engine::AutoreleasePool::current().drain();
    s.context.reset();
}

jigsawLevelCfg benchLevel() {
    jigsawLevelCfg level;
    level.resName = "bench_board48";
    level.pieceFramePrefix = "bench_board48_";
    level.pictureImage = kPicture;
    level.lvlNum = 2;
    return level;
}

/// The tiles of the loose pieces: eight columns by six rows over the picture and beside it.
engine::Vec2 looseTile(int slot) {
    return engine::Vec2(float(slot % 8 - 1), float(slot / 8 - 1));
}

/// Every piece loose on the board: neighbouring slots hold ids 7 apart (8 apart in a column), so none fits another.
void placeLoose(CJigsawBoard* board, int count = kPieces) {
    for (int slot = 0; slot < count; ++slot)
        board->createPieceContainer((slot * 7) % kPieces + 1, looseTile(slot));
}

void CutAndBuildA48PieceLevel(benchmark::State& state) {
    Stage& s = stage();
    size_t groups = 0;
    for (auto _ : state) {
        jigsawLevelCfg level = benchLevel();
        if (!dealSplitJigsawPieces(level, nullptr)) {
            state.SkipWithError("nothing was cut");
            break;
        }
        CJigsawBoard* board =
            CJigsawBoard::create(s.level.get(), true, 2, JigsawModePlay, level, JigsawAppearInTray, -1);
        s.level->layer->addChild(board);
        placeLoose(board);
        groups = board->getPieceContainerVec().size();
        // The cut pieces are drawn into their render textures with the first frame; it is the level's first.
        engine::Director* director = engine::Director::getInstance();
        director->mainLoop(kFrameSeconds, false);
        director->drawScene();
        director->getOpenGLView()->swapBuffers();
        state.PauseTiming();
        board->removeFromParent();
        engine::AutoreleasePool::current().drain();
        dealRleaseJigsawPieces(level);
        flushPendingJigsawReleases();
        state.ResumeTiming();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(CutAndBuildA48PieceLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void finger(engine::EventTouch::EventCode code, const engine::RefPtr<engine::Touch>& touch, const engine::Vec2& world) {
    tembril::test::sendTouch(engine::Director::getInstance(), code, touch.get(), world);
}

/// CPU time of the whole process, the software GL's drawing threads included: on a busy machine it shows what a
/// frame costs better than the wall clock, which also counts the waits for a core.
double processCpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double percentile(const std::vector<double>& sorted, size_t percent) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

/// A layer of every loose group left out of the frames, to show what drawing that layer costs. Pieces left out no
/// longer hide the inside of their shadows, which then draw whole, so the pieces' row shows less than they cost.
enum class LeftOut : int64_t { Nothing, Shadow, Piece, SLight1, Outline };

void leaveOut(LeftOut layer, const std::vector<CPieceContainer*>& groups) {
    for (CPieceContainer* group : groups) {
        switch (layer) {
            case LeftOut::Nothing: return;
            case LeftOut::Shadow: group->getShadowDownLayer()->setVisible(false); break;
            case LeftOut::SLight1: group->getSLight1Layer()->setVisible(false); break;
            case LeftOut::Outline: group->getLineLayer()->setVisible(false); break;
            case LeftOut::Piece:
                for (CPiece* piece : group->getPieceVec())
                    piece->setVisible(false);
                break;
        }
    }
}

/// Arguments: the loose pieces on the board (0 shows what the scene and the machine cost alone) and the layer
/// left out of every group (none by default).
void FramesWithLoosePieces(benchmark::State& state) {
    const LeftOut leftOut = state.range(1) ? LeftOut(state.range(1)) : LeftOut::Nothing;
    Stage& s = stage();
    jigsawLevelCfg level = benchLevel();
    if (!dealSplitJigsawPieces(level, nullptr)) {
        state.SkipWithError("nothing was cut");
        return;
    }
    engine::RefPtr<CJigsawBoard> board =
        CJigsawBoard::create(s.level.get(), true, 2, JigsawModePlay, level, JigsawAppearInTray, -1);
    s.level->layer->addChild(board.get());
    placeLoose(board.get(), static_cast<int>(state.range(0)));
    // The listener ends with its node, after the run.
    engine::RefPtr<engine::Node> touchNode = engine::Node::create();
    s.level->layer->addChild(touchNode.get());
    pz::node::addSingleTouchListener(
        touchNode.get(), [&board](engine::Touch* t, engine::Event*) { return board->onTouchBegan(t); },
        [&board](engine::Touch* t, engine::Event*) { board->onTouchMoved(t); },
        [&board](engine::Touch* t, engine::Event*) { board->onTouchEnded(t); },
        [&board](engine::Touch* t, engine::Event*) { board->onTouchCancelled(t); }, true);

    engine::Director* director = engine::Director::getInstance();
    std::mt19937 random(kSeed);
    engine::RefPtr<engine::Touch> touch;
    engine::Vec2 from, to;
    std::vector<double> millis;
    double processCpuMs = 0;
    unsigned mostCalls = 0;
    int frameIndex = 0;
    for (auto _ : state) {
        const int step = frameIndex % kFramesPerDrag;
        const std::vector<CPieceContainer*> groups = board->getPieceContainerVec();
        leaveOut(leftOut, groups);
        if (groups.empty()) {
            // Nothing to drag.
        } else if (step == 0) {
            CPieceContainer* group = groups[std::uniform_int_distribution<size_t>(0, groups.size() - 1)(random)];
            from = board->getGameLayer()->convertToWorldSpace(group->getPosition());
            to = board->getGameLayer()->convertToWorldSpace(
                board->position(looseTile(std::uniform_int_distribution<int>(0, kPieces - 1)(random)), AnchorCentre));
            touch = engine::makeRef<engine::Touch>();
            finger(engine::EventTouch::EventCode::BEGAN, touch, from);
        } else if (step <= 6) {
            finger(engine::EventTouch::EventCode::MOVED, touch, from + (to - from) * (step / 6.0f));
        } else if (step == 7) {
            finger(engine::EventTouch::EventCode::ENDED, touch, to);
        }
        const double cpuBefore = processCpuMillis();
        const auto begin = std::chrono::steady_clock::now();
        director->mainLoop(kFrameSeconds, false);
        director->drawScene();
        director->getOpenGLView()->swapBuffers();
        const auto end = std::chrono::steady_clock::now();
        millis.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        processCpuMs += processCpuMillis() - cpuBefore;
        mostCalls = std::max(mostCalls, director->getDrawCalls());
        ++frameIndex;
    }
    const size_t groups = board->getPieceContainerVec().size();
    touchNode->removeFromParent();
    touchNode = nullptr;
    board->removeFromParent();
    board = nullptr;
    engine::AutoreleasePool::current().drain();
    dealRleaseJigsawPieces(level);
    flushPendingJigsawReleases();
    if (millis.empty()) return;
    const double within =
        double(std::count_if(millis.begin(), millis.end(), [](double ms) { return ms < kFrameBudgetMs; })) /
        double(millis.size());
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = percentile(millis, 50);
    state.counters["p99_ms"] = percentile(millis, 99);
    state.counters["worst_ms"] = millis.back();
    state.counters["process_cpu_ms"] = processCpuMs / double(millis.size());
    state.counters["within_16.7ms"] = within;
    state.counters["draw_calls_max"] = mostCalls;
    state.counters["groups_at_end"] = double(groups);
}
BENCHMARK(FramesWithLoosePieces)->Args({kPieces, 0})->Args({0, 0})->Iterations(1200)->Unit(benchmark::kMillisecond);
// Where the frame's time goes: the same frames with one layer of every group left out.
BENCHMARK(FramesWithLoosePieces)
    ->ArgsProduct({{kPieces},
                   {int64_t(LeftOut::Shadow), int64_t(LeftOut::Piece), int64_t(LeftOut::SLight1),
                    int64_t(LeftOut::Outline)}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

/// The first frame of a level with 48 loose pieces on a new GL context: the picture wall has loaded the grid's
/// sheets, the level has been cut and built, and this frame draws the cut pieces into their render textures and
/// the board with programs and pipeline states that the driver meets for the first time. The time is that frame's;
/// the counters give the frame after it and the whole way from the new context to the end of the first frame.
void FirstFrameOnANewContext(benchmark::State& state) {
    double second = 0, fromContext = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dropStage();
        const auto opened = std::chrono::steady_clock::now();
        Stage& s = stage();
        jigsawLevelCfg level = benchLevel();
        if (!dealSplitJigsawPieces(level, nullptr)) {
            state.SkipWithError("nothing was cut");
            break;
        }
        engine::RefPtr<CJigsawBoard> board =
            CJigsawBoard::create(s.level.get(), true, 2, JigsawModePlay, level, JigsawAppearInTray, -1);
        s.level->layer->addChild(board.get());
        placeLoose(board.get());
        engine::Director* director = engine::Director::getInstance();
        state.ResumeTiming();
        director->mainLoop(kFrameSeconds, false);
        director->drawScene();
        director->getOpenGLView()->swapBuffers();
        state.PauseTiming();
        const auto first = std::chrono::steady_clock::now();
        fromContext += std::chrono::duration<double, std::milli>(first - opened).count();
        director->mainLoop(kFrameSeconds, false);
        director->drawScene();
        director->getOpenGLView()->swapBuffers();
        second += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        board->removeFromParent();
        board = nullptr;
        engine::AutoreleasePool::current().drain();
        dealRleaseJigsawPieces(level);
        flushPendingJigsawReleases();
        state.ResumeTiming();
    }
    const double runs = double(std::max<int64_t>(1, state.iterations()));
    state.counters["second_frame_ms"] = second / runs;
    state.counters["from_context_ms"] = fromContext / runs;
}
BENCHMARK(FirstFrameOnANewContext)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tembril::test::prepareProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropStage();
    tembril::test::cleanUpProcess();
    return 0;
}
