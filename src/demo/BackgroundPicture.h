#pragma once
// "fundo3.bmp", the main window's background picture of the demo
// installation: our own artwork, drawn here so that no picture is kept in
// the repository.

#include <string>

namespace pdvconf {

/// The bytes of a 938 x 418, 24-bit BMP file.
std::string DemoBackgroundPicture();

}  // namespace pdvconf
