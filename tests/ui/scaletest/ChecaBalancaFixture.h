#pragma once
// The scale test window on a real embedded database holding the scale
// parameters, with message boxes recorded and the regional separators fixed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/DataModule.h"
#include "qtadapters/QtText.h"
#include "support/LoopUntil.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "ui/scaletest/ChecaBalanca.h"
#include "ui_ChecaBalanca.h"

namespace pdvconf::test {

/// One PARAMETROS_DIV2 row as SQL; a VALOR of "NULL" is left null.
inline std::string ParamRow(const std::string& ordem, const std::string& valor) {
  const std::string sqlValue = valor == "NULL" ? valor : "'" + valor + "'";
  return "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('" + ordem + "', 'T', 'P" +
         ordem + "', " + sqlValue + ");";
}

/// Brazilian separators or the point-decimal ones.
inline TRegionalSettings Separators(char decimal) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = decimal == ',' ? '.' : ',';
  return settings;
}

/// The panel of a scale on Port: 9600 8N1 without handshake.
inline TScalePanelSettings Panel(int modelIndex, const std::string& port) {
  TScalePanelSettings panel;
  panel.ModelIndex = modelIndex;
  panel.Port = port;
  panel.BaudIndex = 6;
  panel.BaudText = "9600";
  panel.DataBitsText = '8';
  panel.ParityIndex = 0;
  panel.StopBitsIndex = 0;
  panel.HandshakeIndex = 0;
  return panel;
}

class ChecaBalancaTest : public testing::Test {
 protected:
  // One database for a whole suite: making one takes longer than most
  // tests, and each test sets the parameters it needs anew.
  static void SetUpTestSuite() { FDb = std::make_unique<TTestDatabase>(); }
  static void TearDownTestSuite() { FDb.reset(); }

  /// The parameters of Sql (rows of PARAMETROS_DIV2) and no others, and a new
  /// data module of the window's on the database.
  void UseDatabase(const std::string& sql) {
    FDados.reset();
    FDb->Run("DELETE FROM PARAMETROS_DIV2;" + sql);
    FDados = std::make_unique<TDados>(FMessages);
    FDados->Database1.SetAliasName(FDb->Alias());
  }
  /// Creates the window for Panel and shows it (which prepares it).
  void Open(const TScalePanelSettings& panel, char decimal = ',') {
    FWindow = std::make_unique<Tcheca_balanca>(panel, *FDados, FMessages);
    FWindow->SetRegionalSettings(Separators(decimal));
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  void TearDown() override {
    FWindow.reset();
    FDados.reset();
  }

  Ui::checa_balanca& Form() { return FWindow->Form(); }
  static std::string Text(const QPlainTextEdit* memo) { return QStringToCp1252(memo->toPlainText()); }
  /// The last line of a memo.
  static std::string LastLine(const QPlainTextEdit* memo) {
    return QStringToCp1252(memo->toPlainText().section('\n', -1));
  }
  std::string Status() { return QStringToCp1252(Form().status->text()); }
  void PressRead() { QTest::mouseClick(Form().SpeedButton1, Qt::LeftButton); }

  TMessageRecorder FMessages;
  static inline std::unique_ptr<TTestDatabase> FDb;
  std::unique_ptr<TDados> FDados;
  std::unique_ptr<Tcheca_balanca> FWindow;
};

}  // namespace pdvconf::test
