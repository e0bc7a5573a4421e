/*
 * Makes a path unwritable for the object's lifetime and restores it on destruction. As root, the
 * constructor sets the immutable inode flag through ioctl and keeps whether that succeeded.
 * Otherwise it saves the permission bits and removes every write bit. Holds checks the result by
 * really trying to write.
 */
#include "support/ReadOnlyPath.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pdvconf::test {

namespace {
bool SetImmutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // The flags are read and modified, not overwritten, so the path's other attribute flags stay
    // as they were.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}
}  // namespace

TReadOnlyPath::TReadOnlyPath(std::filesystem::path path) : FPath(std::move(path)) {
  if (::geteuid() == 0) {
    FImmutable = SetImmutable(FPath, true);
    return;
  }
  FOldPerms = std::filesystem::status(FPath).permissions();
  std::filesystem::permissions(FPath,
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
}

TReadOnlyPath::~TReadOnlyPath() {
  std::error_code ignored;
  // As root with the flag not set, nothing was changed, so nothing is restored. As a non-root
  // user, the saved bits are put back, and errors are ignored.
  if (FImmutable)
    SetImmutable(FPath, false);
  else if (::geteuid() != 0)
    std::filesystem::permissions(FPath, FOldPerms, ignored);
}

bool TReadOnlyPath::Holds() const {
  // A folder is probed by creating a new file with O_EXCL, which is removed again if creation
  // works. A file is opened for appending, which leaves its content untouched.
  if (std::filesystem::is_directory(FPath)) {
    const auto probe = FPath / ".probe-read-only";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }
  const int fd = ::open(FPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

}  // namespace pdvconf::test
