#pragma once
// What the main-window benchmarks share: a temporary installation with many
// printers, the background picture and a saved configuration of this
// workstation; waiting for a window's first paint; medians.

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "auxfiles/AuxFile.h"
#include "data/DataModule.h"
#include "demo/BackgroundPicture.h"
#include "qtadapters/FirstPaint.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "util/RegionalSettings.h"

namespace pdvconf::bench {

using TClock = std::chrono::steady_clock;

inline double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/// `count` printers with their fiscal data (configuration numbers "X0" to
/// "X999", every tenth written off), then this workstation's printer,
/// configuration number "0001".
inline std::string PrintersSql(int count) {
  return std::string(test::KInstallationAgente) +
         "\nINSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, MARCA, tipo, "
         "MODELO_ECF, VERSAO_SB, DATA_SB, HORA_SB, BAIXADA, COD_NACIONAL, CHAVE) "
         "WITH RECURSIVE A(I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM A WHERE I < 99) "
         "SELECT 'ecfBematech', 'COM2', 'BE' || LPAD(A1.I * 100 + A2.I, 18, '0'), "
         "'X' || MOD(A1.I * 100 + A2.I, 1000), 1, LPAD(MOD(A1.I, 100), 4, '0'), LPAD(A2.I, 3, '0'), "
         "'BEMATECH', 'ECF-IF', 'MP-4000 TH FI', '01.00.01', TIMESTAMP '2009-03-07 10:20:30', '10:20:30', "
         "IIF(MOD(A1.I * 100 + A2.I, 10) = 0, 'S', NULL), '031801', '5GHJKLMNBVCXZASDFGHJKLQWERTYUIOP' "
         "FROM A A1 CROSS JOIN A A2 WHERE A1.I * 100 + A2.I < " +
         std::to_string(count) +
         ";\n"
         "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, tipo, "
         "COD_NACIONAL) "
         "VALUES ('ecfDaruma', 'COM1', 'THIS01', '0001', 1, '0001', '001', 'ECF-IF', '654321');\n";
}

/// This workstation's configuration as the auxiliary file holds it.
inline TStationFields ThisStation() {
  return {"0001", "COM1", "ecfDaruma", "1", bmRetail, "THIS01", "0001", "001", "gpTefDial"};
}

/// An installation as the program finds it once this workstation's printer
/// was saved: the database with `printers` other printers, "fundo3.bmp" and
/// the auxiliary file's first eleven lines.
class TPrinterInstallation : public test::TInstallation {
 public:
  explicit TPrinterInstallation(int printers) : TInstallation(PrintersSql(printers)) {
    std::ofstream(Folder() / "fundo3.bmp", std::ios::binary) << DemoBackgroundPicture();
    WriteAuxFileHead(ThisStation(), Folder());
  }
};

/// The main window as start-up leaves it after a granted login: the data
/// module on the installation's database, message boxes recorded, Brazilian
/// separators. Not shown yet.
struct TMainWindowOn {
  TMainWindowOn(const std::string& alias, const std::filesystem::path& folder)
      : Window((Dados.Database1.SetAliasName(alias), Dados), Messages) {
    Window.SetWorkingFolder(folder);
    Window.SetRegionalSettings(TRegionalSettings::Brazilian());
  }
  TMessageRecorder Messages;
  TDados Dados{Messages};
  Tparam_impr1 Window;
};

/// Shows window and returns once it has been painted for the first time.
inline void ShowUntilPainted(QWidget& window) {
  QEventLoop loop;
  bool painted = false;
  CallAfterFirstPaint(window, [&] {
    painted = true;
    loop.quit();
  });
  QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
  window.show();
  if (!painted) loop.exec();
  if (!painted) throw std::runtime_error("the window was never painted");
}

}  // namespace pdvconf::bench
