#pragma once
// Case folding of CP1252 text, for case-insensitive searches and names.

#include <string>

namespace pdvconf {

/// Upper case of a CP1252 text: ASCII letters, the accented Latin-1 letters
/// (à → À, ç → Ç, ...) and š, œ, ž, ÿ.
std::string UpperCp1252(const std::string& text);

}  // namespace pdvconf
