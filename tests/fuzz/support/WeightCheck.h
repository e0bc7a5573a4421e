#pragma once
// The promise every scale driver keeps about a converted reply: a finite
// number, a weight or one of the reading codes, never NaN or infinity.

#include <cmath>
#include <cstdlib>

namespace pdvconf::fuzz {

inline void CheckWeight(double peso) {
  if (!std::isfinite(peso)) std::abort();
}

}  // namespace pdvconf::fuzz
