// Test driver for the crash and full-disk scripts of this folder: the
// program's own start-up and main window on the offscreen platform, with the
// login granted and the message boxes printed instead of shown. Started from
// the launch folder of an installation, as the program is:
//
//   crash_save_driver carregar       start, show the main window, print what
//                                    it loaded; nothing is written
//   crash_save_driver gravar N       the same, then the left column gets the
//                                    values of round N and "&Gravar" runs
//   crash_save_driver fechar N       gravar N, then the window is closed
//
// Round N also restarts Scramble's keys from N, so that the same round on
// copies of one installation writes the same bytes: the scripts keep such a
// copy as the expected new version of the files.
//
// Standard output, one line each, flushed at once: "campos: ..." (the left
// column as shown), "impressoras: N" (rows of the printer table), "gravando"
// right before the save starts, "mensagem TIPO: TEXTO" for every message box,
// "gravado MS" once the save returned (MS its milliseconds), "fechada" once
// the window accepted the close. Exit code 0, or 3 when an error box was
// shown, 2 on a wrong command line.

#include <QApplication>
#include <QCheckBox>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/StartUp.h"
#include "qtadapters/Guard.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/Cp1252.h"
#include "util/Util.h"

namespace {

using namespace pdvconf;

// With write(2) itself, not stdio: the crash script's preload sees the
// "gravando" and "gravado" lines go by and counts the save's steps between them.
void PrintLine(const std::string& line) {
  const std::string text = line + "\n";
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(1, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

const char* KindName(TMessageKind kind) {
  switch (kind) {
    case mkPlain:
      return "mensagem";
    case mkWarning:
      return "aviso";
    case mkError:
      return "erro";
    default:
      return "pergunta";
  }
}

// The printer of the demo installation that this workstation configures keeps
// its serial, store and ECF number; every other value changes from round to
// round, the configuration number included.
TStationFields RoundFields(int round) {
  static const char* const KModels[] = {
      "ecfBematech", "ecfSweda", "ecfDaruma",  "ecfSchalter", "ecfMecaf", "ecfYanco", "ecfDataRegis",
      "ecfUrano",    "ecfICash", "ecfQuattro", "ecfFiscNET",  "ecfEpson", "ecfNCR",   "ecfSwedaSTX"};
  static const char* const KTefModules[] = {" ", "gpTefDial", "gpTefDisc", "gpHiperTef"};
  TStationFields fields;
  fields.Serie = round % 2 == 0 ? "0001" : "0004";
  fields.Porta = "COM" + std::to_string(round % 100 + 1);
  fields.Modelo = KModels[round % 14];
  fields.Vias = std::to_string(round % 5 + 1) + " vias";
  fields.Module = round % 3 == 0 ? bmFuelStation : bmRetail;
  fields.NroSerie = "BE050975610000012345";
  fields.NroOrdem = "0001";
  fields.NroECF = "001";
  fields.ModuloTEF = KTefModules[round % 4];
  return fields;
}

std::string FieldsLine(const TStationFields& f) {
  return "campos: " + Cp1252ToUtf8(f.Serie + "|" + f.Porta + "|" + f.Modelo + "|" + f.Vias + "|" +
                                   BusinessModuleCode(f.Module) + "|" + f.NroSerie + "|" + f.NroOrdem + "|" +
                                   f.NroECF + "|" + f.ModuloTEF);
}

class TDriver {
 public:
  TDriver(std::string command, int round) : FCommand(std::move(command)), FRound(round) {
    FMessages.OnShow = [this](const TRecordedMessage& message) {
      if (message.Kind == mkError) FErrorShown = true;
      PrintLine(std::string("mensagem ") + KindName(message.Kind) + ": " + Cp1252ToUtf8(message.Text));
    };
  }

  int Run() {
    TStartUpHooks hooks;
    hooks.Messages = &FMessages;
    hooks.RunLogin = [](TLogin&) { return 1; };  // the supervisor's code was typed
    hooks.RunMainWindow = [this](Tparam_impr1& window) { return Drive(window); };
    const int result = RunProgram(hooks);
    return result != 0 ? result : FErrorShown ? 3 : 0;
  }

 private:
  int Drive(Tparam_impr1& window) {
    window.show();
    QApplication::processEvents();
    PrintLine(FieldsLine(window.StationFields()));
    PrintLine("impressoras: " + std::to_string(window.Table1.Active() ? window.Table1.RecordCount() : -1));
    if (FCommand == "carregar") return 0;

    window.ShowStationFields(RoundFields(FRound));
    window.Form().CheckBox2->setChecked(FRound % 2 == 1);
    SeedScramble(static_cast<std::uint32_t>(FRound));
    PrintLine("gravando");
    const auto start = std::chrono::steady_clock::now();
    // As the button's click runs it: inside the handlers' guard.
    RunGuarded(FMessages, [&window] { window.BitBtn2Click(); });
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    PrintLine("gravado " + std::to_string(elapsed.count()));
    if (FCommand == "fechar" && window.close()) PrintLine("fechada");
    return 0;
  }

  std::string FCommand;
  int FRound;
  TMessageRecorder FMessages;
  bool FErrorShown = false;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  const bool saves = command == "gravar" || command == "fechar";
  if (!(command == "carregar" && argc == 2) && !(saves && argc == 3)) {
    std::fputs("uso: crash_save_driver carregar | gravar N | fechar N\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return TDriver(command, saves ? std::stoi(argv[2]) : 0).Run();
}
