/*
 * Tests the two bevel colours derived from a face colour. The light one moves each component
 * halfway towards white, with halves rounded to even. The dark one keeps hue and saturation and
 * scales lightness by six tenths.
 */
#include "colormodel/BevelColors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pdvconf {
// Lets gtest print a TRGB8 as three numbers on failure; the unary plus makes the bytes print as
// numbers, not characters.
void PrintTo(const TRGB8& c, std::ostream* os) {
  *os << "(" << +c.R << "," << +c.G << "," << +c.B << ")";
}
}  // namespace pdvconf

using namespace pdvconf;

TEST(BevelColors, BlackGivesLight127AndDarkBlack) {
  EXPECT_EQ(BevelLightColor({0, 0, 0}), (TRGB8{127, 127, 127}));
  EXPECT_EQ(BevelDarkColor({0, 0, 0}), (TRGB8{0, 0, 0}));
}

TEST(BevelColors, LightMovesHalfWayToWhiteRoundingHalvesToEven) {
  // (256 - c) * 0.5 is a half for every odd c: 1 -> 127.5 -> 128, 3 -> 126.5 -> 126.
  EXPECT_EQ(BevelLightColor({255, 1, 3}), (TRGB8{255, 127, 129}));
  // For 192, (256 - 192) * 0.5 = 32 exactly, and 255 - 32 = 223, so no rounding is involved.
  EXPECT_EQ(BevelLightColor({192, 192, 192}), (TRGB8{223, 223, 223}));
}

TEST(BevelColors, DarkScalesTheLightnessBySixTenths) {
  EXPECT_EQ(BevelDarkColor({255, 255, 255}), (TRGB8{153, 153, 153}));
  // 240 * 0.6 = 144 and 255 * 0.6 = 153, so greys land on exact byte values.
  EXPECT_EQ(BevelDarkColor({240, 240, 240}), (TRGB8{144, 144, 144}));
  EXPECT_EQ(BevelDarkColor({255, 0, 0}), (TRGB8{153, 0, 0}));  // lightness 0.5 -> 0.3, saturation kept
}
