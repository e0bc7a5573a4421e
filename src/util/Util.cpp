/*
 * Holds the reversible shift cipher, the readers of the installation and auxiliary files, and
 * CP1252 text helpers. Scramble draws its key from a per-thread generator that SeedScramble can
 * fix, and it avoids keys that would put CR or LF into the result. Unscramble reads the key back
 * from the first character, so it reverses both scramblers.
 */
#include "util/Util.h"

#include <array>
#include <random>
#include <system_error>

#include "util/Cp1252.h"
#include "util/FileNames.h"
#include "util/TextFile.h"

namespace pdvconf {

namespace {
constexpr int KMinKey = 2;
constexpr int KMaxKey = 9;

// Example: "A" with key 3 gives "3J", since 0x41 + 9 = 0x4A; the sum wraps modulo 256 in the char
// cast.
std::string ShiftWithKey(std::string_view text, int key) {
  std::string result;
  result.reserve(text.size() + 1);
  result += static_cast<char>('0' + key);
  for (char c : text) result += static_cast<char>(static_cast<unsigned char>(c) + 3 * key);
  return result;
}

// Example: byte 0x04 with key 2 becomes 0x0A, which is LF, so key 2 is refused for that text.
bool KeyKeepsLineEndsOut(std::string_view text, int key) {
  for (char c : text) {
    const auto shifted = static_cast<unsigned char>(static_cast<unsigned char>(c) + 3 * key);
    if (shifted == '\r' || shifted == '\n') return false;
  }
  return true;
}

std::mt19937& ScrambleKeys() {
  static thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

// count must be at least 1; the result lies in 0..count-1.
int RandomIndex(int count) {
  return std::uniform_int_distribution<int>(0, count - 1)(ScrambleKeys());
}

std::filesystem::path FindSysInfo(const std::filesystem::path& folder) {
  for (const char* name : {"sys_info.ini", "../sys_info.ini"}) {
    const auto path = ResolveFileName(folder, name);
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be checked counts as absent, and
    // the next candidate is tried.
    if (std::filesystem::exists(path, error)) return path;
  }
  return {};
}
}  // namespace

std::string Scramble(std::string_view text) {
  // Scrambled values are stored one per line; a key that turned a character
  // into CR or LF would break the value in two when the file is read back.
  std::array<int, KMaxKey - KMinKey + 1> keys{};
  int count = 0;
  for (int key = KMinKey; key <= KMaxKey; ++key)
    if (KeyKeepsLineEndsOut(text, key)) keys[count++] = key;
  // When every key would produce a line end, any of the eight keys is taken at random.
  if (count == 0) return ShiftWithKey(text, KMinKey + RandomIndex(KMaxKey - KMinKey + 1));
  return ShiftWithKey(text, keys[RandomIndex(count)]);
}

void SeedScramble(std::uint32_t seed) {
  ScrambleKeys().seed(seed);
}

std::string ScrambleByFirstChar(std::string_view text) {
  // Example: "A" is 0x41, and 0x41 AND 7 = 1, so the key is 3.
  const int key = text.empty() ? 1 : (static_cast<unsigned char>(text[0]) & 7) + 2;
  return ShiftWithKey(text, key);
}

std::string Unscramble(std::string_view text) {
  if (text.empty()) return {};
  // A non-digit counts as key 0, which leaves the rest unchanged.
  const int key = (text[0] >= '0' && text[0] <= '9') ? text[0] - '0' : 0;
  std::string result;
  result.reserve(text.size() - 1);
  for (char c : text.substr(1)) result += static_cast<char>(static_cast<unsigned char>(c) - 3 * key);
  return result;
}

std::string ReadSysInfoPath(const std::filesystem::path& folder) {
  const auto path = FindSysInfo(folder);
  if (path.empty()) return {};
  return LineAt(ReadTextLines(path, 4), 4);
}

std::string ReadConfNumber(const std::filesystem::path& folder) {
  const auto lines = ReadTextLines(ResolveFileName(folder, "Arquivo_auxiliar.txt"), 3);
  return ConfNumberOf(LineAt(lines, 3));
}

std::string ConfNumberOf(const std::string& line3) {
  // A blank line 3 stands for "CF", which is not a scrambled value: it gives "F".
  return Unscramble(Trim(line3).empty() ? std::string("CF") : line3);
}

std::string RepeatText(std::string_view text, int count) {
  std::string result;
  if (count <= 0) return result;
  result.reserve(text.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

std::string DigitsOnly(std::string_view text) {
  std::string result;
  for (char c : Trim(text))
    if (c >= '0' && c <= '9') result += c;
  return result;
}

std::string PadRightTo(std::string_view text, int width, std::string_view pad) {
  const std::size_t size = width > 0 ? static_cast<std::size_t>(width) : 0;
  // Cutting comes before trimming: " ab  " with width 3 is cut to " ab" and then trimmed to "ab".
  std::string result = Trim(text.substr(0, std::min(size, text.size())));
  if (pad.empty()) return result;  // padding with nothing would never reach the width
  while (result.size() < size) result += pad;
  return result;
}

std::string ZeroPadLeft(std::string_view text, int width) {
  std::string result = Trim(text);
  // A text already at or past width, or a width of 0 or less, is returned only trimmed.
  if (width > 0 && result.size() < static_cast<std::size_t>(width))
    result.insert(0, static_cast<std::size_t>(width) - result.size(), '0');
  return result;
}

std::string MonthName(unsigned int month) {
  static const std::array<std::string, 12> KNames = {
      std::string("janeiro"),  std::string("fevereiro"), std::string("março"_cp), std::string("abril"),
      std::string("maio"),     std::string("junho"),     std::string("julho"),    std::string("agosto"),
      std::string("setembro"), std::string("outubro"),   std::string("novembro"), std::string("dezembro")};
  return (month >= 1 && month <= 11) ? KNames[month - 1] : KNames[11];
}

std::string Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return std::string(text.substr(first, last - first));
}

}  // namespace pdvconf
