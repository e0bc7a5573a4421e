#pragma once
// The two bevel colours of an oval button, derived from its face colour.

#include <cstdint>

namespace pdvconf {

/// A colour as three 8-bit channels.
struct TRGB8 {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend bool operator==(const TRGB8&, const TRGB8&) = default;
};

/// The lit edge: every channel moved half-way towards white
/// (255 - round((256 - c) * 0.5), ties to even), so black gives 127.
TRGB8 BevelLightColor(TRGB8 face);

/// The shaded edge: the face colour with its HLS lightness scaled by 0.6.
TRGB8 BevelDarkColor(TRGB8 face);

}  // namespace pdvconf
