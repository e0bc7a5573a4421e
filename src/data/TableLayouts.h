#pragma once
// The columns each table object of the system declares: a table opens only
// when every one of them exists.

#include <vector>

#include "data/Field.h"

namespace pdvconf {

/// CUPOM_IMPRESSORAS: one row per fiscal printer of the installation.
std::vector<TFieldDef> CupomImpressorasFields();
/// PARAMETROS_DIV and PARAMETROS_DIV2: ORDEM, TIPO, PARAMETRO, VALOR.
std::vector<TFieldDef> ParametrosFields();
/// AGENTE: the suite's company settings, all 77 columns in the suite's order.
std::vector<TFieldDef> AgenteFields();

}  // namespace pdvconf
