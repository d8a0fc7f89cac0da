// The whole start-up for tests of the app and the whole game: a GL context, a view of a phone's size, the built bundle,
// the game's launch through its application object, frames of 1/60 s in which background picture loads take one frame
// (as in the scripted host), and real taps through the engine's event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/GLView.h"
#include "support/GLContext.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class WXLoadingView;

namespace tembril::test {

class PhoneView : public engine::GLView {
public:
    PhoneView(float width, float height) { setFrameSize(width, height); }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

class LaunchStage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the view (once) and runs the launch sequence.
    void launch(float width = 640, float height = 1136);
    static void frames(int count);
    /// One frame that does not wait for background loads.
    static void runFrameWithoutLoads();
    static void play(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }
    /// Runs frames until the loading screen has loaded everything; fails after ten seconds of game time.
    static void untilLoaded();
    /// One finger down, a frame, up, a frame, on the middle of the node.
    static void tap(engine::Node* node);
    static void fingerDown(engine::Node* node);
    static void fingerUp(engine::Node* node);
    /// One finger at a point of the window (pixels from the top left).
    static void fingerAt(engine::EventTouch::EventCode code, const engine::Vec2& windowPoint);

    static WXLoadingView* loading();
    /// A member of the loading screen; fails the test when there is none.
    static engine::Node* member(const std::string& name);
    /// The sheet frame a sprite shows, by its cached name.
    static std::string frameName(const engine::Sprite* sprite);

    std::unique_ptr<GLContext> context;
    engine::RefPtr<PhoneView> view;
    AppDelegate app;
};

}  // namespace tembril::test
