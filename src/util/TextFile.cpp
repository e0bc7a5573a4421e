/*
 * Splits CP1252 text into lines on LF, dropping one trailing CR from each line, either from a file
 * read in blocks or from bytes in memory, and joins lines back with CR LF; LineAt treats reads
 * past the end as empty lines.
 */
#include "util/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "util/FileDescriptor.h"
#include "util/InOutError.h"

namespace pdvconf {

namespace {
void PushLine(std::vector<std::string>& lines, std::string& line) {
  // Only one CR is dropped: "a\r\r\n" gives "a\r".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  lines.push_back(std::move(line));
  line.clear();
}
}  // namespace

std::vector<std::string> ReadTextLines(const std::filesystem::path& path, std::size_t maxLines) {
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) throw EInOutError(path.string(), errno);
  std::vector<std::string> lines;
  std::string line;
  char buffer[16384];
  // Reading stops once maxLines lines are held, so the rest of the file is never read.
  while (lines.size() < maxLines) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(path.string(), errno);
    }
    // At end of file an unfinished line counts, but a file ending in LF adds no empty line after
    // it.
    if (got == 0) {
      if (!line.empty()) PushLine(lines, line);
      break;
    }
    for (ssize_t i = 0; i < got && lines.size() < maxLines; ++i) {
      if (buffer[i] == '\n')
        PushLine(lines, line);
      else
        line += buffer[i];
    }
  }
  return lines;
}

std::vector<std::string> SplitTextLines(std::string_view bytes, std::size_t maxLines) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size() && lines.size() < maxLines; ++i) {
    if (bytes[i] == '\n')
      PushLine(lines, line);
    else
      line += bytes[i];
  }
  if (!line.empty() && lines.size() < maxLines) PushLine(lines, line);
  return lines;
}

const std::string& LineAt(const std::vector<std::string>& lines, std::size_t n) {
  static const std::string KEmpty;
  // n is 1-based: 0 and anything past the size give the shared empty string.
  return (n >= 1 && n <= lines.size()) ? lines[n - 1] : KEmpty;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace pdvconf
