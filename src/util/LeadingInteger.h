#pragma once
// The whole number a text begins with, as the suite reads counts typed by
// users ("2 vias" is 2): leading blanks skipped, an optional sign, then the
// digits up to the first character that is not one.

#include <cstdint>
#include <string_view>

namespace pdvconf {

/// 0 when no digit follows the blanks and the sign; values beyond the range
/// of 64 bits stop at its limit.
std::int64_t LeadingInteger(std::string_view text);

}  // namespace pdvconf
