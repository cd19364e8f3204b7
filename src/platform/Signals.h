#pragma once

// SIGHUP (a session ending) asks the game to quit like closing the window;
// SDL already turns SIGINT and SIGTERM into its quit event.
namespace Signals {
void InstallHangupHandler();
// True once after a hang-up arrived.
bool TakeHangup();
}  // namespace Signals
