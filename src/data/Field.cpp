/*
 * Checks and converts values bound for a dataset column, then reads and writes them on the
 * dataset's current row. Converted turns text into integers, reals or dates and moves numbers
 * between kinds; FitProblem tests text length and the 32-bit integer range; Checked runs both and
 * names the column in any error. FieldValueFor and FieldValueProblem give Checked in a throwing
 * and a text-returning form, and TField::SetValue sends every write through it before
 * SetCurrentValue. Reads fetch CurrentValue on each call and convert on the way out.
 */
#include "data/Field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {

// Strips spaces and tabs at both ends only, so "  12\t" gives "12"; text that is all blanks gives
// an empty string.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The message quotes the text as the caller passed it, before trimming, together with the kind
// word the caller names.
[[noreturn]] void InvalidValue(const std::string& text, const char* kind) {
  throw EDatabaseError("'" + text + std::string("' não é um valor "_cp) + kind + std::string(" válido"_cp));
}

std::int64_t ParseInteger(const std::string& text) {
  const std::string t = Trimmed(text);
  std::size_t used = 0;
  long long value = 0;
  // stoll throws on text with no digits and on values beyond long long; both become the same
  // invalid-value error, so an empty text is refused here too.
  try {
    value = std::stoll(t, &used);
  } catch (...) {
    InvalidValue(text, "inteiro");
  }
  // "12abc" reads 12 with used at 2 of 5 characters, so any trailing text is refused.
  if (used != t.size()) InvalidValue(text, "inteiro");
  return value;
}

double ParseReal(const std::string& text) {
  std::string t = Trimmed(text);
  // A comma is read as the decimal point, so "2,55" parses as 2.55.
  for (auto& c : t)
    if (c == ',') c = '.';
  // from_chars reads a point in every locale: a Qt program runs under the
  // user's LC_NUMERIC, where stod would stop at the point of "2.55" (pt_BR),
  // and stod also refuses the smallest reals that a field shows.
  const bool plus = t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+';
  // from_chars takes no leading '+', so one is skipped; "++1" and "+-1" keep theirs and are
  // refused.
  const char* first = t.data() + (plus ? 1 : 0);
  const char* last = t.data() + t.size();
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars accepts "inf" and "nan"; isfinite refuses them, and an out-of-range result comes
  // back as an error.
  if (t.empty() || error != std::errc() || end != last || !std::isfinite(value))
    InvalidValue(text, "numérico");
  return value;
}

TDateTime ParseDateTime(const std::string& text) {
  TDateTime d;
  const std::string t = Trimmed(text);
  int consumed = 0;
  // %n stores a position but adds nothing to the returned count, so 3 means only the date was read
  // and 6 means date and time.
  const int fields = std::sscanf(t.c_str(), "%d/%d/%d%n %d:%d:%d", &d.Day, &d.Month, &d.Year, &consumed,
                                 &d.Hour, &d.Minute, &d.Second);
  const bool valid = fields >= 3 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31 &&
                     d.Hour >= 0 && d.Hour < 24 && d.Minute >= 0 && d.Minute < 60 && d.Second >= 0 &&
                     d.Second < 60;
  if (!valid) InvalidValue(text, "de data");
  return d;
}

// Kept as int64 so comparisons with stored whole numbers never narrow them.
constexpr std::int64_t KIntegerMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t KIntegerMax = std::numeric_limits<std::int32_t>::max();

std::string Quoted(const std::string& label) {
  return "\"" + label + "\"";
}

/// The value as the column would hold it; throws EDatabaseError for a text
/// that is no value of the column's kind.
TValue Converted(const TFieldDef& def, TValue value) {
  // Null passes unchanged whatever the column kind.
  if (pdvconf::IsNull(value)) return value;
  switch (def.Type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      if (!std::holds_alternative<std::string>(value)) value = ValueToString(value);
      break;
    case TFieldType::ftInteger:
      // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Values of other
      // kinds stay as they are.
      if (const auto* text = std::get_if<std::string>(&value))
        value = ParseInteger(*text);
      else if (const auto* real = std::get_if<double>(&value))
        value = static_cast<std::int64_t>(std::llround(*real));
      break;
    case TFieldType::ftFloat:
      if (const auto* text = std::get_if<std::string>(&value))
        value = ParseReal(*text);
      else if (const auto* whole = std::get_if<std::int64_t>(&value))
        value = static_cast<double>(*whole);
      break;
    case TFieldType::ftDateTime:
      if (const auto* text = std::get_if<std::string>(&value)) value = ParseDateTime(*text);
      break;
  }
  return value;
}

