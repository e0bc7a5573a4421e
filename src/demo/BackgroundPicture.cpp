/*
 * Builds, in memory, a complete uncompressed 24-bit BMP file of a soft blue gradient picture. The
 * file is a 54-byte header (the file header plus a 40-byte info header) followed by pixel rows
 * written bottom to top, each padded to a multiple of four bytes. PutLittleEndian writes each
 * header field byte by byte, and Channel clamps each computed colour into a byte.
 */
#include "demo/BackgroundPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pdvconf {

namespace {

constexpr int KWidth = 938;
constexpr int KHeight = 418;
constexpr int KHeaderSize = 54;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

std::string DemoBackgroundPicture() {
  // BMP rows must fill a multiple of 4 bytes: 938 * 3 = 2814, and (2814 + 3) / 4 * 4 = 2816, so
  // each row ends with 2 padding bytes.
  const int rowSize = (KWidth * 3 + 3) / 4 * 4;
  // 2816 * 418 = 1,177,088 bytes of pixels; the file-size field adds the 54-byte header to this.
  const auto imageSize = static_cast<std::uint32_t>(rowSize * KHeight);
  std::string bmp;
  bmp.reserve(KHeaderSize + imageSize);
  bmp += "BM";
  PutLittleEndian(bmp, KHeaderSize + imageSize, 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, KHeaderSize, 4);
  PutLittleEndian(bmp, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(bmp, KWidth, 4);
  PutLittleEndian(bmp, KHeight, 4);  // rows bottom-up
  PutLittleEndian(bmp, 1, 2);
  PutLittleEndian(bmp, 24, 2);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, imageSize, 4);
  PutLittleEndian(bmp, 3780, 4);  // 96 dpi
  PutLittleEndian(bmp, 3780, 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, 0, 4);
  // A pale steel-blue face, lighter towards the top left, crossed by soft
  // diagonal bands, quiet enough for the controls painted over it.
  for (int y = KHeight - 1; y >= 0; --y) {
    for (int x = 0; x < KWidth; ++x) {
      // Rows are stored bottom-up and y starts at KHeight - 1, so y measures from the top. At the
      // top left fade is 0 and base is 236 + band; towards the bottom right base falls towards
      // 202.
      const double fade = (x / double(KWidth) + y / double(KHeight)) / 2;
      const double band = 6 * std::sin((x + 2.2 * y) / 55.0);
      const double base = 236 - 34 * fade + band;
      // Channel clamps the result, so base 236 + band 6 + 14 = 256 is stored as 255.
      bmp.push_back(static_cast<char>(Channel(base + 14)));  // blue
      bmp.push_back(static_cast<char>(Channel(base + 2)));   // green
      bmp.push_back(static_cast<char>(Channel(base - 10)));  // red
    }
    // These are the 2 zero bytes per row that rowSize allows for.
    bmp.append(static_cast<std::size_t>(rowSize - KWidth * 3), '\0');
  }
  return bmp;
}

}  // namespace pdvconf
