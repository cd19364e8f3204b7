/*
 * Turns SIGHUP into a flag that the program polls, because very little may be done inside a signal
 * handler itself.
 */
#include "platform/Signals.h"

#include <signal.h>

namespace Signals {
namespace {
volatile sig_atomic_t gHangup = 0;

void OnHangup(int) { gHangup = 1; }
}  // namespace

void InstallHangupHandler() {
    struct sigaction action {};
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    // Lets system calls that support it resume after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool TakeHangup() {
    if (!gHangup) return false;
    gHangup = 0;
    return true;
}
}  // namespace Signals
