/*
 * Parses whole and real numbers by hand, byte by byte, so no locale affects the result. Each
 * function accepts the text only when it matches in full, and returns no value otherwise.
 */
#include "scale/NumberText.h"

#include <charconv>
#include <string>

namespace pdvconf {

namespace {
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// "$FF" reads 255, "-0x10" reads -16 and "-2147483648" reads as itself. "2147483648" and any text
// with a trailing space give no value.
std::optional<std::int32_t> WholeFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  if (i == text.size()) return std::nullopt;
  // The check after each digit keeps magnitude below limit*16+15, which fits in int64.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// ".5" and "5." are accepted. "1,5", "1e" and "." give no value.
std::optional<double> RealFromText(std::string_view text) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  // Checked here by hand: from_chars alone would also take "inf", "nan" and
  // hexadecimal floats, and would stop silently before trailing garbage.
  std::string number;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    // A leading '+' is dropped because std::from_chars does not accept one.
    if (text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  bool point = false;
  for (; i < end && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (point) return std::nullopt;
      point = true;
    } else {
      ++digits;
    }
    number += text[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    // 'E' is written as 'e' so that the underflow check below can find it.
    number += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) number += text[i++];
    int exponentDigits = 0;
    for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) number += text[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // A magnitude too small for a double is zero; one too large is no number.
    const auto exponentAt = number.find('e');
    // "1e-400" reads 0.0, while "1e400" gives no value.
    if (exponentAt != std::string::npos && number[exponentAt + 1] == '-') return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace pdvconf
