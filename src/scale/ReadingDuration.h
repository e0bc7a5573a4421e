#pragma once
// How long one reading on demand may block, from the request pattern of each
// model: whoever must stay within a time limit (a search over many models)
// decides with it whether a reading can still start.

#include <cstdint>

#include "scale/BalancaModelo.h"

namespace pdvconf {

/// The longest that LePeso of Modelo can take with TempoLimite, in
/// milliseconds: the pause after the request and every wait of the receive,
/// opening and closing of the port not included.
std::int64_t LongestReadingMs(TBalancaModelo modelo, std::int32_t tempoLimite);

}  // namespace pdvconf
