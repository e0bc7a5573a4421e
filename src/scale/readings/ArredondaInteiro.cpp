#include "scale/readings/ArredondaInteiro.h"

#include <cmath>
#include <limits>

namespace pdvconf {

namespace {
std::int64_t Clamped(double Whole) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double KLimit = 9223372036854775808.0;
  if (std::isnan(Whole)) return 0;
  if (Whole >= KLimit) return std::numeric_limits<std::int64_t>::max();
  if (Whole < -KLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(Whole);
}
}  // namespace

std::int64_t ArredondaInteiro(double X) {
  if (!std::isfinite(X) || X == std::trunc(X)) return Clamped(X);
  // Nine places, rounded away from zero on both sides of it: a negative half
  // must not be pulled back toward zero before the halves are decided.
  const double a = std::trunc(X * 1e9 + (X < 0 ? -0.5 : 0.5)) / 1e9;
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
