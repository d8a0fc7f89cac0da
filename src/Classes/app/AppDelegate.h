/// The game's application object: what the host calls when the GL context is about to be made, when it is
/// ready, and on going to the background and back.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public engine::ApplicationDelegate {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    /// RGBA 8/8/8/8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    /// The launch sequence: stale folder, stray temporaries, packed assets, view and design size, engine switches, then
    /// `StartGame`.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then `pro_applicationDidEnterBackground`.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop, then `pro_applicationWillEnterForeground`.
    void applicationWillEnterForeground() override;
};

/// The same object by the name the rest of the game uses.
using GameApplication = AppDelegate;
