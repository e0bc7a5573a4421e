#pragma once
// Toledo 2180: one ENQ, then five CR-terminated lines; the weight follows a
// grave accent as six digits with one decimal. The last three lines must agree.

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaToledo2180 : public TBalancaDriver {
 public:
  explicit TBalancaToledo2180(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The reading of one line: its weight, or 0 when it has none.
  static double ConvertLine(std::string_view linha);
};

}  // namespace pdvconf
