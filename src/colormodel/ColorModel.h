#pragma once
// Colours as RGB channels or as HLS triples (hue, lightness, saturation) of the
// double hexcone, every component a double from 0 to 1. Hue 0 is red and runs
// through yellow (1/6), green (2/6), cyan (3/6), blue (4/6) and magenta (5/6).

#include <stdexcept>
#include <string>

namespace pdvconf {

/// A colour as red, green and blue, each 0..1.
struct TRGB {
  double R = 0;
  double G = 0;
  double B = 0;
};

/// A colour as hue, lightness and saturation, each 0..1.
struct THLS {
  double H = 0;
  double L = 0;
  double S = 0;
};

/// A component outside 0..1 was given to a conversion.
class EColorConv : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// HLS to RGB. Raises EColorConv naming the first component outside 0..1
/// ("Hue", "Luminance", "Saturation").
TRGB HLS2RGB(const THLS& hls);

/// RGB to the HLS triple that HLS2RGB maps back to the same colour; a grey has
/// hue and saturation 0. Raises EColorConv naming the first channel outside
/// 0..1 ("Red", "Green", "Blue").
THLS RGB2HLS(const TRGB& rgb);

}  // namespace pdvconf
