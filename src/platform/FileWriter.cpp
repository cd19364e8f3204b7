/*
 * Creates files exclusively through POSIX calls, and creates or checks folders; failures come back
 * through the return value alone.
 */
#include "platform/FileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileWriter::Result FileWriter::CreateNew(const std::string& path, const std::vector<uint8_t>& data)
{
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? Exists : Failed;
    size_t done = 0;
    // write may take fewer bytes than asked, so each pass resumes at done; an interrupted call is
    // simply repeated.
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    bool ok = done == data.size();
    // close can report a delayed write error, so it counts too.
    if (close(fd) != 0) ok = false;
    if (!ok) {
        unlink(path.c_str());
        return Failed;
    }
    return Written;
}

bool FileWriter::MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st;
    // An existing folder is success, an existing file is not.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileWriter::IsWritableFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}
