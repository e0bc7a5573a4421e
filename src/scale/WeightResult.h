#pragma once
// A reading's result (PesoLido): a weight in kilograms when greater than 0,
// otherwise one of these exact codes. Problems at the scale never raise: they
// arrive as one of these values.

namespace pdvconf {

inline constexpr double KWeightNone = 0;        ///< nothing usable received; also before any reading
inline constexpr double KWeightUnstable = -1;   ///< the weight is not steady
inline constexpr double KWeightNegative = -2;   ///< negative weight
inline constexpr double KWeightFailed = -9;     ///< receive time-out or error, or nothing left to convert
inline constexpr double KWeightOverload = -10;  ///< capacity exceeded

}  // namespace pdvconf
