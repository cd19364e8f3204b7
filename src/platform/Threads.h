#pragma once

// Thread helpers.
namespace Threads {
// Lowers the calling thread's scheduling priority a little (the loader does
// this so drawing stays smooth; raising our own needs privileges).
void LowerCurrentPriority();
void SetCurrentName(const char* name);
}  // namespace Threads
