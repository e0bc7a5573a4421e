#pragma once
// Values as the dataset layer holds them: null, text (CP1252 bytes), whole
// number, real number, or a date with a time of day.

#include <cstdint>
#include <string>
#include <variant>

namespace pdvconf {

/// A calendar date with a time of day, as Firebird's TIMESTAMP stores it.
struct TDateTime {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  bool IsMidnight() const { return Hour == 0 && Minute == 0 && Second == 0 && Millisecond == 0; }
  auto operator<=>(const TDateTime&) const = default;
};

using TValue = std::variant<std::monostate, std::string, std::int64_t, double, TDateTime>;

enum class TFieldType { ftString, ftInteger, ftFloat, ftDateTime, ftMemo };

inline bool IsNull(const TValue& v) { return std::holds_alternative<std::monostate>(v); }

/// The value as text: numbers in the C locale's form, dates as dd/mm/yyyy
/// with hh:mm:ss when not midnight, null as the empty text.
std::string ValueToString(const TValue& v);

/// Orders two values for sorting rows; null sorts first, text compares bytes.
int CompareValues(const TValue& a, const TValue& b);

}  // namespace pdvconf
