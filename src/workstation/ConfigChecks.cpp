/*
 * Pre-save checks over the station fields. Each walks a fixed table of field, value and message or
 * label in order, and returns the first problem with its field and kind. One check trims each
 * value for emptiness. The other matches each value to the CUPOM_IMPRESSORAS column of the same
 * name and asks that column's check for a message that names the window's label.
 */
#include "workstation/ConfigChecks.h"

#include <string_view>

#include "data/Field.h"
#include "data/TableLayouts.h"
#include "util/Cp1252.h"
#include "util/LeadingInteger.h"
#include "util/Util.h"

namespace pdvconf {

std::optional<TConfigProblem> FirstEmptyValue(const TWorkstationConfig& config) {
  const TStationFields& station = config.Station;
  // Value binds to config's strings rather than copying them, so this table is valid only while
  // config lives.
  const struct {
    TConfigField Field;
    const std::string& Value;
    std::string_view Message;
  } checks[] = {
      {cfPorta, station.Porta, "Favor definir uma porta válida."_cp},
      {cfSerie, station.Serie, "Favor definir uma série válida."_cp},
      {cfNroSerie, station.NroSerie, "Favor definir uma série do ECF válida."_cp},
      {cfModelo, station.Modelo, "Favor definir um modelo de ECF válido."_cp},
      {cfVias, station.Vias, "Favor definir uma quantidade de vias válida."_cp},
      {cfNroOrdem, station.NroOrdem, "Favor definir um número de loja válido."_cp},
      {cfNroECF, station.NroECF, "Favor definir um número de ecf válido."_cp},
  };
  // Table order decides the message: with port and model both blank, only the port's comes back.
  for (const auto& check : checks)
    if (Trim(check.Value).empty())
      return TConfigProblem{check.Field, std::string(check.Message), pkEmptyValue};
  return std::nullopt;
}

std::optional<TConfigProblem> FirstValueBeyondItsColumn(const TWorkstationConfig& config) {
  const TStationFields& station = config.Station;
  const struct {
    std::string_view Column;
    std::string_view Label;
    TConfigField Field;
    // A text or, for copies, the leading integer of the typed text, the form WritePrinterRow
    // stores.
    TValue Value;
  } values[] = {
      {"MODELO", "Modelo da Impressora ECF"_cp, cfModelo, station.Modelo},
      {"PORTA", "Porta ECF"_cp, cfPorta, station.Porta},
      {"SERIE", "Nº de Série do ECF"_cp, cfNroSerie, station.NroSerie},
      {"SERIE_INT", "Nr.conf."_cp, cfSerie, station.Serie},
      {"VIAS", "Vias TEF"_cp, cfVias, LeadingInteger(station.Vias)},
      {"LOJA", "Loja"_cp, cfNroOrdem, station.NroOrdem},
      {"ECF", "ECF"_cp, cfNroECF, station.NroECF},
  };
  const std::vector<TFieldDef> columns = CupomImpressorasFields();
  for (const auto& value : values) {
    for (const TFieldDef& column : columns) {
      // A value whose column name is absent from the layout matches nothing and passes unchecked.
      if (column.Name != value.Column) continue;
      // An empty problem text means the value fits its column, and the scan goes on.
      std::string problem = FieldValueProblem(column, value.Value, std::string(value.Label));
      if (!problem.empty()) return TConfigProblem{value.Field, std::move(problem), pkBeyondItsColumn};
    }
  }
  return std::nullopt;
}

}  // namespace pdvconf
