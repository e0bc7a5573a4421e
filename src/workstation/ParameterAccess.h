#pragma once
// One parameter of the main window's pages read or stored by its ORDEM, as a
// supervisor reads it in the grid and types a new value into it: for the
// support tool and the scripts that set up workstations.

#include <string>
#include <vector>

#include "data/Table.h"
#include "util/RegionalSettings.h"
#include "workstation/ParameterTables.h"

namespace pdvconf {

struct TParameter {
  TParameterTable Table = ptDiv;
  std::string Ordem;
  std::string Tipo;
  std::string Parametro;  // the description
  std::string Valor;
};

class TParameterAccess {
 public:
  /// settings: the decimal separator of "N" values.
  explicit TParameterAccess(TRegionalSettings settings);

  /// The rows of both pages whose ORDEM is ordem, PARAMETROS_DIV's first;
  /// the pages show a row of PARAMETROS_DIV only when it is one of their
  /// seven. Empty when there is none.
  std::vector<TParameter> Find(const std::string& ordem);

  /// Stores valor in the first row of which whose ORDEM is ordem, through
  /// the rules a post from the grid follows, and returns the row as stored.
  /// Throws EParameterValue for a value its type cannot store, and
  /// EDatabaseError for one beyond the column or a row that is not there.
  TParameter Store(TParameterTable which, const std::string& ordem, const std::string& valor);

 private:
  TTable& TableOf(TParameterTable which) { return which == ptDiv ? FDiv : FDiv2; }
  static TParameter Current(TTable& table, TParameterTable which);

  TRegionalSettings FSettings;
  TTable FDiv{"Table2"};
  TTable FDiv2{"Table3"};
};

}  // namespace pdvconf
