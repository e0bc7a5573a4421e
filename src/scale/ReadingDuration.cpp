#include "scale/ReadingDuration.h"

#include <algorithm>

namespace pdvconf {

namespace {
// The pause between a request and the receive, in both request patterns.
constexpr std::int64_t KReplyWait = 200;
}  // namespace

std::int64_t LongestReadingMs(TBalancaModelo modelo, std::int32_t tempoLimite) {
  const std::int64_t limite = std::max<std::int32_t>(tempoLimite, 0);
  switch (modelo) {
    case balFilizola:
    case balMagna:
      // Repeated requests: the last pass may start just before the deadline,
      // pause, and then receive for as long as the pause overshot it.
      return limite + 2 * KReplyWait;
    case balToledo2180:
      return KReplyWait + 5 * limite;  // five lines, each with the whole time-out
    case balLucasTec:
      return KReplyWait + 4 * limite;  // four lines, each with the whole time-out
    case balToledo:
    case balUrano:
    case balDigitron:
      return KReplyWait + limite;
    case balNenhum:
      break;
  }
  return 0;  // the driver base refuses to read at once
}

}  // namespace pdvconf
