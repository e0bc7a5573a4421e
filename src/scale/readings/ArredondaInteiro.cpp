#include "scale/readings/ArredondaInteiro.h"

#include <cmath>
#include <limits>

namespace pdvconf {

namespace {
std::int64_t Clamped(double whole) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double KLimit = 9223372036854775808.0;
  if (std::isnan(whole)) return 0;
  if (whole >= KLimit) return std::numeric_limits<std::int64_t>::max();
  if (whole < -KLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(whole);
}
}  // namespace

std::int64_t ArredondaInteiro(double x) {
  if (!std::isfinite(x) || x == std::trunc(x)) return Clamped(x);
  // Nine places, rounded away from zero on both sides of it: a negative half
  // must not be pulled back toward zero before the halves are decided.
  const double a = std::trunc(x * 1e9 + (x < 0 ? -0.5 : 0.5)) / 1e9;
  const double whole = std::trunc(a);
  const double fraction = a - whole;
  double result = whole;
  if (fraction >= 0.5)
    result += 1;
  else if (fraction <= -0.5)
    result -= 1;
  return Clamped(result);
}

}  // namespace pdvconf
