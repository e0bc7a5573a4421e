// "&Gravar": stores this workstation's printer configuration as the left
// column shows it, in the auxiliary file and in its row of CUPOM_IMPRESSORAS,
// and the fiscal-memory setting in AGENTE.

#include "auxfiles/AuxFileRewrite.h"
#include "data/DataModule.h"
#include "printerconfig/FlagScope.h"
#include "printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/Cp1252.h"
#include "util/LeadingInteger.h"
#include "util/MessageBox.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

constexpr std::string_view KConfigNumberTaken =
    "Este número de série interno já foi usado para outra configuração de impressora, tente outro."_cp;
constexpr std::string_view KRestartMessage =
    "URGENTE: Se você alterou as informações reinicie o programa."_cp;
}  // namespace

void Tparam_impr1::BitBtn2Click() {
  FUi->DBGrid1->CommitEditor();
  if (!ValidateLeftColumn()) return;
  if (ConfigNumberTaken()) return;
  FUi->BitBtn2->setEnabled(false);
  FUi->BitBtn3->setEnabled(false);
  // Lines 1 to 11 and the rewrite go to the file in one write: a crash in
  // between must not leave the head alone, without the printers' records.
  SaveAuxFile(FDados, FSettings, AuxFileHead(StationFields(), FWorkingFolder), FWorkingFolder);
  WritePrinterRow();
  StoreFiscalMemorySetting();
  FMessages.ShowMessage(KRestartMessage);
}

bool Tparam_impr1::ValidateLeftColumn() {
  const std::pair<const QWidget*, std::string_view> checks[] = {
      {FUi->porta, "Favor definir uma porta válida."_cp},
      {FUi->serie, "Favor definir uma série válida."_cp},
      {FUi->nro_serie, "Favor definir uma série do ECF válida."_cp},
      {FUi->combo, "Favor definir um modelo de ECF válido."_cp},
      {FUi->vias, "Favor definir uma quantidade de vias válida."_cp},
      {FUi->nro_ordem, "Favor definir um número de loja válido."_cp},
      {FUi->nro_ECF, "Favor definir um número de ecf válido."_cp},
  };
  for (const auto& [control, message] : checks) {
    if (Trim(Text(control)).empty()) {
      FMessages.ShowMessage(message);
      return false;
    }
  }
  return true;
}

bool Tparam_impr1::ConfigNumberTaken() {
  // Another printer (another serial, store and ECF number) holding the same
  // configuration number. The texts are bound as parameters, so a quote typed
  // in them is compared as typed, as the database compares texts.
  TQuery& query = FDados.QueCon;
  query.Close();
  query.SQL.Clear();
  query.SQL.Add(
      "select count(*) ct from cupom_impressoras where serie_int=:serie_int"
      " and not (serie=:serie and loja=:loja and ecf=:ecf)");
  query.ParamByName("serie_int").SetAsString(Text(FUi->serie));
  query.ParamByName("serie").SetAsString(Text(FUi->nro_serie));
  query.ParamByName("loja").SetAsString(Text(FUi->nro_ordem));
  query.ParamByName("ecf").SetAsString(Text(FUi->nro_ECF));
  query.Open();
  const bool taken = query.FieldByName("ct").AsInteger() >= 1;
  query.Close();
  if (taken) {
    FMessages.ShowMessage(KConfigNumberTaken);
    FUi->serie->setFocus();
  }
  return taken;
}

void Tparam_impr1::WritePrinterRow() {
  TFlagScope appending(Table1Tag);
  const std::string serie = Text(FUi->nro_serie);
  const std::string loja = Text(FUi->nro_ordem);
  const std::string ecf = Text(FUi->nro_ECF);
  if (Table1.Locate("SERIE;LOJA;ECF", {serie, loja, ecf}, {.CaseInsensitive = true})) {
    Table1.Edit();
  } else {
    Table1.Append();
  }
  Table1.FieldByName("MODELO").SetAsString(Text(FUi->combo));
  Table1.FieldByName("PORTA").SetAsString(Text(FUi->porta));
  Table1.FieldByName("SERIE").SetAsString(serie);
  Table1.FieldByName("SERIE_INT").SetAsString(Text(FUi->serie));
  Table1.FieldByName("VIAS").SetAsInteger(LeadingInteger(Text(FUi->vias)));
  Table1.FieldByName("LOJA").SetAsString(loja);
  Table1.FieldByName("ECF").SetAsString(ecf);
  Table1.Post();
}

void Tparam_impr1::StoreFiscalMemorySetting() {
  TTable& agente = FDados.Agente;
  agente.Edit();
  agente.FieldByName("LEITURA_MF_AUTO").SetAsString(FUi->CheckBox2->isChecked() ? "S" : "N");
  agente.Post();
}

}  // namespace pdvconf
