#pragma once
// The local date and time of day, read through a replaceable clock so that
// what depends on the moment can be checked at any chosen moment.

#include <functional>

namespace pdvconf {

struct TLocalTime {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

using TLocalClock = std::function<TLocalTime()>;

/// The workstation's local time now.
TLocalTime LocalNow();

}  // namespace pdvconf
