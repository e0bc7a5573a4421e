#pragma once

#include <string>
#include <string_view>

namespace pdvconf {

/// A scale reply made readable: each printable byte (32 to 126, except the
/// double quote, the apostrophe and the grave accent) followed by a space, and
/// every other byte as "#", its decimal value and a space. STX 0150 ETX gives
/// "#2 0 1 5 0 #3 ". Shared by the command line and the scale test window.
std::string TextoVisivel(std::string_view text);

}  // namespace pdvconf
