#pragma once
// This workstation's own fiscal printer configuration: what the main window's
// left column shows and "&Gravar" stores, in the auxiliary file (lines 3 to
// 11), in the printer's row of CUPOM_IMPRESSORAS and, for the fiscal-memory
// reading, in AGENTE.

#include <string>

#include "auxfiles/AuxFile.h"

namespace pdvconf {

struct TWorkstationConfig {
  /// Configuration number, port, model, copies, module code, serial, store,
  /// ECF number and TEF module, as the window holds them (not trimmed).
  TStationFields Station;
  /// Reading of the fiscal memory after the month's first Z reduction
  /// (AGENTE.LEITURA_MF_AUTO "S" when set, "N" otherwise).
  bool LeituraMemoriaFiscal = false;

  friend bool operator==(const TWorkstationConfig&, const TWorkstationConfig&) = default;
};

/// The values of the configuration a check can find wanting, so that the
/// window can put the focus on the control that holds it.
enum TConfigField {
  cfNone,  // the check concerns no value of the configuration
  cfSerie,
  cfModelo,
  cfPorta,
  cfNroSerie,
  cfVias,
  cfNroOrdem,
  cfNroECF,
};

/// Which check a configuration failed. The window moves the focus to the
/// value for every kind but an empty value, whose message alone says which.
enum TProblemKind {
  pkEmptyValue,
  pkBeyondItsColumn,
  pkNumberTaken,
  pkNoCompanyRow,
};

/// A check the configuration failed: the user's message (CP1252), the value
/// it concerns and the kind of check.
struct TConfigProblem {
  TConfigField Field = cfNone;
  std::string Message;
  TProblemKind Kind = pkEmptyValue;

  friend bool operator==(const TConfigProblem&, const TConfigProblem&) = default;
};

}  // namespace pdvconf
