#pragma once
// A reading's result (PesoLido): a weight in kilograms when greater than 0,
// otherwise one of these exact codes. Problems at the scale never raise: they
// arrive as one of these values.

namespace pdvconf {

inline constexpr double KPesoNenhum = 0;       ///< nothing usable received; also before any reading
inline constexpr double KPesoInstavel = -1;    ///< the weight is not steady
inline constexpr double KPesoNegativo = -2;    ///< negative weight
inline constexpr double KPesoFalhou = -9;      ///< receive time-out or error, or nothing left to convert
inline constexpr double KPesoSobrepeso = -10;  ///< capacity exceeded

}  // namespace pdvconf
