/// The game's application delegate: what the host calls when the GL context is ready and on going to the
/// background and back.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public engine::ApplicationDelegate {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
