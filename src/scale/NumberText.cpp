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

std::optional<std::int32_t> WholeFromText(std::string_view Text) {
  std::size_t i = 0;
  while (i < Text.size() && Text[i] == ' ') ++i;
  bool negative = false;
  if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
  int base = 10;
  if (i < Text.size() && Text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  if (i == Text.size()) return std::nullopt;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; i < Text.size(); ++i) {
    const int digit = base == 16 ? HexValue(Text[i]) : (IsDigit(Text[i]) ? Text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<double> RealFromText(std::string_view Text) {
  std::size_t i = 0, end = Text.size();
  while (i < end && Text[i] == ' ') ++i;
  while (end > i && Text[end - 1] == ' ') --end;
  // Checked here by hand: from_chars alone would also take "inf", "nan" and
  // hexadecimal floats, and would stop silently before trailing garbage.
  std::string number;
  if (i < end && (Text[i] == '+' || Text[i] == '-')) {
    if (Text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  bool point = false;
  for (; i < end && (IsDigit(Text[i]) || Text[i] == '.'); ++i) {
    if (Text[i] == '.') {
      if (point) return std::nullopt;
      point = true;
    } else {
      ++digits;
    }
    number += Text[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < end && (Text[i] == 'e' || Text[i] == 'E')) {
    number += 'e';
    ++i;
    if (i < end && (Text[i] == '+' || Text[i] == '-')) number += Text[i++];
    int exponentDigits = 0;
    for (; i < end && IsDigit(Text[i]); ++i, ++exponentDigits) number += Text[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // A magnitude too small for a double is zero; one too large is no number.
    const auto exponentAt = number.find('e');
    if (exponentAt != std::string::npos && number[exponentAt + 1] == '-') return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace pdvconf
