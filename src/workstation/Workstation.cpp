#include "workstation/Workstation.h"

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "auxfiles/AuxFileRewrite.h"
#include "data/DataModule.h"
#include "data/DatabaseRefusal.h"
#include "util/Abort.h"
#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/LeadingInteger.h"
#include "util/SystemLog.h"
#include "workstation/ChoiceLists.h"
#include "workstation/ConfigChecks.h"
#include "workstation/StationChanges.h"

namespace pdvconf {

namespace {

/// Measures the save's hold of the tables, from having them to the end of
/// the save whichever way it ends.
class THoldTimer {
 public:
  explicit THoldTimer(std::chrono::microseconds& result) : FResult(result) {}
  ~THoldTimer() { FResult = Elapsed(); }
  THoldTimer(const THoldTimer&) = delete;
  THoldTimer& operator=(const THoldTimer&) = delete;

  std::string MillisecondsText() const { return std::to_string((Elapsed().count() + 500) / 1000) + " ms"; }

 private:
  std::chrono::microseconds Elapsed() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - FStart);
  }

  std::chrono::microseconds& FResult;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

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
constexpr std::string_view KAnotherStationSaving =
    "Outra estação está gravando a configuração de impressora neste momento. Nada foi gravado. Aguarde "
    "um instante e grave de novo."_cp;

/// The tables a save writes. It holds them for protected write from before
/// the count of the configuration number until its commit: no other
/// workstation's save can take the number or write the printer rows in
/// between, and readers are not held up.
const std::vector<std::string> KSaveTables = {"CUPOM_IMPRESSORAS", "AGENTE"};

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

/// The engine's words when another connection holds what the save needs: its
/// reservation outlasted the wait, or a row was locked or changed under it.
bool RefusedAsBusy(const std::string& text) {
  for (const char* words :
       {"lock time-out", "lock conflict", "deadlock", "update conflicts with concurrent update"})
    if (text.find(words) != std::string::npos) return true;
  return false;
}

/// Whether the count query sql ("select count(*) ct ..."), its texts bound
/// as parameters, counts at least one row; through the data module's query.
bool CountsARow(TQuery& query, const char* sql,
                std::initializer_list<std::pair<const char*, const std::string&>> parameters) {
  query.Close();
  query.SQL.Clear();
  query.SQL.Add(sql);
  for (const auto& [name, value] : parameters) query.ParamByName(name).SetAsString(value);
  query.Open();
  const bool counted = query.FieldByName("ct").AsInteger() >= 1;
  query.Close();
  return counted;
}

}  // namespace

TWorkstation::TWorkstation(TDados& dados, TTable& printers, std::filesystem::path folder,
                           TRegionalSettings settings)
    : FDados(dados), FPrinters(printers), FFolder(std::move(folder)), FSettings(std::move(settings)) {}

TWorkstationConfig TWorkstation::Initial() {
  TWorkstationConfig config;
  config.Station.Module = bmRetail;
  config.Station.ModuloTEF = std::string(KTefModules.front());
  return config;
}

TStationFields TWorkstation::ReadStation(TStationFields shown) const {
  LoadAuxFile(shown, FFolder);
  shown.Modelo = ItemIgnoringCase(KEcfModels, shown.Modelo);
  shown.ModuloTEF = ItemIgnoringCase(KTefModules, shown.ModuloTEF);
  return shown;
}

bool TWorkstation::ReadLeituraMemoriaFiscal() {
  TTable& agente = FDados.Agente;
  if (!agente.Active()) agente.Open();
  return agente.FieldByName("LEITURA_MF_AUTO").AsString() == "S";
}

TWorkstationConfig TWorkstation::Read() {
  TWorkstationConfig config = Initial();
  config.Station = ReadStation(config.Station);
  config.LeituraMemoriaFiscal = ReadLeituraMemoriaFiscal();
  return config;
}

std::optional<TConfigProblem> TWorkstation::Check(const TWorkstationConfig& config) {
  if (auto problem = FirstEmptyValue(config)) return problem;
  if (auto problem = FirstValueBeyondItsColumn(config)) return problem;
  if (!CompanyRowExists()) return TConfigProblem{cfNone, std::string(KNoCompanyRow), pkNoCompanyRow};
  return std::nullopt;
}

bool TWorkstation::CompanyRowExists() {
  // Read again: another program may have removed it since it was read.
  TTable& agente = FDados.Agente;
  agente.Active() ? agente.Refresh() : agente.Open();
  return !agente.IsEmpty();
}

bool TWorkstation::ConfigNumberTaken(const TWorkstationConfig& config) {
  // The texts are bound as parameters, so a quote typed in them is compared
  // as typed, as the database compares texts.
  // Connected first: the connection's upgrade step works on the same query.
  PrinterDatabase().Open();
  return CountsARow(FDados.QueCon,
                    "select count(*) ct from cupom_impressoras where serie_int=:serie_int"
                    " and not (serie=:serie and loja=:loja and ecf=:ecf)",
                    {{"serie_int", config.Station.Serie},
                     {"serie", config.Station.NroSerie},
                     {"loja", config.Station.NroOrdem},
                     {"ecf", config.Station.NroECF}});
}

bool TWorkstation::PrinterRowOnServer(const TStationFields& station) {
  return CountsARow(FDados.QueCon,
                    "select count(*) ct from cupom_impressoras where upper(serie)=upper(:serie)"
                    " and upper(loja)=upper(:loja) and upper(ecf)=upper(:ecf)",
                    {{"serie", station.NroSerie}, {"loja", station.NroOrdem}, {"ecf", station.NroECF}});
}

