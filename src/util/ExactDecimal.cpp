/*
 * Reads and writes decimal numbers as digit text plus a power-of-ten scale, never as binary
 * floating point. ReadNumber does the scan for both readers and reports where the number ended, so
 * ReadWholeDecimal can demand only blanks after it. FormatExactDecimal places the digits around
 * the scale, rounds, then trims or pads decimals.
 */
#include "util/ExactDecimal.h"

#include <algorithm>

namespace pdvconf {

namespace {

// Exponents beyond this are as good as infinite for a text of 100
// characters; stopping there keeps the scale arithmetic far from overflow.
constexpr std::int64_t KExponentLimit = 1'000'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct TLeadingNumber {
  TExactDecimal Value;
  std::size_t End = 0;
};

// The separator's digits raise decimals, and the exponent lowers Scale: "12,5e3" with ',' gives
// digits "125", decimals 1, exponent 3 and Scale -2, which is 12500.
std::optional<TLeadingNumber> ReadNumber(std::string_view text, char separator) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  TLeadingNumber number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.Value.Negative = text[at++] == '-';
  std::string digits;
  for (; at < text.size() && IsDigit(text[at]); ++at) digits += text[at];
  std::int64_t decimals = 0;
  if (at < text.size() && text[at] == separator) {
    std::size_t after = at + 1;
    for (; after < text.size() && IsDigit(text[after]); ++after, ++decimals) digits += text[after];
    // A lone separator is no number; "1," and ",5" are.
    if (!digits.empty()) at = after;
  }
  // A bare sign, or blanks alone, give no number, and the sign read above is dropped with it.
  if (digits.empty()) return std::nullopt;
  std::int64_t exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t after = at + 1;
    bool negative = false;
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) negative = text[after++] == '-';
    const std::size_t first = after;
    for (; after < text.size() && IsDigit(text[after]); ++after)
      exponent = std::min(KExponentLimit, exponent * 10 + (text[after] - '0'));
    if (after > first) {
      if (negative) exponent = -exponent;
      at = after;
    } else {
      // An "e" without digits is not consumed; at stays before it, so "2e" reads as 2 and
      // ReadWholeDecimal then refuses the leftover "e".
      exponent = 0;
    }
  }
  const std::size_t significant = digits.find_first_not_of('0');
  // Leading zeros go but trailing ones stay, so "007,50" keeps digits "750" with Scale 2; all
  // zeros leave Digits empty.
  number.Value.Digits = significant == std::string::npos ? std::string() : digits.substr(significant);
  number.Value.Scale = decimals - exponent;
  number.End = at;
  return number;
}

/// Adds one to a text of decimal digits, carrying left.
void AddOne(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] < '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Reached only when every digit was 9: "999" became "000" and gains a leading 1, giving "1000".
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::optional<TExactDecimal> ReadWholeDecimal(std::string_view text, char separator) {
  const auto number = ReadNumber(text, separator);
  if (!number) return std::nullopt;
  std::size_t rest = number->End;
  while (rest < text.size() && text[rest] == ' ') ++rest;
  if (rest != text.size()) return std::nullopt;
  return number->Value;
}

std::optional<TExactDecimal> ReadLeadingDecimal(std::string_view text, char separator) {
  const auto number = ReadNumber(text, separator);
  if (!number) return std::nullopt;
  return number->Value;
}

std::optional<std::string> FormatExactDecimal(const TExactDecimal& value, int minDecimals, int maxDecimals,
                                              char separator, std::size_t maxLength) {
  const auto length = static_cast<std::int64_t>(value.Digits.size());
  const std::int64_t scale = value.Scale;
  // The integer digits alone, counted before any is written: 1e999999999
  // must not become a billion zeros on its way to being refused.
  const std::int64_t integerDigits = std::max<std::int64_t>(0, length - scale);
  if (integerDigits > static_cast<std::int64_t>(maxLength)) return std::nullopt;

  std::string integer, fraction;
  if (scale <= 0) {
    integer = value.Digits + std::string(static_cast<std::size_t>(-scale), '0');
  } else if (scale < length) {
    integer = value.Digits.substr(0, static_cast<std::size_t>(length - scale));
    fraction = value.Digits.substr(static_cast<std::size_t>(length - scale));
  } else if (scale - length <= maxDecimals) {
    // Scale at or past the digit count: the fraction starts with scale - length zeros, so digits
    // "9" with Scale 5 give "00009".
    fraction = std::string(static_cast<std::size_t>(scale - length), '0') + value.Digits;
  }  // else: below half of the last decimal kept, it rounds to zero

  if (fraction.size() > static_cast<std::size_t>(maxDecimals)) {
    // Only the magnitude is rounded and the sign is added later, so this is half away from zero:
    // with maxDecimals 4, "00009" rounds up to "0001".
    const bool up = fraction[static_cast<std::size_t>(maxDecimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(maxDecimals));
    if (up) {
      // Integer and fraction carry as one text so a carry can cross the separator: 9.99995 gives
      // "99999", then "100000", split as "10" and "0000".
      std::string all = integer + fraction;
      AddOne(all);
      integer = all.substr(0, all.size() - fraction.size());
      fraction = all.substr(all.size() - fraction.size());
    }
  }
  while (fraction.size() > static_cast<std::size_t>(minDecimals) && fraction.back() == '0')
    fraction.pop_back();
  if (fraction.size() < static_cast<std::size_t>(minDecimals))
    fraction.append(static_cast<std::size_t>(minDecimals) - fraction.size(), '0');
  const std::size_t significant = integer.find_first_not_of('0');
  integer = significant == std::string::npos ? "0" : integer.substr(significant);

  // A value that rounded to zero, such as -0.00001, is written without its minus.
  const bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = value.Negative && !zero ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += separator + fraction;
  if (text.size() > maxLength) return std::nullopt;
  return text;
}

}  // namespace pdvconf
