#pragma once
// The promise every scale driver keeps about a converted reply: a weight in
// kilograms greater than 0 (finite, never NaN or infinity) or exactly one of
// the reading codes the driver can produce. A negative number that is no code
// (a reply "-5" read as -0.005) or a code the driver never gives (-10 from a
// driver that does not honour "S") breaks it.

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "scale/WeightResult.h"

namespace pdvconf::fuzz {

/// The codes of the drivers that honour the letters I, N and S.
inline constexpr std::initializer_list<double> KLetterCodesINS = {
    KWeightNone, KWeightUnstable, KWeightNegative, KWeightFailed, KWeightOverload};

inline void CheckWeight(double peso, std::initializer_list<double> codes = KLetterCodesINS) {
  if (!std::isfinite(peso)) std::abort();
  if (peso > 0) return;
  for (const double code : codes)
    if (peso == code) return;
  std::abort();
}

}  // namespace pdvconf::fuzz