bool TWorkstation::LocatePrinterRow(const TStationFields& station) {
  if (!FPrinters.Active()) FPrinters.Open();
  return FPrinters.Locate("SERIE;LOJA;ECF", {station.NroSerie, station.NroOrdem, station.NroECF},
                          {.CaseInsensitive = true});
}

TSaveResult TWorkstation::Save(const TWorkstationConfig& config, const std::function<void()>& writing) {
  std::optional<TConfigProblem> problem;
  try {
    problem = Check(config);
  } catch (const EDatabaseError&) {
    // The server gone, most often: said as every failed save says it.
    return Failed(std::current_exception());
  }
  if (problem) return {soRefused, problem->Field, std::move(problem->Message), problem->Kind};
  const std::vector<std::string> head = AuxFileHead(config.Station, FFolder);
  if (!FPrinters.Active()) FPrinters.Open();

  TDatabase& database = PrinterDatabase();
  FLastTableHold = {};
  std::optional<THoldTimer> hold;
  try {
    database.StartTransaction(KSaveTables);
    // Held from here: the wait for another workstation's save is no hold.
    hold.emplace(FLastTableHold);
    if (ConfigNumberTaken(config)) {
      database.Rollback();
      return {soRefused, cfSerie, std::string(KConfigNumberTaken), pkNumberTaken};
    }
    // Every save writes the company row: read as the checks read it, it may
    // already be older than another workstation's save that committed since.
    // Read again now that no save can come between.
    if (!CompanyRowExists()) {
      database.Rollback();
      return {soRefused, cfNone, std::string(KNoCompanyRow), pkNoCompanyRow};
    }
    // A printer missing from the rows read may have been added since by
    // another workstation: appending it again would make two rows of one
    // printer.
    if (!LocatePrinterRow(config.Station) && PrinterRowOnServer(config.Station))
      throw EDatabaseError(KRecordChangedByAnotherUser);
    if (writing) writing();
    WritePrinterRow(config.Station);
    StoreLeituraMemoriaFiscal(config.LeituraMemoriaFiscal);
    const auto path = AuxFilePath(FFolder);
    const auto old = ReadWholeFile(path);
    const TStationFields before = StationOnFile(old.has_value());
    SaveAuxFile(FDados, FSettings, head, FFolder);
    try {
      database.Commit();
    } catch (...) {
      PutBack(path, old);
      throw;
    }
    LogInfo("arquivo auxiliar " + path.string() + (old ? " gravado: " : " criado: ") +
            StationChangesText(before, config.Station) + "; tabelas reservadas por " +
            hold->MillisecondsText());
  } catch (...) {
    database.Rollback();
    return Failed(std::current_exception());
  }
  return {soSaved, cfNone, std::string(KRestartMessage)};
}

TSaveResult TWorkstation::Failed(std::exception_ptr error) {
  // Nothing was written: the rows left in edit go back to what was read.
  FPrinters.Cancel();
  FDados.Agente.Cancel();
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // Already shown by the data module's error handler.
    return {soFailedShown, cfNone, {}};
  } catch (const EDatabaseError& refused) {
    const std::string text = refused.what();
    if (RefusedAsChangedElsewhere(text))
      return {soChangedElsewhere, cfNone, std::string(KPrinterChangedElsewhere) + "\n\n" + text};
    if (RefusedAsBusy(text)) return {soFailed, cfNone, std::string(KAnotherStationSaving) + "\n\n" + text};
    return {soFailed, cfNone, std::string(KNothingSaved) + "\n" + DatabaseErrorForUser(text)};
  } catch (const std::exception& failed) {
    return {soFailed, cfNone, std::string(KNothingSaved) + "\n" + failed.what()};
  }
}

TStationFields TWorkstation::StationOnFile(bool exists) const {
  TStationFields fields;
  if (!exists) return fields;
  try {
    LoadAuxFile(fields, FFolder);
  } catch (const std::exception&) {
    // Only the log's line of what changed needs it; the file is replaced whole.
  }
  return fields;
}

TDatabase& TWorkstation::PrinterDatabase() {
  if (TDatabase* database = TDatabase::Find(FPrinters.DatabaseName)) return *database;
  throw EDatabaseError(std::string("Banco de dados não configurado: "_cp) + FPrinters.DatabaseName);
}

void TWorkstation::WritePrinterRow(const TStationFields& station) {
  if (LocatePrinterRow(station)) {
    FPrinters.Edit();
  } else {
    FPrinters.Append();
  }
  FPrinters.FieldByName("MODELO").SetAsString(station.Modelo);
  FPrinters.FieldByName("PORTA").SetAsString(station.Porta);
  FPrinters.FieldByName("SERIE").SetAsString(station.NroSerie);
  FPrinters.FieldByName("SERIE_INT").SetAsString(station.Serie);
  FPrinters.FieldByName("VIAS").SetAsInteger(LeadingInteger(station.Vias));
  FPrinters.FieldByName("LOJA").SetAsString(station.NroOrdem);
  FPrinters.FieldByName("ECF").SetAsString(station.NroECF);
  FPrinters.Post();
}

void TWorkstation::StoreLeituraMemoriaFiscal(bool set) {
  TTable& agente = FDados.Agente;
  agente.Edit();
  agente.FieldByName("LEITURA_MF_AUTO").SetAsString(set ? "S" : "N");
  agente.Post();
}

}  // namespace pdvconf
