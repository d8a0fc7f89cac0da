// Loading a cached effect scene: ten nodes with an autoplay sequence of opacity and scale tracks, as a cleared
// row loads eight of them in one frame. The file's bytes and message are cached after the first load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Ref.h"
#include "engine/widgets/Sprite.h"
#include "kelream/KelreamInfo.pb.h"
#include "kelream/SceneEntry.h"

namespace {

// With the root this gives the ten nodes of a scene, and both benchmarks loop over it so that they
// build trees of the same size.
constexpr int kChildren = 9;
// The type numbers written into properties and tracks; this one also makes addTrack store whole
// numbers instead of pairs.
constexpr int kByte = 12;
constexpr int kScaleLock = 4;
constexpr int kPosition = 0;

// Returns the index of the text in the file's string table, appending it only when a linear search
// finds no equal entry, because names and keywords are stored as indices. In writeEffectScene
// "burst" gets 0, "Node" 1, "Sprite" 2, "position" 3, "scale" 4 and "opacity" 5; later children
// get the same numbers again.
int intern(KelreamInfo::KelFile& file, const std::string& text) {
    for (int i = 0; i < file.stringcache_size(); ++i)
        if (file.stringcache(i) == text) return i;
    file.add_stringcache(text);
    return file.stringcache_size() - 1;
}

// Adds one track of three keyframes at 0, 0.2 and 0.4 seconds, the last falling on the end of the
// 0.4 second sequence. An opacity track goes 0, 255, 0; a scale track goes 1, 2, 3 on both axes.
void addTrack(KelreamInfo::KelFile& file, KelreamInfo::SequencePropertyMap* map, const char* name, int type) {
    KelreamInfo::SequenceProperty* track = map->add_sequenceproperties();
    track->set_name(intern(file, name));
    track->set_type(type);
    for (int i = 0; i < 3; ++i) {
        KelreamInfo::Keyframe* keyframe = track->add_keyframes();
        keyframe->set_time(0.2f * i);
        keyframe->mutable_easing()->set_type(1);
        if (type == kByte)
            keyframe->mutable_value()->set_intval(i == 1 ? 255 : 0);
        else {
            keyframe->mutable_value()->mutable_vec2()->set_x(1.0f + i);
            keyframe->mutable_value()->mutable_vec2()->set_y(1.0f + i);
        }
    }
}

/// Writes the effect scene into the temporary folder and returns its full path.
std::string writeEffectScene() {
    KelreamInfo::KelFile file;
    file.set_version(2);
    file.set_autoplaysequenceid(0);
    KelreamInfo::Sequences* sequence = file.add_sequences();
    sequence->set_name(intern(file, "burst"));
    sequence->set_duration(0.4f);
    sequence->set_chainedsequenceid(-1);
    KelreamInfo::Node* root = file.mutable_root();
    root->set_keyword(intern(file, "Node"));
    for (int i = 0; i < kChildren; ++i) {
        KelreamInfo::Node* child = root->add_children();
        child->set_keyword(intern(file, "Sprite"));
        KelreamInfo::Property* position = child->add_properties();
        position->set_name(intern(file, "position"));
        position->set_type(kPosition);
        // Only x is set, 0 to 80 in steps of 10; y keeps the message's default, matching the 0
        // passed in the hand-built version.
        position->mutable_value()->mutable_position()->set_x(10.0f * i);
        KelreamInfo::Property* scale = child->add_properties();
        scale->set_name(intern(file, "scale"));
        scale->set_type(kScaleLock);
        scale->mutable_value()->mutable_vec2()->set_x(1);
        scale->mutable_value()->mutable_vec2()->set_y(1);
        KelreamInfo::SequencePropertyMap* map = child->add_animatedproperties();
        addTrack(file, map, "opacity", kByte);
        addTrack(file, map, "scale", kScaleLock);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "tembril_bench_effect.kelream").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to the loader.
    std::ofstream(path, std::ios::binary) << file.SerializeAsString();
    return path;
}

void LoadCachedEffectScene(benchmark::State& state) {
    const std::string path = writeEffectScene();
    pz::stb::loadFromSTB(path, nullptr);  // the first load reads and parses the file
    for (auto _ : state) {
        engine::Node* root = pz::stb::loadFromSTB(path, nullptr);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        // Drained on each pass with the clock stopped, so that releasing the pooled objects is not
        // counted as loading and they do not pile up over the iterations.
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(LoadCachedEffectScene)->Unit(benchmark::kMicrosecond);

/// The bare baseline: the same nodes, properties and two-step tracks built by hand in code, with no file.
void BuildSameNodesInCode(benchmark::State& state) {
    for (auto _ : state) {
        engine::Node* root = engine::Node::create();
        for (int i = 0; i < kChildren; ++i) {
            engine::Sprite* child = engine::Sprite::create();
            child->setPosition(10.0f * i, 0);
            child->setScale(1);
            // Fade and scale are started as two separate actions, so they run side by side like
            // the two tracks of the file, each taking 0.2 + 0.2 seconds.
            child->runAction(
                engine::Sequence::create({engine::FadeTo::create(0.2f, 255), engine::FadeTo::create(0.2f, 0)}));
            // Starting from the scale of 1 set above, the two steps pass through the keyframe
            // values 1, 2, 3.
            child->runAction(
                engine::Sequence::create({engine::ScaleTo::create(0.2f, 2), engine::ScaleTo::create(0.2f, 3)}));
            root->addChild(child);
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        // Left out of the timing as in the loading benchmark, so that the two figures can be
        // compared.
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildSameNodesInCode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
