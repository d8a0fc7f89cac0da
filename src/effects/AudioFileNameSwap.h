/// The audio file-name swap: the game names its sounds ".mp3", and where an ".ogg" twin of a sound exists the
/// engine's play, preload and uncache take the twin instead. The swap is the engine's file-name filter and obeys
/// the engine switch AndroidMp3ReplaceOgg at every call.
#pragma once

#include <string>

/// The name to play for a requested one: with the switch on, the name's extension (the text after its last
/// ".", or nothing) swapped for ".ogg" when such a file exists along the search paths; else the name unchanged.
std::string getFileNameToOgg(const std::string& name);

/// Makes the swap the audio engine's file-name filter. The library does this when it loads.
void installAudioFileNameSwap();
