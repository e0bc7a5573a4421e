#pragma once
// Filizola scales: ENQ repeated until a weight arrives or the time is up; the
// reply is STX, the weight and ETX, in grams unless it carries a decimal point.

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaFilizola : public TBalancaDriver {
 public:
  explicit TBalancaFilizola(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The weight or code of one reply (STX and ETX included when sent).
  static double Convert(std::string_view resposta);
};

}  // namespace pdvconf
