#pragma once
// How every driver turns the cut text of a reply into a weight.

#include <optional>
#include <string_view>

namespace pdvconf {

/// Every "." and "," of Text is the decimal separator. With a separator, Text
/// is a real number already in kilograms; without one it is a whole number of
/// 1/Divisor kilograms. No value when the conversion fails. A number below
/// zero comes back as the negative-weight code (AsReading).
std::optional<double> ApplyDecimalRule(std::string_view text, int divisor);

/// A number read from a reply as a reading's result: a number below zero is
/// the negative-weight code, -2. Left as it was, "-1000" in thousandths would
/// read as -1, the unstable code, "-9000" as a failed reading, and any other
/// negative number as a weight that is no weight at all.
double AsReading(double number);

/// The code of a reply that did not convert, from its first byte: "I" unstable
/// (-1), "N" negative (-2), "S" overweight (-10), each only when it is among the
/// Honoured letters of the driver; any other byte 0; an empty Text -9.
double ErrorLetterCode(std::string_view text, std::string_view honoured);

}  // namespace pdvconf
