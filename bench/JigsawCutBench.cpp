// Cutting a 48-piece level: the picture drawn through every mask of the grid's sheet into a render texture, the
// burn overlays copied beside the pieces and the renamed frames registered, then released again (not timed).
// Run from the build folder, or with TEMBRIL_ASSETS naming the bundle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "JigsawBenchSetup.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace {

constexpr const char* kPicture = "bench_bk.png";

class BenchView : public engine::GLView {
public:
    BenchView() {
        setFrameSize(640, 1136);
        setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

void prepare() {
    static std::unique_ptr<tembril::test::GLContext> context;
    if (context) return;
    tembril::test::prepareProcess();
    context = std::make_unique<tembril::test::GLContext>(64, 64);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::makeRef<BenchView>());
    director->runWithScene(engine::Scene::create());
    director->mainLoop(1.0f / 60, false);
    prepareJigsawCutting(kPicture);
}

void CutA48PieceLevel(benchmark::State& state) {
    prepare();
    jigsawLevelCfg level;
    level.resName = "bench_pieces48";
    level.pieceFramePrefix = "bench_pieces48_";
    level.pictureImage = kPicture;
    for (auto _ : state) {
        level.cutSheets.clear();
        const bool cut = dealSplitJigsawPieces(level, nullptr);
        benchmark::DoNotOptimize(cut);
        state.PauseTiming();
        if (!cut) state.SkipWithError("nothing was cut");
        // The next cutting first runs the pending release, outside the timing.
        dealRleaseJigsawPieces(level);
        flushPendingJigsawReleases();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(CutA48PieceLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
