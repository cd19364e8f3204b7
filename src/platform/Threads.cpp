/*
 * Adjusts the calling thread through Linux calls: its nice value rises by 5 and its name is set.
 */
#include "platform/Threads.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Diagnostics.h"

namespace Threads {
void LowerCurrentPriority() {
    const id_t tid = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority can return -1 as a real nice value, so only errno, cleared first, tells that
    // from failure.
    errno = 0;
    int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0) current = 0;
    if (setpriority(PRIO_PROCESS, tid, current + 5) != 0)
        Diagnostics::Write("Could not lower the loader's priority: %s", std::strerror(errno));
}

void SetCurrentName(const char* name) { pthread_setname_np(pthread_self(), name); }
}  // namespace Threads
