#pragma once

#include <functional>
#include <string>

// Moves the user folder of earlier versions (UserFolder::OldLocation) to its
// XDG place (UserFolder::Locate) the first time the new layout starts, so
// that a kill at any moment loses nothing:
//   1. the old folder is copied into a temporary sibling of the new one
//      ("<new>.moving"), every file and folder synced, with a mark inside
//      saying the old folder is still to be removed;
//   2. the copy is renamed into place (the new folder appears whole or not
//      at all);
//   3. the old folder is renamed aside ("<old>.moved") and removed, and the
//      mark goes last.
// A start that finds the new folder with the mark finishes step 3; one that
// finds no new folder throws away a half-made copy and begins again. Until
// step 2 the old folder is the player's: any failure there removes the copy
// and the old folder is used for that run. The old folder's symbolic links
// are copied as links; FIFOs, sockets and devices (a running copy's
// wake-up channel) are left out. Two processes moving at once take turns
// (a lock on the new folder's parent). Main thread, before anything else
// uses the user folder.
namespace UserFolderMove {

// Where a test may stop the move (it kills the process there).
enum class Point { FileCopied, CopyDone, InPlace, OldSetAside, Done };
using Hook = std::function<void(Point)>;

struct Result {
    enum class Kind { Nothing, Moved, Finished, Failed };
    Kind kind = Kind::Nothing;
    std::string folder;   // the user folder for this run
    std::string message;  // a line for the log; empty when there was nothing to do
};

// Paths are native ('/'-separated). An empty oldFolder means there is none.
Result Run(const std::string& oldFolder, const std::string& newFolder, const Hook& hook = {});

// The name of the mark left in the new folder until the old one is gone.
extern const char kMarkName[];

}  // namespace UserFolderMove
