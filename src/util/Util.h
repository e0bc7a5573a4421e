#pragma once
// Small routines shared across the system: the reversible scrambling in which
// values are stored in the auxiliary file, the grand-total files and CHAVE;
// the readers of the installation file and of the configuration number; the
// text shaping used to build and parse scale messages; the month names.
// Texts are CP1252 byte strings; positions count from 1.
//
// The readers take the folder that stands for the working directory; the
// program leaves it as ".", the tests and the support tool point it elsewhere.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pdvconf {

/// Key digit k (2..9, chosen at random) followed by every character moved on
/// by 3k, modulo 256. The key avoids, whenever one can, turning a character
/// into CR or LF, which would split the line of a text file that holds it.
std::string Scramble(std::string_view text);

/// Restarts the keys that Scramble chooses on this thread from seed, so that
/// a file written twice from the same data comes out the same byte for byte.
/// Only test drivers call it; the program keeps its keys unforeseeable.
void SeedScramble(std::uint32_t seed);

/// As Scramble, with k = (first character AND 7) + 2, so equal texts scramble
/// alike; the empty text gives "1".
std::string ScrambleByFirstChar(std::string_view text);

/// Reverses both: the first character is the key (a non-digit counts as 0),
/// the rest is moved back by 3k. Never fails.
std::string Unscramble(std::string_view text);

/// Fourth line of "sys_info.ini" in folder, else in its parent, exactly as read
/// (the installation's shared folder, to which file names are appended); empty
/// when neither file exists or it has fewer than four lines. Throws
/// EInOutError when the file exists but cannot be read.
std::string ReadSysInfoPath(const std::filesystem::path& folder = ".");

/// This workstation's configuration number: line 3 of "Arquivo_auxiliar.txt"
/// unscrambled ("F" when that line is blank). Throws EInOutError when the file
/// is missing or unreadable.
std::string ReadConfNumber(const std::filesystem::path& folder = ".");

/// The configuration number that line3, line 3 of the auxiliary file as
/// stored, stands for: as ReadConfNumber reads it from the file.
std::string ConfNumberOf(const std::string& line3);

/// text repeated count times; empty for a count of 0 or less.
std::string RepeatText(std::string_view text, int count);

/// The digits "0" to "9" of the trimmed text, in order.
std::string DigitsOnly(std::string_view text);

/// The first width characters of text, trimmed, then followed by pad until it
/// has at least width characters. An empty pad adds nothing.
std::string PadRightTo(std::string_view text, int width, std::string_view pad);

/// The trimmed text with "0" in front until it has width characters.
std::string ZeroPadLeft(std::string_view text, int width);

/// Portuguese month name in lower case ("janeiro" .. "dezembro"); every value
/// outside 1..11 gives "dezembro".
std::string MonthName(unsigned int month);

/// Removes every character with a code of 32 or less at both ends.
std::string Trim(std::string_view text);

}  // namespace pdvconf