std::string FitProblem(const TFieldDef& def, const TValue& value, const std::string& label) {
  // Only text columns with a positive Size are measured; a Size of 0 sets no limit. With Size 10,
  // a 12-character text gets the message that names both numbers.
  if (const auto* text = std::get_if<std::string>(&value); text && def.Type == TFieldType::ftString &&
                                                           def.Size > 0 &&
                                                           text->size() > static_cast<std::size_t>(def.Size))
    return std::string("O campo "_cp) + Quoted(label) + " aceita no máximo "_cp + std::to_string(def.Size) +
           " caracteres; o valor digitado tem "_cp + std::to_string(text->size()) + ". Encurte o valor."_cp;
  // 3000000000 is above 2147483647 and is refused, although it fits the int64 the value holds.
  if (const auto* whole = std::get_if<std::int64_t>(&value);
      whole && def.Type == TFieldType::ftInteger && (*whole < KIntegerMin || *whole > KIntegerMax))
    return std::string("O campo "_cp) + Quoted(label) + " aceita números inteiros de "_cp +
           std::to_string(KIntegerMin) + " a "_cp + std::to_string(KIntegerMax) +
           ". Digite um número menor."_cp;
  return {};
}

/// The value as the column holds it, converted once; what the column cannot
/// hold is thrown as EDatabaseError, its text naming the column.
TValue Checked(const TFieldDef& def, TValue value, const std::string& label) {
  // An empty label falls back to the column name, so every message names a column.
  const std::string name = label.empty() ? def.Name : label;
  TValue converted;
  try {
    converted = Converted(def, std::move(value));
  } catch (const EDatabaseError& error) {
    // Conversion messages lack the column, which is appended here; FitProblem messages already
    // carry it and are thrown unchanged.
    throw EDatabaseError(std::string(error.what()) + std::string(" para o campo "_cp) + Quoted(name) + ".");
  }
  if (std::string problem = FitProblem(def, converted, name); !problem.empty()) throw EDatabaseError(problem);
  return converted;
}

}  // namespace

TValue FieldValueFor(const TFieldDef& def, TValue value, const std::string& label) {
  return Checked(def, std::move(value), label);
}

std::string FieldValueProblem(const TFieldDef& def, const TValue& value, const std::string& label) {
  try {
    // value is copied into Checked, and the converted result is discarded; only whether it throws
    // matters.
    Checked(def, value, label);
    return {};
  } catch (const EDatabaseError& error) {
    return error.what();
  }
}

const TValue& TField::Value() const {
  // Each read goes through to the dataset, so the field always shows the row that is current at
  // the time of the call.
  return FDataSet->CurrentValue(FIndex);
}
bool TField::IsNull() const {
  return pdvconf::IsNull(Value());
}
std::string TField::AsString() const {
  return ValueToString(Value());
}

std::int64_t TField::AsInteger() const {
  const TValue& v = Value();
  if (const auto* whole = std::get_if<std::int64_t>(&v)) return *whole;
  if (const auto* real = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::llround(*real));
  // Empty text reads as 0, other text is parsed and may throw; a null or a date reads as 0.
  if (const auto* text = std::get_if<std::string>(&v)) return text->empty() ? 0 : ParseInteger(*text);
  return 0;
}

double TField::AsFloat() const {
  const TValue& v = Value();
  if (const auto* real = std::get_if<double>(&v)) return *real;
  if (const auto* whole = std::get_if<std::int64_t>(&v)) return static_cast<double>(*whole);
  if (const auto* text = std::get_if<std::string>(&v)) return text->empty() ? 0 : ParseReal(*text);
  return 0;
}

TDateTime TField::AsDateTime() const {
  const TValue& v = Value();
  if (const auto* stamp = std::get_if<TDateTime>(&v)) return *stamp;
  // Text is parsed and may throw, even when empty; a null or a number gives a default TDateTime.
  if (const auto* text = std::get_if<std::string>(&v)) return ParseDateTime(*text);
  return {};
}

void TField::SetValue(TValue value) {
  // Checked throws before SetCurrentValue, so a refused value leaves the row as it was.
  FDataSet->SetCurrentValue(FIndex, Checked(FDef, std::move(value), {}));
}

void TField::SetAsString(const std::string& text) {
  // An empty text clears a field that is not a text.
  if (text.empty() && FDef.Type != TFieldType::ftString && FDef.Type != TFieldType::ftMemo)
    SetValue(std::monostate{});
  else
    SetValue(text);
}

}  // namespace pdvconf
