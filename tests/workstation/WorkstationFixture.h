#pragma once
// This workstation's configuration on a temporary installation, without any
// window: the data module, a printer table as the tool sets it up, and
// TWorkstation over them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataModule.h"
#include "data/Table.h"
#include "support/DatabaseProbe.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "workstation/PrinterTable.h"
#include "workstation/Workstation.h"

namespace pdvconf::test {

/// One printer row of CUPOM_IMPRESSORAS, as SQL.
inline std::string PrinterRowSql(const std::string& serieInt, const std::string& serie,
                                 const std::string& loja, const std::string& ecf) {
  return "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, tipo, "
         "COD_NACIONAL) "
         "VALUES ('ecfDaruma', 'COM2', '" +
         serie + "', '" + serieInt + "', 1, '" + loja + "', '" + ecf + "', 'ECF-IF', '031801');";
}

class WorkstationTest : public testing::Test {
 protected:
  explicit WorkstationTest(const std::string& sql = std::string(KInstallationAgente) +
                                                    PrinterRowSql("0002", "DR02", "0001", "002"))
      : FInstallation(sql) {
    FDados.Database1.SetAliasName(FInstallation.Alias());
    SetUpPrinterTable(FPrinters);
    FPrinters.BeforePost = [](TDataSet& row) { SetPrinterKey(row); };
  }

  TWorkstation Workstation() {
    return TWorkstation(FDados, FPrinters, FInstallation.Folder(), TRegionalSettings::Brazilian());
  }
  /// A complete configuration of a new printer.
  static TWorkstationConfig Config(const std::string& serie = "0001", const std::string& nroSerie = "BE01") {
    TWorkstationConfig config = TWorkstation::Initial();
    config.Station = {serie, "COM1", "ecfBematech", "1", bmRetail, nroSerie, "0001", "001", "gpTefDial"};
    return config;
  }
  /// The first column of the first row of sql, through the data module's connection.
  std::string Value(const std::string& sql) { return FirstValue(sql); }

  TInstallation FInstallation;
  TMessageRecorder FMessages;
  TDados FDados{FMessages};
  TTable FPrinters{"Table1"};
};

}  // namespace pdvconf::test
