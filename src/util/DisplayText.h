#pragma once
// Texts that reach a terminal or a log mix the system's CP1252 texts with
// file names, which on Linux are UTF-8 bytes. This turns either into UTF-8.

#include <string>
#include <string_view>

namespace pdvconf {

/// True when bytes are well-formed UTF-8 (plain ASCII included).
bool IsValidUtf8(std::string_view bytes);

/// bytes unchanged when they are valid UTF-8, else read as CP1252 and
/// converted to UTF-8.
std::string TextForDisplay(std::string_view bytes);

}  // namespace pdvconf
