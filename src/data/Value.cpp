/*
 * Turns dataset values into text and orders them for sorting; CompareValues falls back on
 * ValueToString, so values of unlike kinds are ordered by their text forms.
 */
#include "data/Value.h"

#include <charconv>
#include <cstdio>

namespace pdvconf {

std::string ValueToString(const TValue& v) {
  if (const auto* text = std::get_if<std::string>(&v)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&v)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&v)) {
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back to the same double,
    // so 2.5 becomes "2.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
    return std::string(buffer, result.ptr);
  }
  if (const auto* stamp = std::get_if<TDateTime>(&v)) {
    char buffer[32];
    if (stamp->IsMidnight())
      std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", stamp->Day, stamp->Month, stamp->Year);
    else
      std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", stamp->Day, stamp->Month,
                    stamp->Year, stamp->Hour, stamp->Minute, stamp->Second);
    return buffer;
  }
  return {};
}

int CompareValues(const TValue& a, const TValue& b) {
  // Null equals null, and a null on either side sorts before any other value.
  if (IsNull(a) || IsNull(b)) return IsNull(a) == IsNull(b) ? 0 : (IsNull(a) ? -1 : 1);
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  const bool aNumber = std::holds_alternative<std::int64_t>(a) || std::holds_alternative<double>(a);
  const bool bNumber = std::holds_alternative<std::int64_t>(b) || std::holds_alternative<double>(b);
  if (aNumber && bNumber) {
    if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b))
      return sign(std::get<std::int64_t>(a), std::get<std::int64_t>(b));
    // A whole number against a real is compared as doubles: 3 against 2.5 gives 3.0 > 2.5, so 1.
    auto real = [](const TValue& v) {
      return std::holds_alternative<double>(v) ? std::get<double>(v)
                                               : static_cast<double>(std::get<std::int64_t>(v));
    };
    return sign(real(a), real(b));
  }
  if (std::holds_alternative<TDateTime>(a) && std::holds_alternative<TDateTime>(b))
    return sign(std::get<TDateTime>(a), std::get<TDateTime>(b));
  // Text, and any unlike pair such as a date against text, compares by the bytes of the text
  // forms, so "10" sorts before "9".
  const std::string x = ValueToString(a), y = ValueToString(b);
  return sign(x, y);
}

}  // namespace pdvconf
