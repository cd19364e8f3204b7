#pragma once

#include <optional>
#include <string>

// Where the player's own files live: the documents folder + "my games" +
// the product name. Only finds the path; the caller creates the folders.
namespace UserFolder {

// What the lookup reads from the process. Split out so tests can supply
// every combination without touching the real environment.
struct Sources {
    std::optional<std::string> home;           // $HOME
    std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
    std::optional<std::string> passwdHome;     // home folder from the user database
};

// Reads $HOME, $XDG_CONFIG_HOME and the user database entry of this uid.
Sources FromProcess();

// The documents folder (native form, '/' separators): XDG_DOCUMENTS_DIR from
// user-dirs.dirs when it is "$HOME/..." or absolute, else <home>/Documents.
// Empty when no home folder is known at all.
std::string DocumentsFolder(const Sources& sources);

// The user data folder: "<documents>\my games\<product>", or the fallback
// "My Game Information" (relative to the working folder) without a home.
std::string Locate(const Sources& sources, const std::string& product);

}  // namespace UserFolder
