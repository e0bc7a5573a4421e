/*
 * Tests the conversion between RGB and HLS, with every component a double from 0 to 1. The cases
 * cover round trips over a grid, hue positions round the hexcone, the double-hexcone lightness and
 * saturation, and greys. They also check the exception text for a component out of range.
 */
#include "colormodel/ColorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pdvconf;

namespace {

// One step of an 8-bit component, the error a round trip may add.
constexpr double KOneStep = 1.0 / 255.0;

void ExpectSameColour(const TRGB& actual, const TRGB& expected, double tolerance) {
  EXPECT_NEAR(actual.R, expected.R, tolerance);
  EXPECT_NEAR(actual.G, expected.G, tolerance);
  EXPECT_NEAR(actual.B, expected.B, tolerance);
}

}  // namespace

TEST(ColorModel, RoundTripOverAGridOfColoursStaysWithinOneStep) {
  // Steps of 15 give 18 values per channel, 0 and 255 included, so 5832 colours with both ends of
  // each channel.
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 15)
      for (int b = 0; b <= 255; b += 15) {
        const TRGB rgb{r / 255.0, g / 255.0, b / 255.0};
        SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
        const THLS hls = RGB2HLS(rgb);
        // Each HLS component must itself lie in 0 to 1, since HLS2RGB refuses anything outside
        // that range.
        for (double component : {hls.H, hls.L, hls.S}) {
          EXPECT_GE(component, 0.0);
          EXPECT_LE(component, 1.0);
        }
        ExpectSameColour(HLS2RGB(hls), rgb, KOneStep);
      }
}

TEST(ColorModel, HueRunsRoundTheHexcone) {
  struct TCase {
    double Hue;
    TRGB Expected;
  };
  // Hue 1 wraps round to red like 0, and 1/12 lies halfway between red and yellow, so green is
  // 0.5.
  const TCase cases[] = {
      {0.0, {1, 0, 0}},     {1.0 / 6, {1, 1, 0}}, {2.0 / 6, {0, 1, 0}}, {3.0 / 6, {0, 1, 1}},
      {4.0 / 6, {0, 0, 1}}, {5.0 / 6, {1, 0, 1}}, {1.0, {1, 0, 0}},     {1.0 / 12, {1, 0.5, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Hue);
    ExpectSameColour(HLS2RGB({c.Hue, 0.5, 1.0}), c.Expected, 1e-9);
  }
}

TEST(ColorModel, LightnessAndSaturationFollowTheDoubleHexcone) {
  // Below lightness 0.5 the pure hue is scaled towards black, above it mixed towards white: 0.25
  // gives half red, and 0.75 gives 1, 0.5, 0.5.
  ExpectSameColour(HLS2RGB({0.0, 0.25, 1.0}), {0.5, 0, 0}, 1e-9);     // dark red
  ExpectSameColour(HLS2RGB({0.0, 0.75, 1.0}), {1, 0.5, 0.5}, 1e-9);   // pink
  ExpectSameColour(HLS2RGB({0.3, 0.4, 0.0}), {0.4, 0.4, 0.4}, 1e-9);  // no saturation: grey
  // Lightness 1 is white whatever the hue and saturation.
  ExpectSameColour(HLS2RGB({0.0, 1.0, 1.0}), {1, 1, 1}, 1e-9);
}

TEST(ColorModel, GreysHaveHueAndSaturationZero) {
  for (double level : {0.0, 0.3, 0.5, 1.0}) {
    const THLS hls = RGB2HLS({level, level, level});
    EXPECT_EQ(hls.H, 0.0);
    EXPECT_EQ(hls.S, 0.0);
    EXPECT_DOUBLE_EQ(hls.L, level);
  }
  EXPECT_EQ(RGB2HLS({0.5, 0.5 + 1e-9, 0.5}).S, 0.0);  // equal within 1e-8
}

TEST(ColorModel, OutOfRangeComponentsAreRefusedWithTheirName) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    THLS Hls;
    const char* Message;
  };
  // The components are checked in the order hue, luminance, saturation, and the first bad one
  // names the message. A NaN fails the range check too.
  const TCase hlsCases[] = {
      {{-0.01, 0.5, 0.5}, "HLS2RGB: 0 <= Hue value <= 1 required"},
      {{1.01, 0.5, 0.5}, "HLS2RGB: 0 <= Hue value <= 1 required"},
      {{0.5, 2, 0.5}, "HLS2RGB: 0 <= Luminance value <= 1 required"},
      {{0.5, 0.5, -1}, "HLS2RGB: 0 <= Saturation value <= 1 required"},
      {{0.5, -1, -1}, "HLS2RGB: 0 <= Luminance value <= 1 required"},  // the first one counts
      {{nan, 0.5, 0.5}, "HLS2RGB: 0 <= Hue value <= 1 required"},
  };
  for (const TCase& c : hlsCases) {
    try {
      HLS2RGB(c.Hls);
      // ADD_FAILURE rather than FAIL, so the loop goes on with the remaining cases.
      ADD_FAILURE() << "no exception for " << c.Message;
    } catch (const EColorConv& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }

  struct TRgbCase {
    TRGB Rgb;
    const char* Message;
  };
  // 256 is refused because components are fractions of 1, not bytes. When green and blue are both
  // bad, green is reported.
  const TRgbCase rgbCases[] = {
      {{1.5, 0, 0}, "RGB2HLS: 0 <= Red value <= 1 required"},
      {{0, -0.1, 0}, "RGB2HLS: 0 <= Green value <= 1 required"},
      {{0, 0, 256}, "RGB2HLS: 0 <= Blue value <= 1 required"},
      {{0, 2, 2}, "RGB2HLS: 0 <= Green value <= 1 required"},
  };
  for (const TRgbCase& c : rgbCases) {
    try {
      RGB2HLS(c.Rgb);
      ADD_FAILURE() << "no exception for " << c.Message;
    } catch (const EColorConv& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}
