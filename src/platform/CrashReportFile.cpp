/*
 * Writes one report into a new file and answers its path only when every byte was written and the
 * close succeeded. The folder's parent must already exist, since mkdir makes a single level. Any
 * failure other than a taken name or an interrupted write ends the call with an empty string.
 */
#include "platform/CrashReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace CrashReportFile {
std::string Save(const std::string& folder, const std::string& text) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // Reports from the same second get a number: "-2", "-3", up to "-99".
    for (int n = 1; n < 100; ++n) {
        std::string path = folder + "/crash-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".txt";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        size_t done = 0;
        bool ok = true;
        while (done < text.size()) {
            ssize_t w = write(fd, text.data() + done, text.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(w);
        }
        if (close(fd) != 0) ok = false;
        return ok ? path : std::string();
    }
    return {};
}
}  // namespace CrashReportFile
