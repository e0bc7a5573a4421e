#include "colormodel/BevelColors.h"

#include <cmath>

#include "colormodel/ColorModel.h"

namespace pdvconf {

namespace {

// Rounds to the nearest integer, halves to even (std::nearbyint in the default
// rounding mode would depend on the caller's floating-point environment).
int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return static_cast<int>(floor) + 1;
  if (diff < 0.5) return static_cast<int>(floor);
  const int low = static_cast<int>(floor);
  return low % 2 == 0 ? low : low + 1;
}

std::uint8_t LightChannel(std::uint8_t c) {
  return static_cast<std::uint8_t>(255 - RoundHalfEven((256 - c) * 0.5));
}

std::uint8_t ToChannel(double unit) {
  return static_cast<std::uint8_t>(RoundHalfEven(unit * 255.0));
}

}  // namespace

TRGB8 BevelLightColor(TRGB8 face) {
  return {LightChannel(face.R), LightChannel(face.G), LightChannel(face.B)};
}

TRGB8 BevelDarkColor(TRGB8 face) {
  THLS hls = RGB2HLS({face.R / 255.0, face.G / 255.0, face.B / 255.0});
  hls.L *= 0.6;
  const TRGB rgb = HLS2RGB(hls);
  return {ToChannel(rgb.R), ToChannel(rgb.G), ToChannel(rgb.B)};
}

}  // namespace pdvconf
