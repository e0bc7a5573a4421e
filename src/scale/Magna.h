#pragma once
// Magna scales: "P" repeated until a weight arrives or the time is up; the
// reply is one LF-terminated line such as "PESO: 1,250 kg". The driver writes
// its own texts into Resposta for a negative weight and a failed reading.

#include <cstdint>
#include <string>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaMagna : public TBalancaDriver {
 public:
  explicit TBalancaMagna(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  struct TReading {
    double Peso;
    std::string Resposta;
  };
  /// The result and the Resposta that one reply leaves.
  static TReading Convert(std::string_view recebido);
  /// Resposta of a negative weight and of a failed reading (CP1252, 14 bytes each).
  static std::string NegativeText();
  static std::string NotReadText();
};

}  // namespace pdvconf
