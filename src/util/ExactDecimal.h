#pragma once
// A number typed as text, kept as the decimal digits the user typed. The
// parameter tables store numbers as text; going through a binary double would
// store digits nobody typed (12345678901234567890 would come back as
// ...7168), so reading, rounding and writing work on the digits themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdvconf {

/// The value (Negative ? -1 : 1) * Digits * 10^-Scale. Digits has no leading
/// zeros; it is empty for zero.
struct TExactDecimal {
  bool Negative = false;
  std::string Digits;
  std::int64_t Scale = 0;
};

/// The number that the whole text stands for, with separator as the decimal
/// separator and blanks around it allowed: an optional sign, digits with at
/// most one separator among them, and an optional exponent ("2e3"). Nothing
/// when anything else is in the text.
std::optional<TExactDecimal> ReadWholeDecimal(std::string_view text, char separator);

/// The longest number of that form at the start of the text, after blanks;
/// nothing when the text does not begin with one. An exponent counts only
/// when it is complete ("2e" reads as 2).
std::optional<TExactDecimal> ReadLeadingDecimal(std::string_view text, char separator);

/// The number rounded half away from zero to at most maxDecimals decimals
/// and written with at least minDecimals of them (trailing zeros beyond go),
/// at least one integer digit, no thousands separator, "-" only when the
/// written number is not zero. Nothing when that text would be longer than
/// maxLength characters; a huge exponent is never written out to find out.
std::optional<std::string> FormatExactDecimal(const TExactDecimal& value, int minDecimals, int maxDecimals,
                                              char separator, std::size_t maxLength);

}  // namespace pdvconf
