#include "platform/FileSystem.h"

#include <atomic>
#include <unistd.h>

#include "platform/PosixFileSystem.h"

namespace {
PosixFileSystem& Posix() {
  static PosixFileSystem posix;
  return posix;
}
std::atomic<IFileSystem*> gCurrent{nullptr};

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
}  // namespace

IFileSystem& FileSystem() {
  IFileSystem* current = gCurrent.load(std::memory_order_acquire);
  return current ? *current : Posix();
}

void SetFileSystem(IFileSystem* fileSystem) {
  gCurrent.store(fileSystem, std::memory_order_release);
}

bool AtomicWrite(IFileSystem& fs, const std::string& nativePath, const void* data, size_t size,
                 unsigned mode) {
  if (nativePath.empty() || nativePath.back() == '/') return false;
  std::string temp = nativePath + ".tmp." + std::to_string(::getpid());
  int handle = fs.CreateExclusive(temp, mode);
  if (handle < 0) {
    // A leftover from a crashed run with the same pid: remove it (a link is
    // removed as itself) and try once more.
    fs.Unlink(temp);
    handle = fs.CreateExclusive(temp, mode);
    if (handle < 0) return false;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    long n = fs.Write(handle, bytes, left);
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  if (ok) ok = fs.Sync(handle);
  if (!fs.Close(handle)) ok = false;
  if (ok) ok = fs.Rename(temp, nativePath);
  if (!ok) {
    fs.Unlink(temp);
    return false;
  }
  fs.SyncFolder(FolderOf(nativePath));
  return true;
}

bool AtomicWrite(const std::string& nativePath, const void* data, size_t size, unsigned mode) {
  return AtomicWrite(FileSystem(), nativePath, data, size, mode);
}
