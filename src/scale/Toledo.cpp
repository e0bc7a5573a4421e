#include "scale/Toledo.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {


TBalancaToledo::TBalancaToledo(TBaseComponent* Owner) : TBalancaDriver(Owner) {
  FNomeModelo = "Toledo";
}

double TBalancaToledo::LePeso(std::int32_t TempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), TempoLimite);
}

void TBalancaToledo::LeSerial(std::int32_t TempoLimite) {
  ReadOnePacket(TempoLimite, &Convert);
}

double TBalancaToledo::Convert(std::string_view Resposta) {
  int divisor = 1000;
  std::string s;
  if (Resposta.size() > 20) {
    // Status byte: bit 3 set means the weight counts tens of grams.
    if (static_cast<unsigned char>(Resposta[8]) & 0x08) divisor = 100;
    s = Trim(Copy(Resposta, 3, 6));
  } else {
    const int inicio = Pos(std::string_view(&KSTX, 1), Resposta);
    int fim = Pos(std::string_view(&KETX, 1), Resposta);
    if (fim == 0) fim = Pos(std::string_view(&KCR, 1), Resposta);
    if (fim == 0) fim = static_cast<int>(Resposta.size()) + 1;
    s = Trim(Copy(Resposta, inicio + 1, fim - inicio - 1));
  }
  const auto peso = ApplyDecimalRule(s, divisor);
  return peso ? *peso : ErrorLetterCode(s, "INS");
}

}  // namespace pdvconf
