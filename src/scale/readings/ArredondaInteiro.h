#pragma once

#include <cstdint>

namespace pdvconf {

/// X rounded to the nearest integer with halves away from zero, after X has
/// been rounded to nine decimal places (so 2.4999999999 counts as 2.5). A
/// whole number comes back unchanged; a value beyond the 64-bit range comes
/// back as the nearest end of that range.
std::int64_t ArredondaInteiro(double x);

}  // namespace pdvconf
