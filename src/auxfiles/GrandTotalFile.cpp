/*
 * Names, reads and writes one printer's grand-total file. A serial is checked before it becomes
 * part of a file name. Reading returns nothing when the file is absent. Writing replaces the file
 * atomically with one scrambled line.
 */
#include "auxfiles/GrandTotalFile.h"

#include <cerrno>
#include <system_error>

#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/FileNames.h"
#include "util/InOutError.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {

namespace {
std::filesystem::path GrandTotalPath(std::string_view serie, const std::filesystem::path& folder) {
  return ResolveFileName(folder, GrandTotalFileName(serie));
}
}  // namespace

bool CanNameGrandTotalFile(std::string_view serie) {
  // The explicit length 3 puts the NUL inside the set; a plain string literal would end the set
  // before it.
  return serie.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string GrandTotalFileName(std::string_view serie) {
  // The name is built before the check so that the refusal can show it.
  std::string name = "GT_" + std::string(serie) + ".cfg";
  if (!CanNameGrandTotalFile(serie)) {
    // The name is shown with its NUL written out: a message must not end there.
    std::string shown;
    for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw EInOutError(shown, 0,
                      std::string("o número de série não pode conter \"/\", \"\\\" nem o caractere NUL"_cp));
  }
  return name;
}

std::optional<std::string> ReadGrandTotal(std::string_view serie, const std::filesystem::path& folder) {
  const auto path = GrandTotalPath(serie, folder);
  std::error_code error;
  // An error while checking existence is ignored and counted as no file, so that case also gives
  // no grand total.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  // Only the first line is read and unscrambled; anything after it is ignored.
  return Unscramble(LineAt(ReadTextLines(path, 1), 1));
}

void WriteGrandTotal(std::string_view serie, std::string_view total, const std::filesystem::path& folder) {
  WriteFileAtomically(GrandTotalPath(serie, folder), Scramble(total) + "\r\n");
}

}  // namespace pdvconf
