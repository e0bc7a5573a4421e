#pragma once
// Toledo scales: one ENQ; a short reply holds the weight between STX and ETX
// (or CR), a long one (more than 20 bytes) at bytes 3 to 8 with a status byte
// at 9 whose bit 3 says the weight is in tens of grams.

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaToledo : public TBalancaDriver {
 public:
  explicit TBalancaToledo(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The weight or code of one reply.
  static double Convert(std::string_view resposta);
};

}  // namespace pdvconf
