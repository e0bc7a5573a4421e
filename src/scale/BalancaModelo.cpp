/*
 * Maps each scale model to its identifier and its short name through one table, and maps a short
 * name back to its model, all by linear scans. A model missing from the table gives an empty view.
 */
#include "scale/BalancaModelo.h"

#include "scale/ScaleText.h"
#include "util/AsciiCase.h"

namespace pdvconf {

namespace {
struct TModeloNomes {
  TBalancaModelo Modelo;
  std::string_view Enum;
  std::string_view Curto;
};

constexpr TModeloNomes KModelos[] = {
    {balNenhum, "balNenhum", "Nenhuma"}, {balFilizola, "balFilizola", "Filizola"},
    {balToledo, "balToledo", "Toledo"},  {balToledo2180, "balToledo2180", "Toledo2180"},
    {balUrano, "balUrano", "Urano"},     {balLucasTec, "balLucasTec", "LucasTec"},
    {balMagna, "balMagna", "Magna"},     {balDigitron, "balDigitron", "Digitron"}};
}  // namespace

std::string_view NomeEnumModelo(TBalancaModelo modelo) {
  for (const auto& m : KModelos)
    if (m.Modelo == modelo) return m.Enum;
  return {};
}

std::string_view ModelShortName(TBalancaModelo modelo) {
  for (const auto& m : KModelos)
    if (m.Modelo == modelo) return m.Curto;
  return {};
}

// Both sides are upper-cased, so "toledo2180" finds balToledo2180. Only short names match:
// "balToledo" gives no model.
std::optional<TBalancaModelo> ModelByName(std::string_view nome) {
  const auto upper = UpperAscii(nome);
  for (const auto& m : KModelos)
    if (UpperAscii(m.Curto) == upper) return m.Modelo;
  return std::nullopt;
}

}  // namespace pdvconf
