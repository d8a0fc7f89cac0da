/// The launch's clean-up of what a kill left in the folders that the game downloads and unpacks into.
#pragma once

/// Removes the download parts, write temporaries and staging folders left in the jigsaw levels' folder (the
/// writable path) and in the house ads' folder, and nothing else.
void removeStrayTemporaries();
