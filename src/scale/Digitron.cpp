/*
 * Implements the Digitron driver: LePeso sends one ENQ through SingleRequest, and LeSerial reads
 * one packet and converts its leading bytes.
 */
#include "scale/Digitron.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaDigitron::TBalancaDigitron(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Digitron";
}

double TBalancaDigitron::LePeso(std::int32_t tempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), tempoLimite);
}

void TBalancaDigitron::LeSerial(std::int32_t tempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  try {
    // A failed read leaves Resposta empty and PesoLido set to the failed code.
    FResposta = Copy(Porta().ReadPacket(tempoLimite), 1, 10);
    FPesoLido = Convert(FResposta);
  } catch (...) {
    FPesoLido = KWeightFailed;
  }
}

double TBalancaDigitron::Convert(std::string_view resposta) {
  // With divisor 100, bytes that trim to "01250" read 12.5. A leading "I", "N" or "S" gives its
  // code.
  const std::string s = Trim(Copy(resposta, 2, 6));
  const auto peso = ApplyDecimalRule(s, 100);
  return peso ? *peso : ErrorLetterCode(s, "INS");
}

}  // namespace pdvconf
