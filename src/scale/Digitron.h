#pragma once
// Digitron scales: one ENQ; a fixed frame whose bytes 2 to 7 hold the weight
// in hundredths of a kilogram (or with a decimal point).

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaDigitron : public TBalancaDriver {
 public:
  explicit TBalancaDigitron(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The weight or code of the (at most ten-byte) reply.
  static double Convert(std::string_view resposta);
};

}  // namespace pdvconf
