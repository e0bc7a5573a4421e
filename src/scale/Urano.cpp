#include "scale/Urano.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaUrano::TBalancaUrano(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Urano";
}

double TBalancaUrano::LePeso(std::int32_t tempoLimite) {
  // Urano keeps the previous reading until LeSerial runs, so a request that
  // cannot be sent leaves it in place.
  return SingleRequest(std::string_view(&KENQ, 1), tempoLimite, false);
}

void TBalancaUrano::LeSerial(std::int32_t tempoLimite) {
  ReadOnePacket(tempoLimite, &Convert);
}

double TBalancaUrano::Convert(std::string_view resposta) {
  std::string s(resposta);
  int separador = Pos(":", s);
  if (separador == 0) separador = Pos("N0", s);
  const int palavra = Pos("PESO", s);
  // A blank two places before "PESO" is how the scale marks an unsteady weight.
  if (Copy(s, palavra - 2, 1) == " ") {
    s = 'I';
  } else if (Copy(s, separador + 1, 1) == "-") {
    s = 'N';
  }
  if (s.size() > 1) {
    const int unidade = Pos("g", s);
    s = Copy(s, separador + 2, unidade - separador - 3);
  }
  const auto peso = ApplyDecimalRule(s, 1000);
  return peso ? *peso : ErrorLetterCode(Trim(s), "IN");
}

}  // namespace pdvconf
