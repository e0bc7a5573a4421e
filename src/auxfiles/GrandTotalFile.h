#pragma once
// "GT_" + serial + ".cfg": one printer's grand total, one scrambled line,
// kept in the working folder beside the auxiliary file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pdvconf {

/// "GT_" + serie + ".cfg"; a serial that holds a folder separator ("/" or
/// "\") or a NUL would name a file elsewhere and is refused with EInOutError.
std::string GrandTotalFileName(std::string_view serie);

/// Whether the serial can name a grand-total file at all (GrandTotalFileName
/// does not refuse it). A printer whose serial cannot has no grand total yet.
bool CanNameGrandTotalFile(std::string_view serie);

/// The printer's grand total unscrambled, or nothing when it has no file yet.
/// Throws EInOutError when the file exists but cannot be read.
std::optional<std::string> ReadGrandTotal(std::string_view serie, const std::filesystem::path& folder = ".");

/// Replaces the file with the one line Scramble(total) + CR LF (also for an
/// empty total); on any error the old file stays as it was.
void WriteGrandTotal(std::string_view serie, std::string_view total,
                     const std::filesystem::path& folder = ".");

}  // namespace pdvconf
