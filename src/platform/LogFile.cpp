/*
 * AppendLine opens, writes and closes within one call, while the stderr and stdout writers use
 * descriptors that are already open. All three join the text and its line ending in one buffer and
 * pass it to WriteAll, so a line is normally written in one piece. MakeFolders stands apart and
 * prepares a folder path.
 */
#include "platform/LogFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace LogFile {

namespace {
// A write may take only part of the data: after 60 of 100 bytes the loop goes on with the last 40.
// On false, a part may already be written.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool AppendLine(const std::string& nativePath, std::string_view line, bool truncate) {
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    if (truncate) flags |= O_TRUNC;
    int fd = ::open(nativePath.c_str(), flags, 0644);
    if (fd < 0) return false;
    std::string buffer(line);
    buffer += "\r\n";
    bool ok = WriteAll(fd, buffer.data(), buffer.size());
    ::close(fd);
    return ok;
}

void MirrorToStderr(std::string_view line) {
    std::string buffer(line);
    buffer += '\n';
    WriteAll(STDERR_FILENO, buffer.data(), buffer.size());
}

void WriteToStdout(std::string_view line) {
    std::string buffer(line);
    buffer += '\n';
    WriteAll(STDOUT_FILENO, buffer.data(), buffer.size());
}

bool StderrMirrorRequested() {
    const char* value = std::getenv("GLORB_LOG_STDERR");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace LogFile

#include <sys/stat.h>

namespace LogFile {
bool MakeFolders(const std::string& nativePath) {
    if (nativePath.empty()) return false;
    // "a/b/c" is cut into "a", "a/b" and "a/b/c". Starting at 1 keeps the leading slash of an
    // absolute path from giving an empty prefix.
    for (size_t i = 1; i <= nativePath.size(); ++i) {
        if (i == nativePath.size() || nativePath[i] == '/') {
            std::string prefix = nativePath.substr(0, i);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat info;
    // EEXIST is also reported for a plain file of that name, so only this check proves that a
    // folder is there.
    return ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace LogFile
