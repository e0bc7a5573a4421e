#pragma once
// This workstation's printer configuration as a whole: read from the
// auxiliary file and AGENTE, checked, and saved ("&Gravar" in the main
// window, "impressora gravar" in the support tool).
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

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "util/RegionalSettings.h"
#include "workstation/WorkstationConfig.h"

namespace pdvconf {

class TDados;
class TDatabase;
class TTable;

enum TSaveOutcome {
  soSaved,             // everything written; the message asks for a restart
  soRefused,           // a check failed or the number is taken; nothing written
  soChangedElsewhere,  // the printer row changed since it was read; nothing written
  soFailed,            // writing failed; nothing written (the message says why)
  soFailedShown,       // writing failed and the data module has already told the user
};

struct TSaveResult {
  TSaveOutcome Outcome = soSaved;
  /// The value a refusal concerns, for the focus.
  TConfigField Field = cfNone;
  /// The user's message (CP1252); empty for soFailedShown. A failure's is an
  /// error, the others plain messages.
  std::string Message;
  /// For soRefused: which check refused it.
  TProblemKind Problem = pkEmptyValue;
};

class TWorkstation {
 public:
  /// dados: the connection, its queries and AGENTE. printers: the printer
  /// table set up by SetUpPrinterTable, with SetPrinterKey as its before-post
  /// rule; its rows are the versions a save may overwrite (the window's list,
  /// or read afresh when it is closed). folder stands for the installation
  /// folder, settings give the dates written in the auxiliary file.
  TWorkstation(TDados& dados, TTable& printers, std::filesystem::path folder, TRegionalSettings settings);

  /// What a new window shows before anything was read.
  static TWorkstationConfig Initial();

  /// The station fields as the auxiliary file holds them, over shown: a
  /// missing file gives the defaults of the configuration number, port,
  /// model and copies and leaves the other values as shown. A model or TEF
  /// module that names no item of its list reads as empty, as its list
  /// shows it.
  TStationFields ReadStation(TStationFields shown) const;
  /// The fiscal-memory setting ("S" is set) as the data module's AGENTE
  /// holds it, opened when it is closed.
  bool ReadLeituraMemoriaFiscal();
  /// Both of the above, over Initial().
  TWorkstationConfig Read();

  /// The checks before anything is written, in order: no value empty, every
  /// value within its column, the company's row present in AGENTE. The first
  /// that fails, or nullopt.
  std::optional<TConfigProblem> Check(const TWorkstationConfig& config);

  /// Whether another printer (another serial, store and ECF number, compared
  /// as the database compares texts) holds the configuration number.
  bool ConfigNumberTaken(const TWorkstationConfig& config);

  /// Makes the printer row the save writes for config (serial, store and ECF
  /// number equal ignoring case) the table's current row; false when there
  /// is none. Opens the table when it is closed.
  bool LocatePrinterRow(const TStationFields& station);

  /// The whole save: the checks, the requirement file's digest (first save),
  /// the number's uniqueness, then the printer row, AGENTE and the auxiliary
  /// file together. From the count to the commit the save holds the printer
  /// and company tables against other workstations' saves; one that cannot
  /// have them within the connection's lock time-out writes nothing and says
  /// that another workstation is saving. writing runs once the checks have
  /// passed, right before the first write. An error before the transaction (the requirement file
  /// missing) is thrown as it is.
  TSaveResult Save(const TWorkstationConfig& config, const std::function<void()>& writing = {});

  /// How long the last save that took the tables held them, from having them
  /// to the commit or rollback; zero before any. The save's log line
  /// says it too, for a technician who looks into saves refused as busy.
  std::chrono::microseconds LastTableHold() const { return FLastTableHold; }

 private:
  TDatabase& PrinterDatabase();
  /// The station fields of the auxiliary file about to be replaced, for the log.
  TStationFields StationOnFile(bool exists) const;
  bool CompanyRowExists();
  /// Whether the database holds a row of this printer (compared as the
  /// locate compares), whatever the rows read say.
  bool PrinterRowOnServer(const TStationFields& station);
  void WritePrinterRow(const TStationFields& station);
  void StoreLeituraMemoriaFiscal(bool set);
  TSaveResult Failed(std::exception_ptr error);

  TDados& FDados;
  TTable& FPrinters;
  std::filesystem::path FFolder;
  TRegionalSettings FSettings;
  std::chrono::microseconds FLastTableHold{0};
};

}  // namespace pdvconf
