#pragma once
// The supervisor's access code of the moment: six characters built from the
// date and the ten-minute slot of the time of day, so that it changes every
// ten minutes and with the date.

#include <string>

#include "util/LocalClock.h"

namespace pdvconf {

/// The letter that stands for an even day of the month (par).
inline constexpr char KEvenDayLetter = 'P';
/// The letter that stands for an odd day of the month (ímpar).
inline constexpr char KOddDayLetter = 'I';

/// The code for `moment`: units digit of the day, the day's parity letter,
/// tens digit of the day ("0" for days 1 to 9), units digit of the month, the
/// first letter of the month's Portuguese name in capitals, and the tens digit
/// of the minutes.
std::string AccessCodeAt(const TDateTime& moment);

}  // namespace pdvconf
