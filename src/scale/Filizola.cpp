/*
 * Implements the Filizola driver: LePeso repeats ENQ through RepeatedRequests until a positive
 * weight arrives or the time is up, and LeSerial reads one packet through ReadOnePacket and
 * Convert.
 */
#include "scale/Filizola.h"

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaFilizola::TBalancaFilizola(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "Filizola";
}

double TBalancaFilizola::LePeso(std::int32_t tempoLimite) {
  return RepeatedRequests(std::string_view(&KENQ, 1), tempoLimite);
}

void TBalancaFilizola::LeSerial(std::int32_t tempoLimite) {
  ReadOnePacket(tempoLimite, &Convert);
}

double TBalancaFilizola::Convert(std::string_view resposta) {
  std::string_view frame = resposta;
  // STX and ETX are removed only when they stand at the ends, so a frame without them converts the
  // same way.
  if (!frame.empty() && frame.front() == KSTX) frame.remove_prefix(1);
  if (!frame.empty() && frame.back() == KETX) frame.remove_suffix(1);
  const std::string s = NormalizeDecimalSeparators(frame);
  std::optional<double> peso;
  // A frame of ten bytes or fewer uses the decimal rule in thousandths: "01250" reads 1.25, and so
  // does "1.250". If neither branch converts, the first letter of the trimmed text chooses the
  // code.
  if (s.size() > 10) {
    // A long frame carries more than the weight: its first six bytes are grams.
    if (const auto gramas = RealFromText(Copy(s, 1, 6))) peso = AsReading(*gramas / 1000);
  } else {
    peso = ApplyDecimalRule(s, 1000);
  }
  return peso ? *peso : ErrorLetterCode(Trim(s), "INS");
}

}  // namespace pdvconf
