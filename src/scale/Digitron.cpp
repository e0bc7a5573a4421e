#include "scale/Digitron.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {


TBalancaDigitron::TBalancaDigitron(TBaseComponent* Owner) : TBalancaDriver(Owner) {
  FNomeModelo = "Digitron";
}

double TBalancaDigitron::LePeso(std::int32_t TempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), TempoLimite);
}

void TBalancaDigitron::LeSerial(std::int32_t TempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  try {
    FResposta = Copy(Porta().ReadPacket(TempoLimite), 1, 10);
    FPesoLido = Convert(FResposta);
  } catch (...) {
    FPesoLido = KWeightFailed;
  }
}

double TBalancaDigitron::Convert(std::string_view Resposta) {
  const std::string s = Trim(Copy(Resposta, 2, 6));
  const auto peso = ApplyDecimalRule(s, 100);
  return peso ? *peso : ErrorLetterCode(s, "INS");
}

}  // namespace pdvconf
