/*
 * Implements the Magna driver: LePeso repeats "P" through RepeatedRequests, and LeSerial reads one
 * packet and lets Convert decide both the result and the Resposta text. For a negative weight and
 * for a failed read, Resposta gets the driver's own texts instead of the raw line.
 */
#include "scale/Magna.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Cp1252.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaMagna::TBalancaMagna(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Magna";
}

std::string TBalancaMagna::NegativeText() {
  return "Peso Negativo ";
}

std::string TBalancaMagna::NotReadText() {
  return std::string("Peso Não Lido "_cp);
}

double TBalancaMagna::LePeso(std::int32_t tempoLimite) {
  return RepeatedRequests("P", tempoLimite);
}

// Only the read can fail here; Convert returns a reading for any input.
void TBalancaMagna::LeSerial(std::int32_t tempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  std::string recebido;
  try {
    recebido = Porta().ReadPacket(tempoLimite);
  } catch (...) {
    FPesoLido = KWeightFailed;
    FResposta = NotReadText();
    return;
  }
  auto leitura = Convert(recebido);
  FPesoLido = leitura.Peso;
  FResposta = std::move(leitura.Resposta);
}

// "PESO: 1,250 kg\n" keeps "PESO: 1,250 kg". The space is at 6 and the "k" at 13, so seven bytes
// from 6 give " 1,250 ", which becomes " 1.250 " and reads 1.25. The untouched line is kept as
// Resposta.
TBalancaMagna::TReading TBalancaMagna::Convert(std::string_view recebido) {
  // Only a complete line counts: the text before the first LF.
  std::string resposta = Copy(recebido, 1, Pos(std::string_view(&KLF, 1), recebido) - 1);
  const int espaco = Pos(" ", resposta);
  int unidade = Pos("k", resposta);
  // Without a "k", the number runs to the end of the line.
  if (unidade == 0) unidade = static_cast<int>(resposta.size());
  const std::string s = NormalizeDecimalSeparators(Copy(resposta, espaco, unidade - espaco));
  std::optional<double> peso;
  if (s.size() > 10) {
    if (const auto gramas = RealFromText(Copy(s, 1, 6))) peso = AsReading(*gramas / 1000);
  } else {
    peso = ApplyDecimalRule(s, 1000);
  }
  // A negative number and a leading "N" both give NegativeText. Empty text gives NotReadText. Any
  // other failure reads 0 and keeps the line.
  if (peso && *peso == KWeightNegative) return {KWeightNegative, NegativeText()};
  if (peso) return {*peso, std::move(resposta)};
  const std::string letras = Trim(s);
  if (letras.empty()) return {KWeightFailed, NotReadText()};
  if (letras.front() == 'N') return {KWeightNegative, NegativeText()};
  return {KWeightNone, std::move(resposta)};
}

}  // namespace pdvconf
