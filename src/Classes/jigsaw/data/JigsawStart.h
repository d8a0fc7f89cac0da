/// The jigsaw mode's start-up in one call, and the update of the online level list from the level-list page.
#pragma once

#include <string>

/// Always 0.
int startGame();
/// Asks the level-list page for a newer list; a good answer is stored for the next start.
void updateJigsawOnlineCfg();
/// Forgets whether an update was accepted in this run (tests).
void resetJigsawOnlineCfgOnce();
void removeSearchPath(const std::string& path);
/// The address of the level-list page; empty when its host is not set.
std::string jigsawOnlineListUrl();
