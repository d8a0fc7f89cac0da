// Fuzzes the scene reader: any bytes are loaded as a scene with the game's loaders, every sequence of the result
// is played for a few frames inside a running scene, and everything is freed again. Sub-files are looked up in
// the seed folder, so that seeds can name one another (and themselves).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "kelream/KELReader.h"
#include "kelream/SceneEntry.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "support/GLContext.h"

namespace {

constexpr float kFrameSeconds = 0.1f;
constexpr int kFramesPerSequence = 4;
constexpr size_t kMaxSequencesPlayed = 8;
const engine::Size kContainer(640, 1136);

engine::Scene* gScene = nullptr;
// Labels and sprites make textures, which need a GL context.
tembril::test::GLContext* gContext = nullptr;

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        engine::Director::getInstance()->mainLoop(kFrameSeconds, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gContext = new tembril::test::GLContext(64, 64);
    engine::FileUtils::getInstance()->addSearchPath(TEMBRIL_FUZZ_SEEDS, true);
    gScene = engine::Scene::create();
    gScene->retain();
    engine::Director::getInstance()->runWithScene(gScene);
    runFrames(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        auto bytes = std::make_shared<const engine::Bytes>(data, data + size);
        auto reader =
            engine::makeRef<kelream::KELReader>(pz::stb::sharedNodeLoaderLibrary(), nullptr, nullptr, nullptr);
        engine::RefPtr<engine::Node> root = reader->readNodeGraphFromData(bytes, nullptr, kContainer);
        reader = nullptr;
        if (root) {
            gScene->addChild(root);
            runFrames(kFramesPerSequence);
            if (engine::RefPtr<kelream::KELAnimationManager> timeline = kelream::KELAnimationManager::fromNode(root)) {
                const auto sequences = timeline->getSequences();
                for (size_t i = 0; i < sequences.size() && i < kMaxSequencesPlayed; ++i) {
                    timeline->runAnimationsForSequenceIdTweenDuration(sequences[i]->getSequenceId(), 0, {});
                    runFrames(kFramesPerSequence);
                }
            }
            root->removeFromParent();
        }
    }
    runFrames(1);
    return 0;
}
