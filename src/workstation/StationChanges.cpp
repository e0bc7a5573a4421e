/*
 * Builds the log's summary of a save by comparing old and new station fields in a fixed order.
 * Each difference is appended as its name with the old and new text, converted from CP1252 to
 * UTF-8.
 */
#include "workstation/StationChanges.h"

#include <string_view>

#include "util/Cp1252.h"

namespace pdvconf {

namespace {
void AddChange(std::string& text, std::string_view name, const std::string& before,
               const std::string& after) {
  // Equal values add nothing, so unchanged fields are never named.
  if (before == after) return;
  // The comma goes only between changes, never before the first.
  text += (text.empty() ? "" : ", ") + std::string(name) + " \"" + Cp1252ToUtf8(before) + "\" → \"" +
          Cp1252ToUtf8(after) + "\"";
}
}  // namespace

std::string StationChangesText(const TStationFields& before, const TStationFields& after) {
  std::string text;
  AddChange(text, "configuração", before.Serie, after.Serie);
  AddChange(text, "porta", before.Porta, after.Porta);
  AddChange(text, "modelo", before.Modelo, after.Modelo);
  AddChange(text, "vias", before.Vias, after.Vias);
  // Module is compared through its display name, not its raw value.
  AddChange(text, "módulo", BusinessModuleName(before.Module), BusinessModuleName(after.Module));
  AddChange(text, "número de série", before.NroSerie, after.NroSerie);
  AddChange(text, "loja", before.NroOrdem, after.NroOrdem);
  AddChange(text, "ECF", before.NroECF, after.NroECF);
  AddChange(text, "módulo TEF", before.ModuloTEF, after.ModuloTEF);
  // Empty text means no field differed.
  return text.empty() ? "nada mudou" : text;
}

}  // namespace pdvconf
