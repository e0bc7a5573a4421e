#include "data/EngineLockFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "data/DatabaseError.h"
#include "util/Cp1252.h"
#include "util/SystemErrorText.h"

namespace pdvconf {

namespace {

/// A folder that only this user can enter, and that no one else can swap.
bool PrivateToUser(const std::filesystem::path& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

[[noreturn]] void Unusable(const std::filesystem::path& folder, int error) {
  throw EDatabaseError(std::string("Não foi possível preparar a pasta de bloqueio do Firebird "_cp) +
                       folder.string() + ": " + SystemErrorText(error));
}

}  // namespace

std::filesystem::path UserEngineLockFolder(const std::filesystem::path& base) {
  const auto folder = base / ("pdvconf-firebird-" + std::to_string(getuid()));
  if (mkdir(folder.c_str(), 0700) == 0) {
    // The umask may have taken bits this user needs; the folder is new and ours.
    chmod(folder.c_str(), 0700);
    return folder;
  }
  if (errno == EEXIST && PrivateToUser(folder)) return folder;
  // Made by someone else, open to others, or not a folder at all: lock files
  // there could be read or replaced by another user. A private one instead.
  std::string pattern = folder.string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) Unusable(folder, errno);
  return pattern;
}

void PrepareEngineLockFolder() {
  if (std::getenv("FIREBIRD_LOCK")) return;
  // The engine keeps its lock files in /tmp/firebird, which Debian makes
  // writable only to the firebird group; an ordinary desktop user then cannot
  // open even a local database. Such a user gets a lock folder of their own.
  const char* standard = "/tmp/firebird";
  struct stat info {};
  const bool usable =
      stat(standard, &info) == 0 ? access(standard, W_OK | X_OK) == 0 : access("/tmp", W_OK) == 0;
  if (usable) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path base = runtime && *runtime ? runtime : "/tmp";
  setenv("FIREBIRD_LOCK", UserEngineLockFolder(base).c_str(), 0);
}

}  // namespace pdvconf
