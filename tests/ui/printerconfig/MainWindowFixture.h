#pragma once
// The main window on a temporary installation, as start-up leaves it after a
// granted login: the data module pointed at the installation's database, the
// window's folder at the installation, message boxes recorded.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/DataModule.h"
#include "qtadapters/QtText.h"
#include "support/DatabaseProbe.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"

namespace pdvconf::test {

/// One printer row of CUPOM_IMPRESSORAS, as SQL.
inline std::string PrinterRow(const std::string& serieInt, const std::string& serie, const std::string& loja,
                              const std::string& ecf, const std::string& tipo = "'ECF-IF'",
                              const std::string& codNacional = "'031801'") {
  return "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, tipo, "
         "COD_NACIONAL) VALUES ('ecfDaruma', 'COM2', '" +
         serie + "', '" + serieInt + "', 1, '" + loja + "', '" + ecf + "', " + tipo + ", " + codNacional +
         ");";
}

class MainWindowTest : public testing::Test {
 protected:
  explicit MainWindowTest(const std::string& sql = KInstallationAgente) : FInstallation(sql) {}

  void SetUp() override {
    FDados = std::make_unique<TDados>(FMessages);
    FDados->Database1.SetAliasName(FInstallation.Alias());
    FWindow = std::make_unique<Tparam_impr1>(*FDados, FMessages);
    FWindow->SetWorkingFolder(FInstallation.Folder());
    FWindow->SetRegionalSettings(TRegionalSettings::Brazilian());
  }
  void TearDown() override {
    FWindow.reset();
    FDados.reset();
  }

  void Show() {
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  Ui::param_impr1& Form() { return FWindow->Form(); }
  bool SaveEnabled() { return Form().BitBtn2->isEnabled(); }
  bool DiscardEnabled() { return Form().BitBtn3->isEnabled(); }
  void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void SetText(QLineEdit* edit, const QString& text) { edit->setText(text); }
  /// The first column of the first row of `sql`, through the program's connection.
  std::string Value(const std::string& sql) { return FirstValue(sql); }

  TInstallation FInstallation;
  TMessageRecorder FMessages;
  std::unique_ptr<TDados> FDados;
  std::unique_ptr<Tparam_impr1> FWindow;
};

}  // namespace pdvconf::test
