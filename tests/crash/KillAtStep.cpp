// Preloaded into the crash driver: every step of a save that can leave
// something on the disk, in turn, becomes the last one the process takes.
//
// A step is a call of the main thread, between the driver's "gravando" and
// "gravado" lines, that writes a regular file (write, pwrite, writev,
// pwritev, ftruncate), flushes one (fsync, fdatasync), or renames or removes
// one: the auxiliary file's rewrite and the database's commit alike. Other
// threads' calls are left out: the engine's background writers and the event
// loop's wake-ups come and go from run to run, and the save does not wait for
// them. Counting only the save's own steps makes step N the same call in
// every run.
//
//   PDVCONF_CRASH_KILL_AT=N    SIGKILL at the entry of step N
//   PDVCONF_CRASH_STEPS=FILE   one line per step: "N call path"
//   PDVCONF_CRASH_IN_PLACE=1   a broken save for the test to catch: the rename
//                              that puts the auxiliary file in place copies
//                              it over the old one line by line instead
//
// The driver writes its lines with write(2) on standard output, which is how
// the markers are seen here.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using TWrite = ssize_t (*)(int, const void*, size_t);
using TPwrite = ssize_t (*)(int, const void*, size_t, off_t);
using TWritev = ssize_t (*)(int, const struct iovec*, int);
using TPwritev = ssize_t (*)(int, const struct iovec*, int, off_t);
using TFd = int (*)(int);
using TFtruncate = int (*)(int, off_t);
using TRename = int (*)(const char*, const char*);
using TRenameat = int (*)(int, const char*, int, const char*);
using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned);
using TUnlink = int (*)(const char*);
using TUnlinkat = int (*)(int, const char*, int);

std::atomic<bool> GCounting{false};
std::atomic<long> GStep{0};

long KillAt() {
  static const long at = [] {
    const char* text = std::getenv("PDVCONF_CRASH_KILL_AT");
    return text ? std::atol(text) : 0L;
  }();
  return at;
}

int StepsFile() {
  static const int fd = [] {
    const char* path = std::getenv("PDVCONF_CRASH_STEPS");
    return path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

bool InPlace() {
  static const bool inPlace = std::getenv("PDVCONF_CRASH_IN_PLACE") != nullptr;
  return inPlace;
}

bool MainThread() {
  return ::syscall(SYS_gettid) == ::getpid();
}

bool RegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view FdPath(int fd, char (&buffer)[512]) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, buffer, sizeof buffer - 1);
  return n > 0 ? std::string_view(buffer, static_cast<std::size_t>(n)) : std::string_view("?");
}

// Counts a step of the save; the step that was asked for is the process's end.
void Step(const char* call, std::string_view path) {
  if (!GCounting.load() || !MainThread()) return;
  const long step = ++GStep;
  if (const int fd = StepsFile(); fd >= 0) {
    char line[700];
    const int n = std::snprintf(line, sizeof line, "%ld %s %.*s\n", step, call, static_cast<int>(path.size()),
                                path.data());
    static const TWrite realWrite = Next<TWrite>("write");
    if (n > 0) realWrite(fd, line, static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof line) - 1)));
  }
  if (step == KillAt()) ::kill(::getpid(), SIGKILL);
}

void FdStep(const char* call, int fd) {
  // The driver's own lines are no step of the save, wherever they are sent.
  if (!GCounting.load() || fd <= 2 || !RegularFile(fd)) return;
  char buffer[512];
  Step(call, FdPath(fd, buffer));
}

void SeeMarker(int fd, const void* data, size_t size) {
  if (fd != 1) return;
  const std::string_view text(static_cast<const char*>(data), size);
  if (text.starts_with("gravando\n")) GCounting = true;
  if (text.starts_with("gravado")) GCounting = false;
}

bool IsAuxiliaryFile(const char* path) {
  const std::size_t n = std::strlen(path);
  static constexpr std::string_view KName = "Arquivo_auxiliar.txt";
  return n >= KName.size() && std::string_view(path + n - KName.size()) == KName;
}

