#pragma once
// Which values the installation's files can give back whole: a value is
// stored scrambled on a line of its own, and Scramble keeps it there whenever
// some key turns none of its characters into CR or LF. Only such values can
// come back from the file as they were written.

#include <string_view>

namespace pdvconf::fuzz {

inline bool FitsOnALine(std::string_view value) {
  for (int key = 2; key <= 9; ++key) {
    bool fits = true;
    for (const char c : value) {
      const auto shifted = static_cast<unsigned char>(static_cast<unsigned char>(c) + 3 * key);
      fits = fits && shifted != '\r' && shifted != '\n';
    }
    if (fits) return true;
  }
  return false;
}

}  // namespace pdvconf::fuzz
