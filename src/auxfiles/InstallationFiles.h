#pragma once
// The installation's own files, which this program only reads: "SYS_INFO.INI"
// (the database alias on line 1, the shared folder on line 4) and the
// requirement file, of which only the MD5 digest is used.

#include <filesystem>
#include <string>
#include <string_view>

namespace pdvconf {

inline constexpr std::string_view KSysInfoFileName = "SYS_INFO.INI";
inline constexpr std::string_view KRequirementFileName = "REQUISITO_IX_ANEXO_10.TXT";

/// The database alias: characters 15 to 44 of the first line of "SYS_INFO.INI"
/// in folder, trimmed of blanks and control characters; empty when the line is
/// shorter than 15 characters. The caller hands it to the connection. Throws
/// EInOutError when the file is missing or unreadable.
std::string ReadDatabaseAlias(const std::filesystem::path& folder = ".");

/// Where the requirement file is: the shared folder of "sys_info.ini" followed
/// directly by its name, resolved against folder without regard to case.
std::filesystem::path RequirementFilePath(const std::filesystem::path& folder = ".");

/// The digest line that heads a new auxiliary file: the requirement file's
/// MD5 digest scrambled by its first character (33 characters). Throws
/// EInOutError when the requirement file cannot be read.
std::string RequirementDigestLine(const std::filesystem::path& folder = ".");

}  // namespace pdvconf
