#pragma once

#include <optional>
#include <string>

// Where the player's own files live, after the XDG base directory rules:
//   user folder  $XDG_DATA_HOME/<name>   (~/.local/share/<name>): settings,
//                profiles, journeys, statistics, scores, crash reports
//   cache        $XDG_CACHE_HOME/<name>  (~/.cache/<name>): files that may go
//                at any time (the hardware test's pictures)
//   state        $XDG_STATE_HOME/<name>  (~/.local/state/<name>): the log of
//                an installed game, whose data tree is not ours to write
// <name> is the product name in lower case with '-' for spaces
// ("glorb-bursters"). A variable that is empty or not an absolute path is
// ignored, as the rules say. Only finds paths; callers create the folders.
// Earlier versions kept the user folder under the documents folder
// (OldLocation); UserFolderMove brings it over.
namespace UserFolder {

// What the lookup reads from the process. Split out so tests can supply
// every combination without touching the real environment.
struct Sources {
    std::optional<std::string> home;           // $HOME
    std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
    std::optional<std::string> xdgDataHome;    // $XDG_DATA_HOME
    std::optional<std::string> xdgCacheHome;   // $XDG_CACHE_HOME
    std::optional<std::string> xdgStateHome;   // $XDG_STATE_HOME
    std::optional<std::string> passwdHome;     // home folder from the user database
};

// Reads $HOME, the XDG variables and the user database entry of this uid.
Sources FromProcess();

// "Glorb Bursters" -> "glorb-bursters".
std::string FolderName(const std::string& product);

// The documents folder (native form, '/' separators): XDG_DOCUMENTS_DIR from
// user-dirs.dirs when it is "$HOME/..." or absolute, else <home>/Documents.
// Empty when no home folder is known at all.
std::string DocumentsFolder(const Sources& sources);

// The user folder of earlier versions: "<documents>/my games/<product>";
// empty without a home folder.
std::string OldLocation(const Sources& sources, const std::string& product);

// The user folder; without a home folder and without a usable
// $XDG_DATA_HOME, the fallback "My Game Information" (relative to the
// working folder).
std::string Locate(const Sources& sources, const std::string& product);
// The cache and state folders; empty when neither the variable nor a home
// folder gives one.
std::string CacheFolder(const Sources& sources, const std::string& product);
std::string StateFolder(const Sources& sources, const std::string& product);

// The user folder this process uses: Locate(FromProcess()) unless
// UseForThisRun named another (the old folder, when moving it failed).
// Main thread only for UseForThisRun; InUse may be called from any thread
// once start-up is over.
std::string InUse(const std::string& product);
void UseForThisRun(const std::string& folder);

}  // namespace UserFolder
