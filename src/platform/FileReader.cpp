/*
 * Loads a regular file into a byte vector under a size limit. ReadAll and ReadPrefix share
 * ReadUpTo and differ in whether a larger file is refused or cut to the limit.
 */
#include "platform/FileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenRegular(const std::string& path, struct stat& st)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    // Checking the open descriptor rather than the path means the file tested is the one read,
    // even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadUpTo(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool failIfLarger)
{
    out.clear();
    struct stat st;
    int fd = OpenRegular(path, st);
    if (fd < 0) return false;
    size_t size = (size_t)st.st_size;
    if (size > maxBytes) {
        if (failIfLarger) {
            close(fd);
            return false;
        }
        size = maxBytes;
    }
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    close(fd);
    // A file that shrank after fstat yields fewer bytes, so the unread zero-filled tail is cut
    // off.
    out.resize(done);
    return true;
}

} // namespace

bool FileReader::ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes)
{
    return ReadUpTo(path, out, maxBytes, true);
}

bool FileReader::ReadPrefix(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes)
{
    return ReadUpTo(path, out, maxBytes, false);
}

bool FileReader::IsRegularFile(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}
