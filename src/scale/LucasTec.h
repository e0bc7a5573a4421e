#pragma once
// LucasTec scales: one ENQ, then four CR-terminated lines, each with three
// labelled values ("... kg L ... kg T ... kg B "); the last three lines must agree.

#include <cstdint>
#include <string_view>

#include "scale/BalancaDriver.h"

namespace pdvconf {

class TBalancaLucasTec : public TBalancaDriver {
 public:
  explicit TBalancaLucasTec(TBaseComponent* owner);
  double LePeso(std::int32_t tempoLimite) override;
  void LeSerial(std::int32_t tempoLimite) override;

  /// The reading of one line (the text after its STX): -2 when the T value
  /// exceeds the B value, else L when greater than 0, else B; 0 for a line
  /// without "kg B ".
  static double ConvertLine(std::string_view linha);
  /// The number that stands, after some other text, just before Marca in Linha
  /// (Marca found without regard to case); 0 when there is none.
  static double ExtraiPeso(std::string_view linha, std::string_view marca);
};

}  // namespace pdvconf
