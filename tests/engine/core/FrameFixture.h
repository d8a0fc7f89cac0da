// A director with a headless view and a running scene, stepped frame by frame, for core and scene tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"

namespace tembril::test {

/// A view with no window behind it.
class HeadlessView : public engine::GLView {
public:
    bool isOpenGLReady() const override { return false; }
    void swapBuffers() override {}
};

constexpr float kFrame = 1.0f / 60;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the director is fetched, so that whatever the director, view and scene
        // create in between must be gone again by TearDown.
        startObjects = engine::Ref::liveObjectCount();
        director = engine::Director::getInstance();
        auto* view = new HeadlessView;
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        // Gives up the reference that came with new. The director's hold keeps the view from here
        // on; a reference kept here would leave the view alive and fail the count in TearDown.
        view->release();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        // Drained after the director is destroyed and before the count, because an object still
        // waiting in the pool would be taken for a leak.
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(engine::Ref::liveObjectCount(), startObjects) << "objects outlived the director";
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(dt, false);
    }

    engine::Scheduler& scheduler() { return *director->getScheduler(); }
    engine::EventDispatcher& dispatcher() { return *director->getEventDispatcher(); }

    size_t startObjects = 0;
    engine::Director* director = nullptr;
    // Borrowed like the director pointer: the fixture retains neither, so both dangle once
    // TearDown has run.
    engine::Scene* scene = nullptr;
};

}  // namespace tembril::test
