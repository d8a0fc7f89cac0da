// A director with a running scene, stepped frame by frame without drawing, and a log that actions write to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace tembril::test {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        startObjects = engine::Ref::liveObjectCount();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frame(0);
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(engine::Ref::liveObjectCount(), startObjects) << "objects outlived the director";
    }

    void frame(float dt) { director->mainLoop(dt, false); }

    /// Runs an action and plays the frame in which it begins: the action shows its start there and moves from
    /// the next frame on.
    void start(engine::Node* node, engine::Action* action) {
        node->runAction(action);
        frame(0);
    }

    /// A node in the running scene, so that its actions run.
    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    /// An instant action that writes `entry` to the log.
    engine::CallFunc* note(const std::string& entry) {
        return engine::CallFunc::create([this, entry] { log.push_back(entry); });
    }

    std::vector<std::string> log;
    size_t startObjects = 0;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace tembril::test
