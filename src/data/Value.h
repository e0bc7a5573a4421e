#pragma once
// Values as the dataset layer holds them: null, text (CP1252 bytes), whole
// number, real number, or a date with a time of day.

#include <cstdint>
#include <string>
#include <variant>

#include "util/DateTime.h"

namespace pdvconf {

using TValue = std::variant<std::monostate, std::string, std::int64_t, double, TDateTime>;

enum class TFieldType { ftString, ftInteger, ftFloat, ftDateTime, ftMemo };

inline bool IsNull(const TValue& v) {
  return std::holds_alternative<std::monostate>(v);
}

/// The value as text: numbers in the C locale's form, dates as dd/mm/yyyy
/// with hh:mm:ss when not midnight, null as the empty text.
std::string ValueToString(const TValue& v);

/// Orders two values for sorting rows; null sorts first, text compares bytes.
int CompareValues(const TValue& a, const TValue& b);

}  // namespace pdvconf
