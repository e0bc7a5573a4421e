/*
 * Turns one engine-described column into the dataset layer's column description and value. Each
 * switch masks off the low bit of sqltype, which only flags a nullable column, so nullable and
 * non-null columns of one type share a case; ColumnValue then reads var.sqldata by that type code
 * and the column's scale.
 */
#include "data/ColumnValue.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "data/DatabaseError.h"
#include "util/Cp1252.h"

namespace pdvconf::fb {

namespace {

constexpr short KCharsetOctets = 1;

// Integers with a negative scale hold fixed-point decimals, so they are described as real numbers,
// matching the double ColumnValue returns for them.
TFieldType FieldTypeOf(const XSQLVAR& var) {
  switch (var.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      return var.sqlscale < 0 ? TFieldType::ftFloat : TFieldType::ftInteger;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return TFieldType::ftFloat;
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
      return TFieldType::ftDateTime;
    case SQL_BLOB:
      return TFieldType::ftMemo;
    default:
      return TFieldType::ftString;
  }
}

// struct tm counts years from 1900 and months from 0; fraction is in ten-thousandths of a second,
// so dividing by 10 keeps milliseconds (12345 gives 1234).
TDateTime FromTm(const tm& t, int fraction) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, fraction / 10};
}

// Any type other than the two short ones is read as a 64-bit integer, so this is meant only for
// the three integer cases.
std::int64_t ReadScaledInteger(const XSQLVAR& var) {
  switch (var.sqltype & ~1) {
    case SQL_SHORT:
      return *reinterpret_cast<const ISC_SHORT*>(var.sqldata);
    case SQL_LONG:
      return *reinterpret_cast<const ISC_LONG*>(var.sqldata);
    default:
      return *reinterpret_cast<const ISC_INT64*>(var.sqldata);
  }
}

// The length is clamped at 0 and at the buffer size, so a negative or oversized length never reads
// past aliasname.
std::string AliasOf(const XSQLVAR& var) {
  const auto length =
      std::min(static_cast<std::size_t>(std::max<short>(var.aliasname_length, 0)), sizeof var.aliasname);
  return std::string(var.aliasname, length);
}

std::size_t Width(const XSQLVAR& var) {
  return var.sqllen > 0 ? static_cast<std::size_t>(var.sqllen) : 0;
}

}  // namespace

TColumnInfo DescribeColumn(const XSQLVAR& var) {
  TColumnInfo column;
  column.Name = AliasOf(var);
  column.Type = FieldTypeOf(var);
  const int type = var.sqltype & ~1;
  // Only text columns report a width here; every other kind reports 0.
  column.Size = (type == SQL_TEXT || type == SQL_VARYING) ? var.sqllen : 0;
  return column;
}

TValue ColumnValue(const XSQLVAR& var, short nullIndicator) {
  if (nullIndicator < 0) return std::monostate{};
  const char* data = var.sqldata;
  switch (var.sqltype & ~1) {
    case SQL_VARYING: {
      const auto length = *reinterpret_cast<const unsigned short*>(data);
      return std::string(data + 2, std::min<std::size_t>(length, Width(var)));
    }
    case SQL_TEXT: {
      // An all-blank value makes find_last_not_of return npos, and npos + 1 wraps to 0, so the
      // whole text is erased and the value is empty.
      std::string text(data, Width(var));
      // Fixed-width columns come padded with blanks; octets (RDB$DB_KEY) are raw bytes.
      if ((var.sqlsubtype & 0xFF) != KCharsetOctets) text.erase(text.find_last_not_of(' ') + 1);
      return text;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
      const std::int64_t raw = ReadScaledInteger(var);
      if (var.sqlscale >= 0) return raw;
      // Scale -2 with raw 12345 gives 12345 / 10^2 = 123.45.
      return static_cast<double>(raw) / std::pow(10.0, -var.sqlscale);
    }
    case SQL_FLOAT:
      return static_cast<double>(*reinterpret_cast<const float*>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return *reinterpret_cast<const double*>(data);
    case SQL_BOOLEAN:
      return static_cast<std::int64_t>(*data != 0);
    case SQL_TIMESTAMP: {
      const auto* stamp = reinterpret_cast<const ISC_TIMESTAMP*>(data);
      tm t{};
      isc_decode_timestamp(stamp, &t);
      return FromTm(t, static_cast<int>(stamp->timestamp_time % 10000));
    }
    case SQL_TYPE_DATE: {
      tm t{};
      isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(data), &t);
      return FromTm(t, 0);
    }
    case SQL_TYPE_TIME: {
      const auto* time = reinterpret_cast<const ISC_TIME*>(data);
      tm t{};
      isc_decode_sql_time(time, &t);
      TDateTime result = FromTm(t, static_cast<int>(*time % 10000));
      // A time-only column carries no date, so a fixed day is put in its place.
      result.Year = 1899, result.Month = 12, result.Day = 30;
      return result;
    }
    default:
      throw EDatabaseError(std::string("Tipo de coluna não suportado: "_cp) + AliasOf(var));
  }
}

}  // namespace pdvconf::fb
