// A running scene for widget tests: a view of 480 x 800 design points at 160 dots per inch, frames of 1/60 s, and
// fingers that go through the real event dispatcher. Points are GL points (origin bottom left).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "support/Fingers.h"

namespace tembril::test {

/// A window-less view: points and pixels are the same.
class StageView : public engine::GLView {
public:
    StageView(float width, float height) {
        setFrameSize(width, height);
        setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

class WidgetStage : public ::testing::Test {
protected:
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 800;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        director = engine::Director::getInstance();
        view = engine::makeRef<StageView>(kWidth, kHeight);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        fingers.clear();
        scene = nullptr;
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(kFrame, false);
    }

    /// Sends one touch event for one finger at a GL point.
    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& point) {
        ASSERT_TRUE(code == engine::EventTouch::EventCode::BEGAN || fingers.count(id) != 0)
            << "finger " << id << " is not down";
        tembril::test::sendTouch(director, fingers, code, id, point);
    }
    void down(const engine::Vec2& p, int id = 0) { touch(engine::EventTouch::EventCode::BEGAN, id, p); }
    void move(const engine::Vec2& p, int id = 0) { touch(engine::EventTouch::EventCode::MOVED, id, p); }
    void up(const engine::Vec2& p, int id = 0) { touch(engine::EventTouch::EventCode::ENDED, id, p); }
    void cancel(const engine::Vec2& p, int id = 0) { touch(engine::EventTouch::EventCode::CANCELLED, id, p); }
    /// Down at `from`, `steps` moves to `to`, one frame apart, then up.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, bool lift = true) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            move(from + (to - from) * (static_cast<float>(i) / steps));
        }
        if (lift) up(to);
    }

    engine::Director* director = nullptr;
    engine::RefPtr<StageView> view;
    engine::RefPtr<engine::Scene> scene;
    tembril::test::FingerMap fingers;
};

}  // namespace tembril::test
