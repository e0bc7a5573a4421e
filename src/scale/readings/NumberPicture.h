#pragma once
// Numbers shaped by a picture, as the scale test window shows weights and
// values: "0" a digit always shown, "#" a digit shown only when significant,
// "," thousands separators, "." the decimal separator. The value is rounded
// to the picture's decimal places, halves away from zero, on its shortest
// decimal form (so 1.005 with two places is 1.01, as a person expects).

#include <string>
#include <string_view>

#include "util/RegionalSettings.h"

namespace pdvconf {

/// Value under Picture with the regional separators ("##0.000", 1.5 gives
/// "1,500" under Brazilian settings). Not a finite number gives "NAN" or
/// "INF" with its sign.
std::string FormatPicture(double value, std::string_view picture, const TRegionalSettings& regional);

}  // namespace pdvconf
