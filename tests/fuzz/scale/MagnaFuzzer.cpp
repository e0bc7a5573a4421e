// What a Magna scale sends for one request: the line before the first LF is
// cut and converted, and the driver's own texts replace it on a failure.

#include <cstdlib>

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/Magna.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string_view recebido = fuzz::AsText(data, size);
  const auto leitura = TBalancaMagna::Convert(recebido);
  fuzz::CheckWeight(leitura.Peso, {KWeightNone, KWeightNegative, KWeightFailed});
  // Resposta is the received line itself or one of the driver's texts.
  if (leitura.Resposta != TBalancaMagna::NotReadText() && leitura.Resposta != TBalancaMagna::NegativeText() &&
      recebido.substr(0, leitura.Resposta.size()) != leitura.Resposta)
    std::abort();
  return 0;
}
