#include "scale/Toledo2180.h"

#include <array>

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"

namespace pdvconf {

TBalancaToledo2180::TBalancaToledo2180(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Toledo 2180";
}

double TBalancaToledo2180::LePeso(std::int32_t tempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), tempoLimite);
}

void TBalancaToledo2180::LeSerial(std::int32_t tempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  std::array<double, 5> leituras{};
  try {
    ReadLines(leituras, tempoLimite, nullptr, &ConvertLine);
  } catch (...) {
    FPesoLido = KWeightFailed;  // Resposta keeps the last complete line
    return;
  }
  // The first two lines may still show the scale settling; the last three must agree.
  FPesoLido = StableWeight(leituras);
}

double TBalancaToledo2180::ConvertLine(std::string_view linha) {
  const int acento = Pos(std::string_view(&KAcento, 1), linha);
  std::string s;
  if (acento > 0) {
    // Six digits with one decimal: 001234 is 00123.4.
    s = Copy(linha, acento + 1, 6);
    s.insert(s.size() < 6 ? s.size() : 5, 1, '.');
  } else {
    s = "I";
  }
  return AsReading(RealFromText(NormalizeDecimalSeparators(s)).value_or(0));
}

}  // namespace pdvconf
