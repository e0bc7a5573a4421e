#pragma once
// Number conversions of the scale replies, written here so that no process
// locale (LC_NUMERIC of pt_BR, de_DE or C) can change a weight.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pdvconf {

/// A whole number: leading spaces, an optional sign, then decimal digits, or
/// hexadecimal digits after "$" or "0x", and nothing after them. The value must
/// lie in the 32-bit signed range. Anything else, the empty text included, is
/// no number.
std::optional<std::int32_t> WholeFromText(std::string_view text);

/// A real number: leading and trailing spaces, an optional sign, digits with
/// at most one '.' (at least one digit in all) and an optional exponent (E or
/// e, optional sign, digits). Anything else, an overflow included, is no number.
std::optional<double> RealFromText(std::string_view text);

}  // namespace pdvconf
