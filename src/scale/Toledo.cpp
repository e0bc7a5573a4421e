/*
 * The Toledo driver hands both reads to the base: LePeso sends one ENQ request and LeSerial reads
 * one packet. Convert picks the weight text by the reply's length, and the shared decimal rule
 * turns that text into kilograms.
 */
#include "scale/Toledo.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaToledo::TBalancaToledo(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Toledo";
}

double TBalancaToledo::LePeso(std::int32_t tempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), tempoLimite);
}

void TBalancaToledo::LeSerial(std::int32_t tempoLimite) {
  ReadOnePacket(tempoLimite, &Convert);
}

double TBalancaToledo::Convert(std::string_view resposta) {
  int divisor = 1000;
  std::string s;
  if (resposta.size() > 20) {
    // Status byte: bit 3 set means the weight counts tens of grams.
    if (static_cast<unsigned char>(resposta[8]) & 0x08) divisor = 100;
    s = Trim(Copy(resposta, 3, 6));
  } else {
    const int inicio = Pos(std::string_view(&KSTX, 1), resposta);
    int fim = Pos(std::string_view(&KETX, 1), resposta);
    if (fim == 0) fim = Pos(std::string_view(&KCR, 1), resposta);
    if (fim == 0) fim = static_cast<int>(resposta.size()) + 1;
    // STX "01500" ETX gives inicio 1 and fim 7, so five bytes are copied from position 2. With no
    // STX, inicio is 0 and the copy starts at byte 1.
    s = Trim(Copy(resposta, inicio + 1, fim - inicio - 1));
  }
  const auto peso = ApplyDecimalRule(s, divisor);
  // Text that the rule rejects goes to ErrorLetterCode with the letters "INS", which turn it into
  // a code.
  return peso ? *peso : ErrorLetterCode(s, "INS");
}

}  // namespace pdvconf
