#pragma once
// Line-oriented text files of the installation: CP1252 bytes, lines ended by
// CR LF when written; reading accepts CR LF and LF alike.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace pdvconf {

/// The first maxLines lines of a file, without their line ends. A last line
/// without a line end counts. Throws EInOutError when the file cannot be
/// opened or read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path,
                                       std::size_t maxLines = std::numeric_limits<std::size_t>::max());

/// The first maxLines lines of bytes, split as ReadTextLines splits a file.
std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        std::size_t maxLines = std::numeric_limits<std::size_t>::max());

/// Line n (1-based) of lines, or the empty text past the last line: reading
/// beyond the end of a text file yields empty lines.
const std::string& LineAt(const std::vector<std::string>& lines, std::size_t n);

/// The lines joined, each one (the last too) followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace pdvconf
