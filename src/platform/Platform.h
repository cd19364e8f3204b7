#pragma once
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
// Keeps the current folder when it holds the data folder ("data", any case);
// otherwise moves to the executable's folder. Answers the folder in use.
std::string FixWorkingFolder();
std::string ExecutableFolder();
bool IsMainThread();
void MarkMainThread();
}  // namespace Platform
