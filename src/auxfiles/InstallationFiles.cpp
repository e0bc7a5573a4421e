/*
 * Reads two things from the installation's own files: the database alias from the first line of
 * SYS_INFO.INI, and the scrambled MD5 digest line of the requirement file, whose path is built
 * from the shared folder.
 */
#include "auxfiles/InstallationFiles.h"

#include "auxfiles/Md5.h"
#include "util/FileNames.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {

namespace {
constexpr std::size_t KAliasStart = 15;  // 1-based; the first 14 characters are a label
constexpr std::size_t KAliasWidth = 30;
}  // namespace

std::string ReadDatabaseAlias(const std::filesystem::path& folder) {
  const auto lines = ReadTextLines(ResolveFileName(folder, KSysInfoFileName), 1);
  const std::string& first = LineAt(lines, 1);
  // A line of exactly 15 characters passes and gives a one-character alias.
  if (first.size() < KAliasStart) return {};
  // substr clamps the width. A 20-character line gives characters 15 to 20, before trimming.
  return Trim(std::string_view(first).substr(KAliasStart - 1, KAliasWidth));
}

std::filesystem::path RequirementFilePath(const std::filesystem::path& folder) {
  // The file name is appended to the shared folder text with no separator added between them.
  return ResolveFileName(folder, ReadSysInfoPath(folder) + std::string(KRequirementFileName));
}

std::string RequirementDigestLine(const std::filesystem::path& folder) {
  return ScrambleByFirstChar(FileMD5(RequirementFilePath(folder)));
}

}  // namespace pdvconf
