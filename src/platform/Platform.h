#pragma once
#include <cstddef>
#include <string>

// Process-wide set-up of the platform layer: SDL with our hints, once per
// process, and the working folder.
namespace Platform {
// Sets the hints and starts SDL video, events and timers. False when there is
// no video (the game then ends once its window cannot be made).
bool Startup(const char* appName);
void Shutdown();
bool VideoUp();
// Why video could not start ("" when it did); kept because the log only
// starts later.
std::string StartupError();
// SDL's text for the last failure.
std::string LastError();
// The game's own folder: the executable's folder when it holds the data tree
// (a "data" folder, any case), else the installed data folder
// (<exe>/../share/glorb-bursters) when that holds it, else the executable's
// folder. Never the folder the game was started from.
std::string DataRoot();
// Enters DataRoot() and answers it; empty when it could not be entered (the
// working folder is then not the game's and nothing may be written there).
std::string FixWorkingFolder();
// True when the game is installed: its data tree is <exe>/../share/glorb-bursters.
bool Installed();
// True when the game may write in its working folder (after FixWorkingFolder,
// beside the data tree: the log, screenshots): the folder is writable and the
// game is not installed. An installed game never writes there, whoever runs
// it (root too): its prefix belongs to the package manager.
bool GameFolderWritable();
std::string ExecutableFolder();
bool IsMainThread();
void MarkMainThread();
// Hands freed heap memory back to the system (after a burst of allocations, such as
// loading); large buffers freed later go back at once.
void ReleaseFreeMemory();
// Zero-filled memory of its own, bytes long: a page of it takes memory only once
// written, and all of it goes back to the system when freed (null on failure).
void* AllocateZeroedPages(size_t bytes);
void FreePages(void* pages, size_t bytes);
}  // namespace Platform
