/// Saving what the view shows as a PNG file.
#pragma once

#include <string>

namespace tembril::host {

class DesktopView;

/// Draws nothing itself: writes the view's current picture. False with `error` when it cannot.
bool saveScreenshot(const DesktopView& view, const std::string& path, std::string& error);

}  // namespace tembril::host
