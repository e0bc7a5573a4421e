// The grids' item model checked by Qt's own model tester while the dataset
// under it opens, edits, posts, inserts, cancels, deletes, re-reads and
// closes: every signal must match what the model reports before and after it.

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "dbcontrols/DataSetModel.h"
#include "support/MessageRecorder.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// The tester reports in the category "qt.modeltest"; each report is a fault.
std::vector<std::string> GTesterReports;

void RecordTesterReport(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (context.category && std::string(context.category) == "qt.modeltest")
    GTesterReports.push_back(text.toStdString());
}

class DataSetModelTest : public DataFixture {
 protected:
  DataSetModelTest()
      : DataFixture(
            "INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, MODELO, PORTA, VIAS) VALUES ('1', 'BEMATECH', 'COM1', "
            "1);"
            "INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, MODELO, PORTA, VIAS) VALUES ('2', 'EPSON', 'COM2', 2);"
            "INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, MODELO, PORTA, VIAS) VALUES ('3', 'DARUMA', 'COM3', "
            "1);") {
    GTesterReports.clear();
    FPrevious = qInstallMessageHandler(RecordTesterReport);
  }
  ~DataSetModelTest() override { qInstallMessageHandler(FPrevious); }

  QtMessageHandler FPrevious = nullptr;
};

TEST_F(DataSetModelTest, EverySignalAgreesWithTheModelThroughADatasetsLife) {
  auto table = PrinterTable();
  TMessageRecorder messages;
  TDataSetModel model(
      *table, {{"SERIE_INT", "Nr", false}, {"MODELO", "Modelo", false}, {"VIAS", "Vias", false}}, messages);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

  table->Open();
  ASSERT_EQ(model.rowCount(), 3);

  // A cell typed into, then the row posted: the model shows the posted row.
  ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("ELGIN"), Qt::EditRole));
  table->Post();
  EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("ELGIN"));

  // A row appended and posted, another appended and cancelled.
  table->Append();
  EXPECT_EQ(model.rowCount(), 4);
  table->FieldByName("SERIE_INT").SetAsString("4");
  table->FieldByName("MODELO").SetAsString("SWEDA");
  table->Post();
  table->Append();
  table->Cancel();
  EXPECT_EQ(model.rowCount(), 4);

  // A value the column refuses leaves the row as it was.
  EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("muitas"), Qt::EditRole));
  table->Cancel();

  table->First();
  table->Delete();
  EXPECT_EQ(model.rowCount(), 3);

  Db.Run("INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, MODELO) VALUES ('5', 'TANCA')");
  table->Refresh();
  EXPECT_EQ(model.rowCount(), 4);

  table->Close();
  EXPECT_EQ(model.rowCount(), 0);
  table->Open();
  EXPECT_EQ(model.rowCount(), 4);

  EXPECT_TRUE(GTesterReports.empty()) << GTesterReports.front();
}

}  // namespace
