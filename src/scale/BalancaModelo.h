#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pdvconf {

/// The scale models, in their stored order (window definitions keep the name).
enum TBalancaModelo : std::uint8_t {
  balNenhum = 0,
  balFilizola = 1,
  balToledo = 2,
  balToledo2180 = 3,
  balUrano = 4,
  balLucasTec = 5,
  balMagna = 6,
  balDigitron = 7
};

/// The identifier of a model ("balToledo").
std::string_view NomeEnumModelo(TBalancaModelo modelo);

/// The short name of a model as the model lists write it ("Toledo2180").
std::string_view ModelShortName(TBalancaModelo modelo);

/// The model of a short name as the model lists write it (Nenhuma, Filizola,
/// Toledo, Toledo2180, Urano, LucasTec, Magna, Digitron), in any case.
std::optional<TBalancaModelo> ModelByName(std::string_view nome);

}  // namespace pdvconf
