/// The natives the host gives the Java layer's classes (declared in tembril.host.Host): draw or remove a
/// placeholder, send the app to the background and back, write to the engine's settings store. Their bodies call
/// hooks that the host sets; a hook that is not set makes the call log one line and do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/core/Types.h"

namespace engine::java {

/// A plain labelled stand-in for something the Java layer shows (a simulated ad).
struct Placeholder {
    std::string id;
    std::string label;
    /// In fractions of the visible area, from its bottom left.
    Rect area;
    /// A full-screen placeholder covers everything and takes every touch until it is removed.
    bool fullScreen = false;
    /// Seconds of game time until the Java layer removes it; 0 when it stays until told.
    double closesIn = 0;
};

using SettingValue = std::variant<std::string, int32_t, bool, float, double>;

struct HostHooks {
    std::function<void(const Placeholder&)> showPlaceholder;
    std::function<void(const std::string& id)> removePlaceholder;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void(const std::string& key, const SettingValue& value)> writeSetting;
};

/// The hooks the natives call; the host fills them in before the JVM starts or at any time after.
HostHooks& hostHooks();

/// Registers the natives on tembril.host.Host; the runtime calls it when the JVM starts.
bool registerHostNatives();

}  // namespace engine::java
