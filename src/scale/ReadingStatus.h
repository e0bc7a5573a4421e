#pragma once

#include <optional>
#include <string>

namespace pdvconf {

/// The status line shown after a reading (CP1252), decided on Peso and on the
/// integer part of PesoLido truncated toward zero; no value where the status
/// shown before must stay (a failed reading, -9, among others).
std::optional<std::string> ReadingStatusText(double peso, double pesoLido);

}  // namespace pdvconf
