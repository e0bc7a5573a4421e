#pragma once
// The regional settings that shape numbers and dates the user sees and that
// the suite stores as text. They come from the system locale; under the C or
// POSIX locale (a service account, a minimal system) the Brazilian conventions
// apply, as the shops that use the suite expect. Routines take them as a value
// so that a test can fix them.

#include <string>

#include "util/DateTime.h"

namespace pdvconf {

struct TRegionalSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  /// strftime patterns: every directive has the C library's meaning.
  std::string ShortDateFormat = "%d/%m/%Y";
  std::string LongTimeFormat = "%H:%M:%S";
  /// The locale whose names (of months, days, AM/PM), eras and digits the
  /// patterns write; empty for the C locale's.
  std::string TimeLocale;

  /// Brazilian conventions: ",", ".", dd/mm/yyyy, hh:mm:ss.
  static TRegionalSettings Brazilian();
  /// The settings of the locale that the environment names (LC_ALL, LC_NUMERIC,
  /// LC_TIME, LANG); Brazilian ones under C or POSIX or an unknown locale.
  /// A date or time form that the locale writes with characters CP1252 lacks
  /// (Japanese, Greek AM/PM...) gives way to the Brazilian form.
  static TRegionalSettings FromEnvironment();

  friend bool operator==(const TRegionalSettings&, const TRegionalSettings&) = default;
};

/// The date in the short date format, in CP1252.
std::string FormatShortDate(const TRegionalSettings& settings, const TDateTime& value);
/// The time of day in the long time format.
std::string FormatLongTime(const TRegionalSettings& settings, const TDateTime& value);
/// The short date, followed by a blank and the time of day when that is not midnight.
std::string FormatDateTime(const TRegionalSettings& settings, const TDateTime& value);

}  // namespace pdvconf
