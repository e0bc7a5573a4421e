#include "colormodel/ColorModel.h"

#include <algorithm>
#include <cmath>

namespace pdvconf {

namespace {

// NaN fails this test too, so it is refused like any other value out of range.
bool InUnitRange(double value) {
  return value >= 0.0 && value <= 1.0;
}

void RequireUnitRange(double value, const char* function, const char* component) {
  if (!InUnitRange(value))
    throw EColorConv(std::string(function) + ": 0 <= " + component + " value <= 1 required");
}

double Clamp01(double value) {
  return std::clamp(value, 0.0, 1.0);
}

// The six corners of the hue circle, channels in -1..1.
constexpr double KHueCorners[6][3] = {
    {1, -1, -1},  // red
    {1, 1, -1},   // yellow
    {-1, 1, -1},  // green
    {-1, 1, 1},   // cyan
    {-1, -1, 1},  // blue
    {1, -1, 1},   // magenta
};

double ChannelFromOffset(double lightness, double offset) {
  if (lightness > 0.5) return lightness + (1.0 - lightness) * offset;
  return lightness * (offset + 1.0);
}

}  // namespace

TRGB HLS2RGB(const THLS& hls) {
  RequireUnitRange(hls.H, "HLS2RGB", "Hue");
  RequireUnitRange(hls.L, "HLS2RGB", "Luminance");
  RequireUnitRange(hls.S, "HLS2RGB", "Saturation");

  const double scaled = 6.0 * hls.H;
  const int sector = static_cast<int>(std::trunc(scaled)) % 6;
  const int next = (sector + 1) % 6;
  const double fraction = scaled - std::trunc(scaled);

  double channels[3];
  for (int c = 0; c < 3; ++c) {
    const double offset =
        (KHueCorners[sector][c] + fraction * (KHueCorners[next][c] - KHueCorners[sector][c])) * hls.S;
    channels[c] = Clamp01(ChannelFromOffset(hls.L, offset));
  }
  return {channels[0], channels[1], channels[2]};
}

THLS RGB2HLS(const TRGB& rgb) {
  RequireUnitRange(rgb.R, "RGB2HLS", "Red");
  RequireUnitRange(rgb.G, "RGB2HLS", "Green");
  RequireUnitRange(rgb.B, "RGB2HLS", "Blue");

  const double high = std::max({rgb.R, rgb.G, rgb.B});
  const double low = std::min({rgb.R, rgb.G, rgb.B});
  const double lightness = (high + low) / 2.0;
  const double delta = high - low;
  if (delta < 1e-8) return {0.0, Clamp01(lightness), 0.0};

  const double saturation = lightness <= 0.5 ? delta / (high + low) : delta / (2.0 - high - low);
  double hue;
  if (rgb.R == high)
    hue = (rgb.G - rgb.B) / delta;  // between yellow and magenta
  else if (rgb.G == high)
    hue = 2.0 + (rgb.B - rgb.R) / delta;  // between cyan and yellow
  else
    hue = 4.0 + (rgb.R - rgb.G) / delta;  // between magenta and cyan
  hue /= 6.0;
  if (hue < 0.0) hue += 1.0;
  return {Clamp01(hue), Clamp01(lightness), Clamp01(saturation)};
}

}  // namespace pdvconf
