// A scene file's timeline as the reader builds it: autoplay, a chain, the callback channel, base values, and the
// particle system that each layout's particle keyframes move.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "TimelineFixture.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/widgets/ParticleSystem.h"
#include "kelream/ReaderFixture.h"
#include "kelream/STBReader.h"
#include "kelream/SceneFileBuilder.h"
#include "kelream/loaders/NodeLoaderLibrary.h"

namespace tembril::test {
namespace {

// Builds small scene files in code, loads them through a reader and steps the director by hand to
// see what the timeline does to the loaded nodes. Each test writes its tracks and sequences with
// SceneFileBuilder, adds the loaded root to the fixture's running scene and then advances time in
// fixed frames. The expected values follow from the number of frames run, so a changed duration,
// keyframe time or frame count has to be matched in the checks. Free helpers add callback cues and
// two-component tracks, and read an emitter's values back whichever of two classes it has.
constexpr int kByte = 12;
constexpr int kPosition = 0;
constexpr int kPoint = 2;
constexpr int kFloatVar = 8;

class SceneTimelineTest : public ReaderFixture {
protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
    }
    // The director is destroyed before the pool is drained, so whatever its destruction leaves
    // autoreleased is gone before the next test starts.
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }
    // The frame time is passed in rather than measured, which keeps the tests independent of the
    // wall clock.
    void step(float dt = 1.0f / 60) { engine::Director::getInstance()->mainLoop(dt, false); }

    // A plain pointer that holds no reference; it is for use only while the director runs the
    // scene, which ends in TearDown.
    engine::Scene* scene = nullptr;
};

// `file` must be the builder that made `sequence`, because the name is stored as whatever that
// builder's str() returns for it.
void cue(KelreamInfo::Sequences* sequence, SceneFileBuilder& file, float time, const std::string& name) {
    KelreamInfo::CallbackKeyframe* key = sequence->add_callbackkeyframes();
    key->set_time(time);
    key->set_callbackname(file.str(name));
    key->set_targettype(3);
}

TEST_F(SceneTimelineTest, ChainedSequencesOfAFileReportInOrder) {
    SceneFileBuilder file;
    KelreamInfo::Node* root = file.root("Node");
    KelreamInfo::Node* gem = file.child(root, "Node");
    file.position(gem, 5, 6);
    file.property(gem, "opacity", kByte)->mutable_value()->set_intval(255);
    KelreamInfo::SequenceProperty* move = file.animate(gem, 0, "position", kPosition);
    // x serves as both position and time: 0 gives a key at 0 s and 50 a key at 0.5 s, the whole
    // length of "intro".
    for (float x : {0.0f, 50.0f}) {
        KelreamInfo::Keyframe* key = move->add_keyframes();
        key->set_time(x / 100);
        key->mutable_easing()->set_type(1);
        key->mutable_value()->mutable_vec2()->set_x(x);
    }
    KelreamInfo::SequenceProperty* fade = file.animate(gem, 1, "opacity", kByte);
    // A single key with no time set, so it stands at 0 s and the opacity drops to 0 as soon as
    // "outro" starts.
    fade->add_keyframes()->mutable_value()->set_intval(0);
    // "intro" names sequence 1 as its successor; "outro" names none, so the chain ends there.
    cue(file.sequence("intro", 0, 0.5f, 1), file, 0.2f, "introCue");
    cue(file.sequence("outro", 1, 0.3f), file, 0.1f, "outroCue");
    file.file().set_autoplaysequenceid(0);
    file.write("chain.kelream");

    std::vector<std::string> notes;
    // The listener holds `notes` by reference, so the cues have to be over before the test body
    // returns. Events without a string payload are passed over.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kelream::KELAnimationManager::kCallbackEventName, [&](engine::EventCustom* event) {
            if (const std::string* name = event->payload<std::string>()) notes.push_back(*name);
        });
    engine::Node* loaded = load("chain");
    ASSERT_NE(loaded, nullptr);
    scene->addChild(loaded);
    kelream::KELAnimationManager* timeline = kelream::KELAnimationManager::fromNode(loaded);
    ASSERT_NE(timeline, nullptr);
    RecordingDelegate delegate;
    // Autoplay began during the load, so the delegate joins a sequence already running. It still
    // hears everything checked below, since those notes come from the ends of sequences.
    timeline->setDelegate(&delegate);
    engine::Node* node = loaded->getChildren().at(0);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "intro");
    // The fade belongs to sequence 1 and must not touch the node while sequence 0 runs.
    EXPECT_EQ(node->getOpacity(), 255);

    // 36 frames of 1/60 s make 0.6 s. "intro" ends at 0.5 s, which leaves "outro" about 0.1 s into
    // its 0.3 s.
    step(0);
    for (int i = 0; i < 36; ++i)
        step();
    EXPECT_STREQ(timeline->getRunningSequenceName(), "outro");
    // The chained sequence puts the position back on the file's value and fades.
    EXPECT_EQ(node->getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(node->getOpacity(), 0);
    // Another 0.5 s brings the total to 1.1 s, past the 0.8 s that both sequences take together.
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(notes, (std::vector<std::string>{"introCue", "outroCue"}));
    // A sequence with a successor reports "next" before "completed"; the last one reports only
    // "completed".
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"next:intro", "completed:intro", "completed:outro"}));
    EXPECT_EQ(timeline->getLastCompletedSequenceName(), "outro");
    // The delegate lives on this stack frame, so the timeline must let go of it before the test
    // returns.
    timeline->setDelegate(nullptr);
}

void vec2(KelreamInfo::Value* value, float x, float y) {
    value->mutable_vec2()->set_x(x);
    value->mutable_vec2()->set_y(y);
}

