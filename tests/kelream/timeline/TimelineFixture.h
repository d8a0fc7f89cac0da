// What the timeline's tests share: a director with a running scene stepped frame by frame, a root node in it that
// carries a timeline as its user object, and short ways to build sequences, tracks and keyframes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "kelream/KELSequence.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace tembril::test {

/// Records what a delegate hears, in order, as "completed:NAME", "next:NAME" and "stopped:NAME".
class RecordingDelegate : public kelream::KELAnimationManagerDelegate {
public:
    void completedAnimationSequenceNamed(const char* name) override {
        notes.push_back(std::string("completed:") + name);
    }
    void completedAnimationAndPlayNextSequenceNamed(const char* name) override {
        notes.push_back(std::string("next:") + name);
    }
    void stopAnimationSequenceNamed(const char* name) override { notes.push_back(std::string("stopped:") + name); }
    std::vector<std::string> notes;
};

class TimelineTest : public ::testing::Test {
public:
    static engine::Value pair(float x, float y) {
        return engine::Value(engine::ValueVector{engine::Value(x), engine::Value(y)});
    }

protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frame(0);
        root = engine::Node::create();
        scene->addChild(root);
        timeline = kelream::KELAnimationManager::create();
        root->setUserObject(timeline);
        timeline->setRootNode(root);
        timeline->setRootContainerSize(engine::Size(200, 100));
    }

    void TearDown() override {
        timeline = nullptr;
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }

    void frame(float dt = kFrame) { director->mainLoop(dt, false); }
    /// Runs whole frames for `seconds`.
    void play(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }

    kelream::KELSequence* addSequence(const std::string& name, int id, float duration, int chained = -1) {
        engine::RefPtr<kelream::KELSequence> sequence = kelream::KELSequence::create();
        sequence->setName(name);
        sequence->setSequenceId(id);
        sequence->setDuration(duration);
        sequence->setChainedSequenceId(chained);
        timeline->getSequences().push_back(sequence);
        return sequence.get();
    }

    static kelream::KELKeyframe* keyframe(float time, const engine::Value& value, int easing = 1) {
        kelream::KELKeyframe* key = kelream::KELKeyframe::create();
        key->setTime(time);
        key->setValue(value);
        key->setEasingType(easing);
        return key;
    }

    static kelream::KELSequenceProperty* track(const std::string& name,
                                               const std::vector<kelream::KELKeyframe*>& keys) {
        kelream::KELSequenceProperty* property = kelream::KELSequenceProperty::create();
        property->setName(name);
        for (kelream::KELKeyframe* key : keys)
            property->getKeyframes().emplace_back(key);
        return property;
    }

    /// Records `property` as animated on `node` in sequence `id` (merging with what the node already has).
    void animate(engine::Node* node, int id, kelream::KELSequenceProperty* property) {
        pending[node][id][property->getName()] = property;
        timeline->addNode(node, pending[node]);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* root = nullptr;
    engine::RefPtr<kelream::KELAnimationManager> timeline;
    std::map<engine::Node*, kelream::NodeSequenceMap> pending;
};

}  // namespace tembril::test
