#include "scale/LucasTec.h"

#include <array>
#include <exception>

#include "scale/ControlChars.h"
#include "scale/DecimalRule.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"
#include "util/AsciiCase.h"
#include "util/Util.h"

namespace pdvconf {

TBalancaLucasTec::TBalancaLucasTec(TBaseComponent* owner) : TBalancaDriver(owner) {
  FNomeModelo = "LucasTec";
}

double TBalancaLucasTec::LePeso(std::int32_t tempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), tempoLimite);
}

namespace {
// A line counts from after its STX.
void AfterStx(std::string& linha) {
  const int stx = Pos(std::string_view(&KSTX, 1), linha);
  if (stx > 0) linha.erase(0, static_cast<std::size_t>(stx));
}
}  // namespace

void TBalancaLucasTec::LeSerial(std::int32_t tempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  std::array<double, 4> leituras{};
  try {
    ReadLines(leituras, tempoLimite, &AfterStx, &ConvertLine);
  } catch (const std::exception& erro) {
    FPesoLido = KWeightFailed;
    FResposta = erro.what();
    return;
  } catch (...) {
    FPesoLido = KWeightFailed;
    FResposta.clear();
    return;
  }
  // The first line may be one the scale had sent before the request.
  FPesoLido = StableWeight(leituras);
}

double TBalancaLucasTec::ConvertLine(std::string_view linha) {
  if (Pos("kg B ", linha) == 0 || linha.size() <= 1) return 0;
  const double l = ExtraiPeso(linha, "kg L");
  const double t = ExtraiPeso(linha, "kg T");
  const double b = ExtraiPeso(linha, "kg B");
  if (t > b) return KWeightNegative;
  return l > 0 ? l : b;
}

double TBalancaLucasTec::ExtraiPeso(std::string_view linha, std::string_view marca) {
  const int position = Pos(UpperAscii(marca), UpperAscii(linha));
  if (position == 0) return 0;
  const std::string antes = Trim(Copy(linha, 1, position - 1));
  // The number is the last word before the marker, and only counts when some
  // other text stands before it on the line.
  const auto espaco = antes.rfind(' ');
  if (espaco == std::string::npos) return 0;
  return ApplyDecimalRule(std::string_view(antes).substr(espaco), 1000).value_or(0);
}

}  // namespace pdvconf
