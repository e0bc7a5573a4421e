// A value of any column kind and width as the engine leaves it in a fetched
// row (text, number, date, time, NULL), read the way the statement reads it
// and shown as the windows' fields show it. Checked: a NULL reads as NULL and
// shows empty whatever its width; a text is the bytes stored, never more than
// the column holds, whatever the length word says; and the text a field shows,
// posted back unchanged, is accepted and stays the same value (a time to the
// second it shows), so that editing a row never changes or refuses what the
// user left alone.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/ColumnValue.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Value.h"
#include "fuzz/support/FuzzInput.h"

namespace {

using namespace pdvconf;

struct TKind {
  short SqlType;
  short Length;  // bytes of a value; 0 for a text, whose width comes from the input
};

const TKind KKinds[] = {{SQL_TEXT, 0},      {SQL_VARYING, 0},   {SQL_SHORT, 2},  {SQL_LONG, 4},
                        {SQL_INT64, 8},     {SQL_FLOAT, 4},     {SQL_DOUBLE, 8}, {SQL_TIMESTAMP, 8},
                        {SQL_TYPE_DATE, 4}, {SQL_TYPE_TIME, 4}, {SQL_BOOLEAN, 1}};

constexpr ISC_TIME KTicksPerDay = 24 * 3600 * 10000;

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  const std::uint8_t* Rest() const { return FData + FPos; }
  std::size_t RestSize() const { return FSize - FPos; }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

// Values the engine never hands over for the suite's columns: a BIGINT beyond
// the INTEGER columns' 32 bits (the suite has none), a real that is not finite,
// a date outside 0001-9999 or a time of day past 24 hours.
bool EngineCanGive(const XSQLVAR& var, const TValue& value) {
  const int type = var.sqltype & ~1;
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return *whole >= INT32_MIN && *whole <= INT32_MAX;
  if (const auto* real = std::get_if<double>(&value)) return std::isfinite(*real);
  if (type == SQL_TYPE_TIME) return *reinterpret_cast<const ISC_TIME*>(var.sqldata) < KTicksPerDay;
  if (type == SQL_TIMESTAMP &&
      reinterpret_cast<const ISC_TIMESTAMP*>(var.sqldata)->timestamp_time >= KTicksPerDay)
    return false;
  if (const auto* stamp = std::get_if<TDateTime>(&value)) return stamp->Year >= 1 && stamp->Year <= 9999;
  return true;
}

void CheckText(const XSQLVAR& var, const TValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text || text->size() > static_cast<std::size_t>(var.sqllen)) std::abort();
  const char* stored = var.sqldata + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0);
  if (std::memcmp(text->data(), stored, text->size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInput input(data, size);
  const TKind kind = KKinds[input.Byte() % std::size(KKinds)];
  const bool isNull = input.Byte() & 1;
  const auto width = static_cast<short>(((input.Byte() << 8) | input.Byte()) & 0x7FFF);
  const auto scale = static_cast<short>(-(input.Byte() % 19));  // NUMERIC(18, 0..18)
  const auto subtype = static_cast<short>(input.Byte() % 4);    // 1 is OCTETS

  XSQLVAR var{};
  var.sqltype = static_cast<short>(kind.SqlType | 1);
  var.sqllen = kind.Length > 0 ? kind.Length : width;
  var.sqlscale =
      (kind.SqlType == SQL_SHORT || kind.SqlType == SQL_LONG || kind.SqlType == SQL_INT64) ? scale : 0;
  var.sqlsubtype = subtype;
  std::memcpy(var.aliasname, "VALOR", 5);
  var.aliasname_length = 5;
  // The buffer as the statement makes it: the value's bytes, two more for a
  // VARYING's length word, one to spare; filled from the input.
  std::vector<char> buffer(static_cast<std::size_t>(var.sqllen) + (kind.SqlType == SQL_VARYING ? 2 : 0) + 1,
                           0);
  std::memcpy(buffer.data(), input.Rest(), std::min(buffer.size(), input.RestSize()));
  var.sqldata = buffer.data();

  const TValue value = fb::ColumnValue(var, isNull ? -1 : 0);
  const std::string shown = ValueToString(value);
  if (isNull) {
    if (!IsNull(value) || !shown.empty()) std::abort();
    return 0;
  }
  if (kind.SqlType == SQL_TEXT || kind.SqlType == SQL_VARYING) CheckText(var, value);
  if (!EngineCanGive(var, value)) return 0;

  const fb::TColumnInfo column = fb::DescribeColumn(var);
  const TFieldDef def{column.Name, column.Type, column.Size, false};
  TValue posted;
  try {
    posted = FieldValueFor(def, shown);
  } catch (const EDatabaseError&) {
    std::abort();  // the field refused the text it showed
  }
  if (const auto* stamp = std::get_if<TDateTime>(&value)) {
    // A field shows a time to the second: the milliseconds are what it cannot give back.
    TDateTime toTheSecond = *stamp;
    toTheSecond.Millisecond = 0;
    if (std::get<TDateTime>(posted) != toTheSecond) std::abort();
    return 0;
  }
  if (ValueToString(posted) != shown) std::abort();
  if (std::holds_alternative<double>(value) && std::get<double>(posted) != std::get<double>(value))
    std::abort();
  return 0;
}
