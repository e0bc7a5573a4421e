// The main window's fixed layout shows its texts whole: the data-bound strip
// under the printer grid, the serial numbers in the grid, the descriptions of
// the scale page. What cannot fit shows whole in a tooltip.

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "ui/printerconfig/MainWindowFixture.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

const std::string KLongSerial = "BE0509756100000123450000000000000000000X";  // the column's 40 characters

class TextsFit : public MainWindowTest {
 protected:
  TextsFit()
      : MainWindowTest(
            std::string(KInstallationAgente) + PrinterRow("0001", "BE050975610000012345", "0001", "001") +
            PrinterRow("0002", KLongSerial, "0001", "002") +
            "UPDATE CUPOM_IMPRESSORAS SET DATA_SB = '2018-11-30 14:25:00', VERSAO_SB = '01.00.02', "
            "HORA_SB = '10:42:15';" +
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.07', 'T', "
            "'VELOCIDADE DA PORTA DA BALANCA', '9600');" +
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.03', 'T', "
            "'LAYOUT DA MENSAGEM DA BALANCA (P=PESO, V=VALOR)', 'PPPPPVVVVVXXXXXXXXXX');") {}

  static bool Fits(const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
  }
  /// Whether a cell's text fits its column, with the margins a cell is drawn with.
  static bool CellFits(const QTableView* grid, int row, int column) {
    const QString text = grid->model()->index(row, column).data().toString();
    return grid->fontMetrics().horizontalAdvance(text) + 8 <= grid->columnWidth(column);
  }
  /// The tooltip that hovering the cell shows; empty for none.
  static QString HoverToolTip(QTableView* grid, int row, int column) {
    QToolTip::hideText();
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
};

}  // namespace

TEST_F(TextsFit, TheStripShowsADateWithItsTimeAndEveryLabelWhole) {
  Show();
  EXPECT_EQ(Form().DBTextDATA_SB->text(), "30/11/2018 14:25:00");
  for (const QLabel* label :
       {Form().Label13, Form().DBTextVERSAO_SB, Form().Label14, Form().DBTextDATA_SB, Form().Label15,
        Form().DBTextHORA_SB, Form().Label16, Form().DBTextCOD_NACIONAL}) {
    EXPECT_TRUE(Fits(label)) << label->objectName().toStdString() << ": " << label->text().toStdString();
    EXPECT_TRUE(label->toolTip().isEmpty()) << label->objectName().toStdString();
  }
  // A bound label too narrow for its text shows it whole in its tooltip.
  Form().DBTextCOD_NACIONAL->setFixedWidth(10);
  FWindow->Table1.Next();
  EXPECT_EQ(Form().DBTextCOD_NACIONAL->toolTip(), "031801");
}

TEST_F(TextsFit, ThePrinterGridShowsASerialWholeAndALongerOneInATooltip) {
  Show();
  QTableView* grid = Form().DBGrid1;
  for (int column = 0; column < grid->model()->columnCount(); ++column)
    EXPECT_TRUE(CellFits(grid, 0, column)) << column;
  EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "no column out of sight";
  EXPECT_FALSE(CellFits(grid, 1, 3));
  EXPECT_EQ(HoverToolTip(grid, 1, 3), QString::fromStdString(KLongSerial));
  EXPECT_NE(HoverToolTip(grid, 0, 3), "BE050975610000012345") << "a whole text needs no tooltip";
}

TEST_F(TextsFit, TheScalePageGivesTheDescriptionsTheRoomTheValuesDoNotUse) {
  Show();
  QTableView* grid = Form().DBGrid3;
  QHeaderView* header = grid->horizontalHeader();
  EXPECT_LE(grid->columnWidth(1), header->sectionSizeHint(1)) << "the values are short codes";
  EXPECT_NEAR(header->length(), grid->viewport()->width(), 1) << "the descriptions take the rest";
  for (int row = 0; row < grid->model()->rowCount(); ++row) {
    EXPECT_TRUE(CellFits(grid, row, 1)) << row;
    const QString description = grid->model()->index(row, 0).data().toString();
    if (CellFits(grid, row, 0)) {
      EXPECT_NE(HoverToolTip(grid, row, 0), description) << description.toStdString();
    } else {
      EXPECT_EQ(HoverToolTip(grid, row, 0), description);
    }
  }
  EXPECT_TRUE(CellFits(grid, 1, 0)) << "VELOCIDADE DA PORTA DA BALANCA";
}
