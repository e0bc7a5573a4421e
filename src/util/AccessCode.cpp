/*
 * Builds the code character by character from the moment's day, month and minute.
 */
#include "util/AccessCode.h"

#include "util/AsciiCase.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

char Digit(int value) {
  return static_cast<char>('0' + value % 10);
}

}  // namespace

std::string AccessCodeAt(const TDateTime& moment) {
  const std::string month = MonthName(static_cast<unsigned>(moment.Month));
  std::string code;
  // For day 23, this and the next two steps give "3I2".
  code += Digit(moment.Day);
  code += moment.Day % 2 == 0 ? KEvenDayLetter : KOddDayLetter;
  code += Digit(moment.Day / 10);
  code += Digit(moment.Month);
  // An empty month name still gives one character, a space.
  code += UpperAscii(month.empty() ? ' ' : month.front());
  code += Digit(moment.Minute / 10);
  return code;
}

}  // namespace pdvconf
