// "&Gravar": the window's side of the save. The configuration's rules (the
// checks, the configuration number, what is written where, all or nothing)
// belong to TWorkstation; the window hands it the left column and then puts
// the focus, the buttons, the messages and its lists right.

#include "data/DataModule.h"
#include "data/DatabaseRefusal.h"
#include "ui/printerconfig/FlagScope.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/MessageBox.h"

namespace pdvconf {

void Tparam_impr1::BitBtn2Click() {
  if (!FUi->DBGrid1->CommitEditor()) return;
  // A printer edited in the grid is posted on its own, before the save's
  // transaction, so that a failed save cannot take that edit with it.
  ExplainingDatabaseErrors([this] { Table1.CheckBrowseMode(); });
  TSaveResult result;
  {
    // The save is the only way a new printer row comes into being.
    TFlagScope appending(Table1Tag);
    result = Workstation().Save(LeftColumn(), [this] {
      FUi->BitBtn2->setEnabled(false);
      FUi->BitBtn3->setEnabled(false);
    });
  }
  switch (result.Outcome) {
    case soSaved:
      FMessages.ShowMessage(result.Message);
      return;
    case soRefused:
      FMessages.ShowMessage(result.Message);
      // An empty value's message names it; the focus stays where it was.
      if (result.Problem == pkEmptyValue) return;
      if (QWidget* control = Control(result.Field)) control->setFocus();
      return;
    case soChangedElsewhere:
    case soFailed:
    case soFailedShown:
      SaveFailed(result);
      return;
  }
}

void Tparam_impr1::SaveFailed(const TSaveResult& result) {
  // Nothing was written: the window goes back to what the database holds,
  // and the user may save again.
  RefreshIgnoringErrors(Table1);
  RefreshIgnoringErrors(FDados.Agente);
  FUi->BitBtn2->setEnabled(true);
  FUi->BitBtn3->setEnabled(true);
  if (result.Outcome == soChangedElsewhere) FMessages.ShowMessage(result.Message);
  if (result.Outcome == soFailed) FMessages.ShowError(result.Message);
}

QWidget* Tparam_impr1::Control(TConfigField field) const {
  switch (field) {
    case cfSerie:
      return FUi->serie;
    case cfModelo:
      return FUi->combo;
    case cfPorta:
      return FUi->porta;
    case cfNroSerie:
      return FUi->nro_serie;
    case cfVias:
      return FUi->vias;
    case cfNroOrdem:
      return FUi->nro_ordem;
    case cfNroECF:
      return FUi->nro_ECF;
    case cfNone:
      break;
  }
  return nullptr;
}

}  // namespace pdvconf
