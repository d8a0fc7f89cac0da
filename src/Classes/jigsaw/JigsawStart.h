/// The jigsaw mode's set-up, run last by the start-up when the jigsaw switch is on.
#pragma once

/// Reads the jigsaw configuration, the profile, the styles and the level lists.
void startGame();
