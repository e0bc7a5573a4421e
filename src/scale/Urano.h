#pragma once
// Urano scales: one ENQ; the reply reads like "PESO L: 1,250 kg", the number
// standing between the colon (or "N0") and the unit.

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaUrano : public TBalancaDriver {
 public:
  explicit TBalancaUrano(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The weight or code of one reply.
  static double Convert(std::string_view resposta);
};

}  // namespace pdvconf
