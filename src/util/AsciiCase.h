#pragma once
// Upper case of the ASCII letters only: names of ports, models, options and
// codes are compared this way whatever the locale of the process, and the
// other bytes of a CP1252 text stay as they are.

#include <string>
#include <string_view>

namespace pdvconf {

constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Text with its ASCII letters in upper case.
std::string UpperAscii(std::string_view text);

/// Equal but for the case of ASCII letters.
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace pdvconf
