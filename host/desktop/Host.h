/// The desktop host: reads the options, finds the assets and the data folder, opens the view, and runs the game
/// in a window or under a script.
#pragma once

namespace tembril::host {

/// The whole program. Exit codes: 0 done, 1 a script command failed or the game could not start, 2 a bad
/// option, setting, data folder, asset bundle or display.
int run(int argc, char** argv);

}  // namespace tembril::host
