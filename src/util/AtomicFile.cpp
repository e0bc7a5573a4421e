#include "util/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "util/Cp1252.h"
#include "util/FileDescriptor.h"
#include "util/InOutError.h"
#include "util/SystemLog.h"

namespace pdvconf {

namespace {
// A name beside the target that no other file has: the target's name hidden
// behind a dot, with a random suffix.
std::string TemporaryName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char KDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix(8, '0');
  for (auto& c : suffix) c = KDigits[generator() % 36];
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += suffix;
  name += ".tmp";
  return (target.parent_path() / name).string();
}

// The temporary file: removed when it goes away unless it was renamed into place.
class TTemporaryFile {
 public:
  // Created with 0666 so that the umask applies as to any new file. Error()
  // tells why it could not be made.
  explicit TTemporaryFile(const std::filesystem::path& target) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      FPath = TemporaryName(target);
      fd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    FError = fd < 0 ? errno : 0;
    // Held while the file lives: a start that finds the file unlocked knows
    // that the rewrite that made it died, and removes it.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    FFile = std::make_unique<TFileDescriptor>(fd);
  }
  ~TTemporaryFile() {
    FFile->Close();
    if (!FRenamed && FError == 0) ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  int Error() const { return FError; }
  int Fd() const { return FFile->Get(); }
  const std::string& Path() const { return FPath; }
  // Closing can report a late write error (on network file systems), so it is checked.
  int Close() { return FFile->Close(); }
  void MarkRenamed() { FRenamed = true; }

 private:
  std::string FPath;
  std::unique_ptr<TFileDescriptor> FFile;
  int FError = 0;
  bool FRenamed = false;
};

void WriteAll(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(name, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Whether the temporary file was refused by the folder's permissions while
// the file itself exists.
bool FolderRefused(int error, const std::filesystem::path& path) {
  struct stat info {};
  return (error == EACCES || error == EPERM) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Rewrites the file itself, flushed to the disk; 0 or the errno of the failure.
int WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  TFileDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (!file.Valid()) return errno;
  int error = 0;
  try {
    WriteAll(file.Get(), bytes, path.string());
  } catch (const EInOutError& failure) {
    error = failure.ErrorCode();
  }
  if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
  if (file.Close() != 0 && error == 0) error = errno;
  return error;
}

// ".NAME.xxxxxxxx.tmp", as TemporaryName makes them.
bool IsTemporaryName(std::string_view name) {
  constexpr std::size_t KSuffix = 1 + 8 + 4;  // ".xxxxxxxx.tmp"
  if (name.size() < 2 + KSuffix || name.front() != '.' || !name.ends_with(".tmp")) return false;
  const std::string_view random = name.substr(name.size() - KSuffix + 1, 8);
  return name[name.size() - KSuffix] == '.' && std::all_of(random.begin(), random.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
         });
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// A link is replaced through, so that the file it points at is the one
// rewritten, only when that file lies in the link's own folder or below it.
// Whoever may write the installation folder could otherwise link the file to
// any other that the supervisor may write, and the supervisor's save would
// replace it.
std::filesystem::path FileToReplace(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const auto folder = std::filesystem::weakly_canonical(
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path(), error);
  const auto resolved = std::filesystem::weakly_canonical(target, error);
  if (!error && IsInside(resolved, folder)) return resolved;
  throw EInOutError(
      target.string(), 0,
      std::string("é um link simbólico para "_cp) +
          (error ? std::string("um caminho que não se resolve"_cp) : resolved.string()) +
          std::string(", fora da pasta "_cp) + folder.string() +
          std::string(
              "; o arquivo não foi substituído. Apague o link ou aponte-o para um arquivo da pasta."_cp));
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder that cannot be synced loses nothing now
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::vector<std::filesystem::path> RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> removed;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto& path = it->path();
    if (!IsTemporaryName(path.filename().string())) continue;
    TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // Locked: a rewrite is writing it now. Unlocked: its rewrite died.
    if (!file.Valid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlink(path.c_str()) != 0) continue;
    LogInfo("removido " + path.string() + ", o arquivo temporário de uma gravação interrompida");
    removed.push_back(path);
  }
  return removed;
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  // A link to the file is kept: the file it points at is the one replaced.
  const auto path = FileToReplace(target);
  const std::string name = target.string();
  TTemporaryFile temporary(path);
  if (temporary.Error() != 0) {
    if (!FolderRefused(temporary.Error(), path)) {
      throw EInOutError(name, temporary.Error(), "cannot create a temporary file");
    }
    // A folder the user may not write in, holding a file the user may: the
    // file can still be saved, only without the protection of the rename.
    if (const int inPlace = WriteInPlace(path, bytes); inPlace != 0)
      throw EInOutError(name, inPlace, "cannot create a temporary file in its folder, nor write it in place");
    LogWarning(name +
               ": reescrito no próprio arquivo, pois a pasta não permite criar um arquivo temporário: "
               "esta gravação não está protegida contra uma queda, que pode deixar o arquivo incompleto. "
               "Dê ao usuário permissão de escrita na pasta.");
    return;
  }

  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(temporary.Fd(), old.st_mode & 07777) != 0)
    throw EInOutError(name, errno);

  WriteAll(temporary.Fd(), bytes, name);
  if (::fsync(temporary.Fd()) != 0) throw EInOutError(name, errno);
  if (temporary.Close() != 0) throw EInOutError(name, errno);
  if (::rename(temporary.Path().c_str(), path.c_str()) != 0) throw EInOutError(name, errno);
  temporary.MarkRenamed();
  SyncFolder(path.parent_path());
}

}  // namespace pdvconf
