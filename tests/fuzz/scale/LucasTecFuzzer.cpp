// What a LucasTec scale sends after one request: CR-terminated lines, each
// taken after its STX, with its three labelled values cut and compared.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/LucasTec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  std::string_view rest = fuzz::AsText(data, size);
  while (!rest.empty()) {
    const auto end = rest.find('\r');
    std::string_view linha = rest.substr(0, end);
    if (const auto stx = linha.find('\x02'); stx != std::string_view::npos) linha.remove_prefix(stx + 1);
    fuzz::CheckWeight(TBalancaLucasTec::ConvertLine(linha), {KWeightNone, KWeightNegative});
    for (const std::string_view marca : {"kg L", "kg T", "kg B"})
      fuzz::CheckWeight(TBalancaLucasTec::ExtraiPeso(linha, marca), {KWeightNone, KWeightNegative});
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return 0;
}