// The broken rename: the old file truncated, then the new one's lines written
// into it one by one, each a step of its own.
int CopyInPlace(const char* from, const char* to) {
  const int source = ::open(from, O_RDONLY | O_CLOEXEC);
  const int target = ::open(to, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (source < 0 || target < 0) return -1;
  char content[1 << 16];
  const ssize_t size = ::read(source, content, sizeof content);
  ::close(source);
  for (ssize_t start = 0; start < size;) {
    ssize_t end = start;
    while (end < size && content[end] != '\n') ++end;
    if (end < size) ++end;
    if (::write(target, content + start, static_cast<std::size_t>(end - start)) < 0) return -1;
    start = end;
  }
  ::close(target);
  return ::unlink(from);
}

}  // namespace

// Visible whatever the build hides by default: these are what the preload is for.
#define KILL_AT_STEP_EXPORT __attribute__((visibility("default")))

extern "C" {

KILL_AT_STEP_EXPORT ssize_t write(int fd, const void* data, size_t size) {
  static const TWrite next = Next<TWrite>("write");
  FdStep("write", fd);
  const ssize_t written = next(fd, data, size);
  SeeMarker(fd, data, size);
  return written;
}

KILL_AT_STEP_EXPORT ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static const TPwrite next = Next<TPwrite>("pwrite");
  FdStep("pwrite", fd);
  return next(fd, data, size, offset);
}

KILL_AT_STEP_EXPORT ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  static const TPwrite next = Next<TPwrite>("pwrite64");
  FdStep("pwrite", fd);
  return next(fd, data, size, offset);
}

KILL_AT_STEP_EXPORT ssize_t writev(int fd, const struct iovec* parts, int count) {
  static const TWritev next = Next<TWritev>("writev");
  FdStep("writev", fd);
  return next(fd, parts, count);
}

KILL_AT_STEP_EXPORT ssize_t pwritev(int fd, const struct iovec* parts, int count, off_t offset) {
  static const TPwritev next = Next<TPwritev>("pwritev");
  FdStep("pwritev", fd);
  return next(fd, parts, count, offset);
}

KILL_AT_STEP_EXPORT int fsync(int fd) {
  static const TFd next = Next<TFd>("fsync");
  FdStep("fsync", fd);
  return next(fd);
}

KILL_AT_STEP_EXPORT int fdatasync(int fd) {
  static const TFd next = Next<TFd>("fdatasync");
  FdStep("fdatasync", fd);
  return next(fd);
}

KILL_AT_STEP_EXPORT int ftruncate(int fd, off_t length) {
  static const TFtruncate next = Next<TFtruncate>("ftruncate");
  FdStep("ftruncate", fd);
  return next(fd, length);
}

KILL_AT_STEP_EXPORT int rename(const char* from, const char* to) {
  static const TRename next = Next<TRename>("rename");
  Step("rename", to);
  if (InPlace() && GCounting.load() && IsAuxiliaryFile(to)) return CopyInPlace(from, to);
  return next(from, to);
}

KILL_AT_STEP_EXPORT int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static const TRenameat next = Next<TRenameat>("renameat");
  Step("renameat", to);
  return next(fromFolder, from, toFolder, to);
}

KILL_AT_STEP_EXPORT int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                  unsigned flags) {
  static const TRenameat2 next = Next<TRenameat2>("renameat2");
  Step("renameat2", to);
  return next(fromFolder, from, toFolder, to, flags);
}

KILL_AT_STEP_EXPORT int unlink(const char* path) {
  static const TUnlink next = Next<TUnlink>("unlink");
  Step("unlink", path);
  return next(path);
}

KILL_AT_STEP_EXPORT int unlinkat(int folder, const char* path, int flags) {
  static const TUnlinkat next = Next<TUnlinkat>("unlinkat");
  Step("unlinkat", path);
  return next(folder, path, flags);
}

}  // extern "C"
