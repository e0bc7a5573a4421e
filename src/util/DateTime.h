#pragma once
// A calendar date with a time of day: what a date-time column holds, what the
// clock says, what the regional settings format.

namespace pdvconf {

struct TDateTime {
  int Year = 1899, Month = 12, Day = 30;  // the suite's day zero
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;

  /// A time of a few milliseconds is not midnight.
  bool IsMidnight() const { return Hour == 0 && Minute == 0 && Second == 0 && Millisecond == 0; }
  auto operator<=>(const TDateTime&) const = default;
};

}  // namespace pdvconf
