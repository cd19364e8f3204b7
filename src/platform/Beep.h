#pragma once
#include <functional>

// The short warning sound. The audio layer installs a player; until it does,
// a beep is a log line.
namespace Beep {
void SetPlayer(std::function<void()> player);
void Play();
// Beeps asked for so far (tests).
int Count();
}  // namespace Beep
