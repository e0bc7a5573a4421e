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


TBalancaLucasTec::TBalancaLucasTec(TBaseComponent* Owner) : TBalancaDriver(Owner) {
  FNomeModelo = "LucasTec";
}

double TBalancaLucasTec::LePeso(std::int32_t TempoLimite) {
  return SingleRequest(std::string_view(&KENQ, 1), TempoLimite);
}

namespace {
// A line counts from after its STX.
void AfterStx(std::string& Linha) {
  const int stx = Pos(std::string_view(&KSTX, 1), Linha);
  if (stx > 0) Linha.erase(0, static_cast<std::size_t>(stx));
}
}  // namespace

void TBalancaLucasTec::LeSerial(std::int32_t TempoLimite) {
  FPesoLido = 0;
  FResposta.clear();
  std::array<double, 4> leituras{};
  try {
    ReadLines(leituras, TempoLimite, &AfterStx, &ConvertLine);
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

double TBalancaLucasTec::ConvertLine(std::string_view Linha) {
  if (Pos("kg B ", Linha) == 0 || Linha.size() <= 1) return 0;
  const double l = ExtraiPeso(Linha, "kg L");
  const double t = ExtraiPeso(Linha, "kg T");
  const double b = ExtraiPeso(Linha, "kg B");
  if (t > b) return KWeightNegative;
  return l > 0 ? l : b;
}

double TBalancaLucasTec::ExtraiPeso(std::string_view Linha, std::string_view Marca) {
  const int marca = Pos(UpperAscii(Marca), UpperAscii(Linha));
  if (marca == 0) return 0;
  const std::string antes = Trim(Copy(Linha, 1, marca - 1));
  // The number is the last word before the marker, and only counts when some
  // other text stands before it on the line.
  const auto espaco = antes.rfind(' ');
  if (espaco == std::string::npos) return 0;
  return ApplyDecimalRule(std::string_view(antes).substr(espaco), 1000).value_or(0);
}

}  // namespace pdvconf
