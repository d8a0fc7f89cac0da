// What the layer tests share: the fixture scenes compiled from YAML by the scene compiler, the game's loaders
// registered with the shared library, a running scene stepped frame by frame, and real touches through the
// engine's event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "support/GLContext.h"
#include "ui/QGameLayer.h"

namespace tembril::test {

/// The root class of the fixture screen: a game layer that records the clicks reaching it.
class UiTestScreen : public QGameLayer {
public:
    void OnClickCoreButton(QCoreLayer* layer, int value) override {
        coreClicks.push_back(value);
        lastButton = layer;
    }
    std::vector<int> coreClicks;
    QCoreLayer* lastButton = nullptr;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames for `seconds` of game time.
    static void play(float seconds);
    /// One finger down and up on the middle of `node`, a frame after each.
    static void tap(engine::Node* node);
    /// The fixture screen, read through the scene entry and put in the running scene.
    UiTestScreen* loadScreen();

    std::unique_ptr<GLContext> context;
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace tembril::test
