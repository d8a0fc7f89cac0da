/// Where the host finds the asset bundle and keeps the game's data.
#pragma once

#include <string>

namespace tembril::host {

/// The bundle's root, ending in '/': $TEMBRIL_ASSETS, else "assets/" beside the program.
std::string assetBundleRoot();

/// The data folder, ending in '/': `chosen` when given, else $XDG_DATA_HOME/tembril (~/.local/share/tembril).
std::string dataFolder(const std::string& chosen);

/// Makes the folder if needed and checks that a file can be written in it; false with `error` otherwise.
bool prepareDataFolder(const std::string& folder, std::string& error);

/// The whole of a file; false when it cannot be read.
bool readFile(const std::string& path, std::string& text);

}  // namespace tembril::host
