#pragma once
// Where the game keeps a player's files under a test's home folder (no XDG
// variables set, as in the environments the tests give the game).

#include <string>

#include "support/TempFolder.h"

// Settings, profiles, journeys, statistics, scores, crash reports.
inline std::string PlayerFolder(const std::string& home) { return home + "/.local/share/glorb-bursters"; }
inline std::string PlayerFolder(const TempFolder& home) { return PlayerFolder(home.Str()); }
// Disposable files: the hardware test's pictures.
inline std::string PlayerCacheFolder(const TempFolder& home) { return home / ".cache/glorb-bursters"; }
// The user folder of earlier versions, which the game moves over.
inline std::string OldPlayerFolder(const TempFolder& home) { return home / "Documents/my games/Glorb Bursters"; }
