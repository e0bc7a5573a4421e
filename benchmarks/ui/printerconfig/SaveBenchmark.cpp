// The save ("&Gravar", BitBtn2Click) with 10,000 printers in
// CUPOM_IMPRESSORAS, on the main window shown as after a granted login,
// beside a reference that does the same work plainly: the same statements
// through libfbclient directly (the count, the two reads of the rewrite, the
// update of the printer row, the re-read of the printer table that follows
// its post, the update of AGENTE) and the same bytes written to a file of its
// own, each write to a temporary file that is synced and renamed into place.
// Rounds alternate; each changes the number of TEF copies, so that every save
// has something to write. The two auxiliary files are compared at the end.
// Usage: bench_save [ROUNDS]

#include <QApplication>
#include <QLineEdit>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlainClient.h"
#include "PlainSave.h"
#include "PrinterInstallation.h"
#include "auxfiles/StationRecord.h"
#include "data/DataModule.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf::bench {

namespace {

constexpr int KPrinters = 10000;
constexpr int KWarmUpRounds = 2;
constexpr std::string_view KRestartMessage =
    "URGENTE: Se você alterou as informações reinicie o programa."_cp;

// --------------------------------------------------------------- the check

/// Whether the two auxiliary files hold the same values (the scrambling keys differ).
bool SameValues(const std::filesystem::path& ours, const std::filesystem::path& theirs) {
  const auto a = ReadTextLines(ours), b = ReadTextLines(theirs);
  if (a.size() != b.size() || a.size() != 19 + 17 * static_cast<std::size_t>(KPrinters)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i == 1 ? a[i] != b[i] : Unscramble(a[i]) != Unscramble(b[i])) return false;  // line 2 is plain
  return true;
}

}  // namespace

}  // namespace pdvconf::bench

int main(int argc, char** argv) {
  using namespace pdvconf;
  using namespace pdvconf::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  try {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::printf("Preparing an installation with %d printers...\n", KPrinters);
    std::fflush(stdout);
    const TPrinterInstallation installation(KPrinters);
    const auto referenceFolder = installation.Folder() / "reference";
    std::filesystem::create_directories(referenceFolder);
    const auto referenceFile = referenceFolder / "Arquivo_auxiliar.txt";
    std::filesystem::copy_file(AuxFilePath(installation.Folder()), referenceFile);

    TMainWindowOn opened(installation.Alias(), installation.Folder());
    Tparam_impr1& window = opened.Window;
    TMessageRecorder& messages = opened.Messages;
    TDados& dados = opened.Dados;
    ShowUntilPainted(window);
    TPlainClient client(installation.Alias());

    std::vector<double> ours, reference;
    for (int round = 0; round < KWarmUpRounds + rounds; ++round) {
      window.Form().vias->setText(round % 2 ? "2" : "1");  // a change: "&Gravar" is enabled
      messages.Messages.clear();
      auto start = TClock::now();
      window.BitBtn2Click();
      const double project = MillisecondsSince(start);
      if (messages.Texts() != std::vector<std::string>{std::string(KRestartMessage)})
        throw std::runtime_error("the save did not end with its final message");
      QApplication::processEvents();  // the grid repaints its re-read rows, outside the time

      const TStationFields fields = window.StationFields();
      start = TClock::now();
      if (SavePlainly(client, referenceFile, fields, window.Form().CheckBox2->isChecked()) != KPrinters + 1)
        throw std::runtime_error("the reference re-read other rows");
      const double plain = MillisecondsSince(start);
      // The reference wrote the same rows: the window reads them again, as it
      // would see any other station's change, before its next save.
      window.Table1.Refresh();
      dados.Agente.Refresh();
      if (round < KWarmUpRounds) continue;
      ours.push_back(project);
      reference.push_back(plain);
    }
    if (!SameValues(AuxFilePath(installation.Folder()), referenceFile))
      throw std::runtime_error("the two auxiliary files differ");

    const double oursMs = Median(ours), referenceMs = Median(reference);
    std::printf("Save of this workstation's printer, %d other printers, median of %d rounds\n", KPrinters,
                rounds);
    std::printf("  BitBtn2Click:                                  %8.2f ms\n", oursMs);
    std::printf("  reference (libfbclient + write and rename):    %8.2f ms\n", referenceMs);
    std::printf("  ratio %.2f (goal <= 1.30)\n", oursMs / referenceMs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_save: %s\n", error.what());
    return 1;
  }
  return 0;
}
