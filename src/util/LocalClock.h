#pragma once
// The local date and time of day, read through a replaceable clock so that
// what depends on the moment can be checked at any chosen moment.

#include <functional>

#include "util/DateTime.h"

namespace pdvconf {

using TLocalClock = std::function<TDateTime()>;

/// The workstation's local time now.
TDateTime LocalNow();

}  // namespace pdvconf
