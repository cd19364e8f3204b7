/*
 * Wraps a few POSIX file calls as functions that share no state: a descriptor opened here is
 * closed again before the function returns, and failure comes back as false or Missing without the
 * errno text.
 */
#include "platform/RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace RawFile {

bool CreateExclusive(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // An interrupted write stored nothing, so the same range is tried again.
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    // write may take fewer bytes than asked; the next round continues after them.
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write as late as close, so its result counts too.
  return close(fd) == 0;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  struct stat st {};
  // errno is tested first because stat may overwrite it. stat follows links, so a link to a folder
  // counts as a folder.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Remove(const std::string& path) { return unlink(path.c_str()) == 0; }
}  // namespace RawFile

namespace RawFile {
Kind Classify(const std::string& path) {
  struct stat st {};
  // Whatever makes lstat fail gives Missing, not just an absent name.
  if (lstat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISLNK(st.st_mode)) return Kind::Link;
  if (S_ISDIR(st.st_mode)) return st.st_uid == getuid() ? Kind::OwnFolder : Kind::OtherFolder;
  return Kind::Other;
}
}  // namespace RawFile