/// A linear track of `name` from `from` at 0 s to `to` at 2 s.
void particleTrack(SceneFileBuilder& file, KelreamInfo::Node* node, const std::string& name, int type,
                   std::array<float, 2> from, std::array<float, 2> to) {
    // The track always goes to sequence 0, so the file also needs a sequence with that id.
    KelreamInfo::SequenceProperty* track = file.animate(node, 0, name, type);
    for (const auto& [time, value] : {std::pair{0.0f, from}, std::pair{2.0f, to}}) {
        KelreamInfo::Keyframe* key = track->add_keyframes();
        key->set_time(time);
        key->mutable_easing()->set_type(1);
        vec2(key->mutable_value(), value[0], value[1]);
    }
}

/// The speed, its variance and the gravity of either particle system; nothing for another node.
std::optional<std::array<float, 4>> emitterValues(engine::Node* node) {
    // A generic lambda, because the two classes are told apart by cast and share only the names of
    // these getters.
    auto read = [](const auto& system) {
        return std::array<float, 4>{system.getSpeed(), system.getSpeedVar(), system.getGravity().x,
                                    system.getGravity().y};
    };
    if (auto* engineSystem = dynamic_cast<engine::ParticleSystem*>(node)) return read(*engineSystem);
    if (auto* ownSystem = dynamic_cast<VexSTParticleSystem*>(node)) return read(*ownSystem);
    return std::nullopt;
}

TEST_F(SceneTimelineTest, ParticleKeyframesMoveTheParticleSystemOfTheirLayout) {
    engine::RefPtr<kelream::NodeLoaderLibrary> ownLibrary = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Loaded with other values than the first keyframe's, which the sequence's start puts in place.
    const std::array<float, 4> loaded = {30, 3, 0, -10};
    // The values 1 s into the 2 s tracks: speed 100 to 200 gives 150, its variance 10 to 0 gives
    // 5, gravity x 0 to 40 gives 20, and gravity y stays at -20.
    const std::array<float, 4> halfway = {150, 5, 20, -20};
    struct Case {
        const char* layout;
        const char* keyword;
        bool inSubFile;
        // When false, the loaded values must survive untouched; not even the first keyframe may be
        // applied.
        bool moves;
    };
    const Case cases[] = {
        {".stbi", "ParticleSystem", false, true},
        {".stbi", "ParticleSystem", true, true},  // the sub-file's own timeline starts while the file is read
        {".kelream", "VexParticleSystem", false, true},
        {".kelream", "ParticleSystem", false, false},  // scene files move only their own particle system
    };
    int files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " in " + c.layout + (c.inSubFile ? " sub-file" : ""));
        // Numbered so that no case loads a file written by an earlier one.
        const std::string name = "emitter" + std::to_string(++files);
        SceneFileBuilder emitterFile;
        KelreamInfo::Node* system = emitterFile.child(emitterFile.root("Node"), c.keyword);
        vec2(emitterFile.property(system, "speed", kFloatVar)->mutable_value(), loaded[0], loaded[1]);
        vec2(emitterFile.property(system, "gravity", kPoint)->mutable_value(), loaded[2], loaded[3]);
        particleTrack(emitterFile, system, "speed", kFloatVar, {100, 10}, {200, 0});
        particleTrack(emitterFile, system, "gravity", kPoint, {0, -20}, {40, -20});
        emitterFile.sequence("burst", 0, 2);
        emitterFile.file().set_autoplaysequenceid(0);
        if (c.inSubFile) {
            emitterFile.write(name + "_inner" + c.layout);
            SceneFileBuilder outer;
            // The reference carries no extension, although the inner file is written with one. The
            // outer file has no sequence of its own, so any movement comes from the inner
            // timeline.
            outer.subFile(outer.child(outer.root("Node"), "KELFile"), name + "_inner");
            outer.write(name + c.layout);
        } else {
            emitterFile.write(name + c.layout);
        }

        const bool older = std::string(c.layout) == kelream::STBReader::kExtension;
        // Holds either reader through the base type. In the first branch the raw pointer is taken
        // over while the temporary still owns the reader, so the object outlives that statement.
        engine::RefPtr<kelream::KELReader> reader;
        if (older)
            reader = engine::makeRef<kelream::STBReader>(kelream::STBReader::sharedNodeLoaderLibrary(), nullptr,
                                                         nullptr, nullptr)
                         .get();
        else
            reader = engine::makeRef<kelream::KELReader>(ownLibrary, nullptr, nullptr, nullptr);
        engine::Node* root = reader->readNodeGraphFromFile(name.c_str());
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        // With a sub-file the emitter sits one level deeper, below the outer root's only child.
        engine::Node* emitterRoot = c.inSubFile ? root->getChildren().at(0) : root;
        ASSERT_EQ(emitterRoot->getChildrenCount(), 1u);
        engine::Node* emitter = emitterRoot->getChildren().at(0);
        // Fatal, because the optional is dereferenced without a check further down.
        ASSERT_TRUE(emitterValues(emitter));

        step(0);
        // 60 frames of 1/60 s are 1 s, half of "burst".
        for (int i = 0; i < 60; ++i)
            step();
        const std::array<float, 4> now = *emitterValues(emitter);
        const std::array<float, 4>& expected = c.moves ? halfway : loaded;
        // Sixty float steps need not add up to exactly 1 s, hence the tolerance.
        for (size_t v = 0; v < now.size(); ++v)
            EXPECT_NEAR(now[v], expected[v], 1e-3) << "value " << v;
        // Takes the finished case out of the scene, so its emitter and timeline do not run on
        // during the next one.
        root->removeFromParent();
    }
}

}  // namespace
}  // namespace tembril::test
