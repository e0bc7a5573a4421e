// "&Gravar": stores this workstation's printer configuration as the left
// column shows it, in the auxiliary file and in its row of CUPOM_IMPRESSORAS,
// and the fiscal-memory setting in AGENTE.
//
// The save is all or nothing. Every value is checked against its column and
// every precondition (the company's row in AGENTE) before anything is
// written. The printer row and AGENTE are then written in one transaction
// that stays open while the auxiliary file is replaced, and is committed only
// once the file is in place: a row changed by another workstation since it
// was read, a value the database refuses or a file that cannot be written
// rolls everything back, and a commit that fails puts the old file back. What
// remains is the moment between the file's rename and the commit: a crash
// there leaves the new file beside the old rows.

#include <fstream>
#include <iterator>

#include "auxfiles/AuxFile.h"
#include "auxfiles/AuxFileRewrite.h"
#include "data/DataModule.h"
#include "data/DatabaseRefusal.h"
#include "ui/printerconfig/FlagScope.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/Abort.h"
#include "util/AtomicFile.h"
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
constexpr std::string_view KNoCompanyRow =
    "A tabela AGENTE não tem o registro da empresa, onde se grava a leitura da memória fiscal. Nada foi "
    "gravado. Cadastre a empresa no sistema e grave de novo."_cp;
constexpr std::string_view KPrinterChangedElsewhere =
    "Esta impressora foi alterada em outra estação (ou por outro usuário) depois que foi lida. Nada foi "
    "gravado. A lista de impressoras mostra agora os dados atuais: confira-os e grave de novo."_cp;
constexpr std::string_view KNothingSaved = "Nada foi gravado."_cp;

/// The file's bytes, to put back when the database refuses what the new
/// file already says; nullopt when there is no file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutBack(const std::filesystem::path& path, const std::optional<std::string>& old) noexcept {
  try {
    if (old) {
      WriteFileAtomically(path, *old);
    } else {
      std::filesystem::remove(path);
    }
  } catch (...) {
    // The commit's own error is what the user must see; the file is as the
    // failed save left it.
  }
}

bool RefusedAsChangedElsewhere(const std::string& text) {
  return text.find("another user") != std::string::npos;
}

}  // namespace

void Tparam_impr1::BitBtn2Click() {
  if (!FUi->DBGrid1->CommitEditor()) return;
  // A printer edited in the grid is posted on its own, before the save's
  // transaction, so that a failed save cannot take that edit with it.
  ExplainingDatabaseErrors([this] { Table1.CheckBrowseMode(); });
  if (!ValidateLeftColumn()) return;
  if (!ValuesFitTheirColumns()) return;
  if (!CompanyRowExists()) return;
  const std::vector<std::string> head = AuxFileHead(StationFields(), FWorkingFolder);

  TDatabase& database = Table1Database();
  try {
    database.StartTransaction();
    if (ConfigNumberTaken()) {
      database.Rollback();
      return;
    }
    FUi->BitBtn2->setEnabled(false);
    FUi->BitBtn3->setEnabled(false);
    WritePrinterRow();
    StoreFiscalMemorySetting();
    const auto path = AuxFilePath(FWorkingFolder);
    const auto old = ReadWholeFile(path);
    SaveAuxFile(FDados, FSettings, head, FWorkingFolder);
    try {
      database.Commit();
    } catch (...) {
      PutBack(path, old);
      throw;
    }
  } catch (...) {
    database.Rollback();
    SaveFailed(std::current_exception());
    return;
  }
  FMessages.ShowMessage(KRestartMessage);
}

void Tparam_impr1::SaveFailed(std::exception_ptr error) {
  // Nothing was written: the window goes back to what the database holds,
  // and the user may save again.
  Table1.Cancel();
  RefreshIgnoringErrors(Table1);
  RefreshIgnoringErrors(FDados.Agente);
  FUi->BitBtn2->setEnabled(true);
  FUi->BitBtn3->setEnabled(true);
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // Already shown by the data module's error handler.
  } catch (const EDatabaseError& refused) {
    const std::string text = refused.what();
    if (RefusedAsChangedElsewhere(text)) {
      FMessages.ShowMessage(std::string(KPrinterChangedElsewhere) + "\n\n" + text);
    } else {
      FMessages.ShowError(std::string(KNothingSaved) + "\n" + DatabaseErrorForUser(text));
    }
  } catch (const std::exception& failed) {
    FMessages.ShowError(std::string(KNothingSaved) + "\n" + failed.what());
  }
}

TDatabase& Tparam_impr1::Table1Database() {
  if (TDatabase* database = TDatabase::Find(Table1.DatabaseName)) return *database;
  throw EDatabaseError(std::string("Banco de dados não configurado: "_cp) + Table1.DatabaseName);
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

// Every value the save writes to the printer row, against its column: the
// database would refuse it only after the file was written.
bool Tparam_impr1::ValuesFitTheirColumns() {
  struct TValueToStore {
    const char* Column;
    std::string_view Label;
    QWidget* Control;
    TValue Value;
  };
  const TValueToStore values[] = {
      {"MODELO", "Modelo da Impressora ECF"_cp, FUi->combo, Text(FUi->combo)},
      {"PORTA", "Porta ECF"_cp, FUi->porta, Text(FUi->porta)},
      {"SERIE", "Nº de Série do ECF"_cp, FUi->nro_serie, Text(FUi->nro_serie)},
      {"SERIE_INT", "Nr.conf."_cp, FUi->serie, Text(FUi->serie)},
      {"VIAS", "Vias TEF"_cp, FUi->vias, LeadingInteger(Text(FUi->vias))},
      {"LOJA", "Loja"_cp, FUi->nro_ordem, Text(FUi->nro_ordem)},
      {"ECF", "ECF"_cp, FUi->nro_ECF, Text(FUi->nro_ECF)},
  };
  for (const auto& value : values) {
    const std::string problem =
        FieldValueProblem(Table1.FieldByName(value.Column).Def(), value.Value, std::string(value.Label));
    if (problem.empty()) continue;
    FMessages.ShowMessage(problem);
    value.Control->setFocus();
    return false;
  }
  return true;
}

bool Tparam_impr1::CompanyRowExists() {
  // Read again: another program may have removed it since the window opened.
  FDados.Agente.Refresh();
  if (!FDados.Agente.IsEmpty()) return true;
  FMessages.ShowMessage(KNoCompanyRow);
  return false;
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
