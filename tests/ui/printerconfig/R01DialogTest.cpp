/*
 * Tests drive the R01 parameter dialog that edits the main window's current printer row: its
 * layout and colours, read-only edits unlocked by a double-click, Enter moving along the tab
 * order, and a grand total kept per serial in a scrambled GT_<serial>.cfg file in the installation
 * folder. The R01Dialog fixture seeds two printer rows, BE01 and DR02. Open builds the dialog as
 * the window does, on the window's Table1, its message recorder and its folder. Each test calls
 * Show before Open so that the table is open on a row. The derived fixtures swap in an empty table
 * or odd serials.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>

#include "auxfiles/GrandTotalFile.h"
#include "ui/printerconfig/DadosImprR01.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "ui_DadosImprR01.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace fs = std::filesystem;

namespace {

// DR02 passes '' for its two trailing columns. This leaves it without the values the window needs
// before it will close, which the grid-Enter test depends on.
const std::string KTwoPrinters = std::string(KInstallationAgente) +
                                 PrinterRow("0001", "BE01", "0001", "001") +
                                 PrinterRow("0002", "DR02", "0001", "002", "''", "''");

class R01Dialog : public MainWindowTest {
 protected:
  // Derived fixtures pass their own SQL. For example, the empty-table fixture passes the
  // installation alone.
  explicit R01Dialog(const std::string& sql = KTwoPrinters) : MainWindowTest(sql) {}

  /// A dialog on the window's current printer row, shown as Enter shows it.
  std::unique_ptr<TDados_Impr_r01> Open() {
    // The dialog is bound to Table1 itself, so it reads and edits whichever row the grid is on;
    // moving Table1 before Open picks the printer.
    auto dialog =
        std::make_unique<TDados_Impr_r01>(FWindow->Table1, FMessages, FInstallation.Folder(), FWindow.get());
    // show, not exec, keeps control with the test; tests close it through close, accept, reject or
    // keys.
    dialog->show();
    return dialog;
  }
  fs::path GrandTotalPath(const std::string& serie) {
    // Serial "BE01" gives <folder>/GT_BE01.cfg; an empty serial gives GT_.cfg, which the
    // empty-table test reads.
    return FInstallation.Folder() / ("GT_" + serie + ".cfg");
  }
};

class R01DialogOnEmptyTable : public R01Dialog {
 protected:
  // With no printer rows, Table1 holds zero records and the dialog has no row to edit.
  R01DialogOnEmptyTable() : R01Dialog(KInstallationAgente) {}
};

}  // namespace

TEST_F(R01Dialog, LayoutBindingAndReadOnlyEdits) {
  Show();
  auto dialog = Open();
  auto& form = dialog->Form();
  EXPECT_EQ(dialog->windowTitle(), "Parametros Impressora para registro R01");
  EXPECT_EQ(dialog->size(), QSize(358, 348));
  EXPECT_EQ(form.DBEdit7->text(), "031801");
  EXPECT_EQ(form.DBEdit1->text(), "ECF-IF");
  EXPECT_EQ(form.DBEdit7->maxLength(), 6);
  EXPECT_EQ(form.BitBtn1->text(), "&OK");
  // The first five edits carry this base colour; the dates and the grand total must not.
  const QColor paleYellow(255, 255, 193);
  for (QLineEdit* edit : {form.DBEdit7, form.DBEdit1, form.DBEdit6, form.DBEdit2, form.DBEdit3})
    EXPECT_EQ(edit->palette().color(QPalette::Base), paleYellow) << edit->objectName().toStdString();
  for (QLineEdit* edit : {form.DBEdit4, form.DBEdit5, form.gt})
    EXPECT_NE(edit->palette().color(QPalette::Base), paleYellow) << edit->objectName().toStdString();
  // Each of these starts read-only and a double-click unlocks it, while DBEdit7 and gt are
  // editable from the start.
  for (QLineEdit* edit : {form.DBEdit6, form.DBEdit2, form.DBEdit3, form.DBEdit4, form.DBEdit5}) {
    EXPECT_TRUE(edit->isReadOnly());
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_FALSE(edit->isReadOnly()) << edit->objectName().toStdString();
  }
  EXPECT_FALSE(form.DBEdit7->isReadOnly());
  EXPECT_FALSE(form.gt->isReadOnly());
  // Every label shows its text whole, "(*auto)" beside its label and clear of the edit.
  for (const QLabel* label : dialog->findChildren<QLabel*>())
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString();
  // The pixel x where a label's text ends. Checks that Label6 ends before Label7 starts and Label7
  // before DBEdit3.
  const auto textEnd = [](const QLabel* label) {
    return label->x() + label->fontMetrics().horizontalAdvance(label->text());
  };
  EXPECT_LT(textEnd(form.Label6), form.Label7->x());
  EXPECT_LT(textEnd(form.Label7), form.DBEdit3->x());
  // The unlock is held per dialog, so closing this one discards it.
  dialog->close();
  // The next dialog starts read-only again.
  EXPECT_TRUE(Open()->Form().DBEdit6->isReadOnly());
}

TEST_F(R01Dialog, EnterWalksTheTabOrderAndClosesFromOk) {
  Show();
  auto dialog = Open();
  auto& form = dialog->Form();
  // DBEdit7 is the first stop, so each Enter below must land on the next entry of order.
  form.DBEdit7->setFocus();
  const QWidget* order[] = {form.DBEdit1, form.DBEdit6, form.DBEdit2, form.DBEdit3,
                            form.DBEdit4, form.DBEdit5, form.gt,      form.BitBtn1};
  for (const QWidget* next : order) {
    // ASSERT stops at the first wrong step rather than reporting every later one as well.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dialog->focusWidget(), next) << next->objectName().toStdString();
  }
  EXPECT_TRUE(dialog->isVisible());
  // Enter on the OK button accepts and hides the dialog.
  QTest::keyClick(form.BitBtn1, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(R01Dialog, GrandTotalRoundTripsThroughItsFileWhicheverWayTheDialogCloses) {
  Show();
  {
    auto dialog = Open();
    EXPECT_EQ(dialog->Form().gt->text(), "");
    // The text is stored exactly as typed, decimal comma included.
    QTest::keyClicks(dialog->Form().gt, "123456,78");
    // Closing without OK still writes the total.
    dialog->close();  // the system menu
  }
  // The file holds one scrambled line; unscrambling it must give back the typed text.
  const auto lines = ReadTextLines(GrandTotalPath("BE01"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Unscramble(lines[0]), "123456,78");
  // A fresh dialog reads the file back into gt.
  EXPECT_EQ(Open()->Form().gt->text(), "123456,78");

  // Another printer keeps its own; an empty total is a key digit alone.
  FWindow->Table1.Last();
  {
    auto dialog = Open();
    EXPECT_EQ(dialog->Form().gt->text(), "");
    // Rejecting also writes, here an empty total.
    dialog->reject();
  }
  const auto empty = ReadTextLines(GrandTotalPath("DR02"));
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].size(), 1u);
  EXPECT_EQ(Open()->Form().gt->text(), "");
  // None of these opens and closes may report anything.
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
}

TEST_F(R01Dialog, EnterInThePrinterGridOpensTheDialogAndItsEditsLetTheWindowClose) {
  Show();
  FWindow->Table1.Last();  // DR02 has neither type nor national code
  // The refusal posts a message, which is cleared so that only messages from the dialog run count.
  ASSERT_FALSE(FWindow->close());
  FMessages.Messages.clear();
  bool shown = false;
  // Enter in the grid returns only after the dialog has closed, so the typing is queued with
  // singleShot(0) to run inside the dialog's own event loop.
  FWindow->OnR01DialogShown = [&](TDados_Impr_r01& dialog) {
    QTimer::singleShot(0, &dialog, [&] {
      shown = true;
      auto& form = dialog.Form();
      EXPECT_EQ(form.DBEdit1->text(), "");
      QTest::keyClicks(form.DBEdit1, "ECF-IF");
      QTest::keyClicks(form.DBEdit7, "123456");
      QTest::keyClicks(form.gt, "99");
      form.BitBtn1->click();
    });
  };
  // This blocks until the queued lambda has clicked OK.
  QTest::keyClick(Form().DBGrid1, Qt::Key_Return);
  ASSERT_TRUE(shown);
  // Closing the dialog posted nothing: the window posts as it closes.
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsEdit);
  // The database still holds the old empty type because the row is only being edited, not posted.
  EXPECT_EQ(Value("SELECT tipo FROM CUPOM_IMPRESSORAS WHERE SERIE='DR02'"), "");
  // The grand total, however, is already on disk when the dialog closes.
  EXPECT_EQ(ReadGrandTotal("DR02", FInstallation.Folder()), "99");
  // Closing posts the edit, and with type and national code filled the close now succeeds.
  EXPECT_TRUE(FWindow->close());
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
  EXPECT_EQ(Value("SELECT tipo || '/' || COD_NACIONAL FROM CUPOM_IMPRESSORAS WHERE SERIE='DR02'"),
            "ECF-IF/123456");
}

TEST_F(R01DialogOnEmptyTable, ShowsEmptyFieldsBeginsNoRowAndWritesTheBareFileName) {
  Show();
  auto dialog = Open();
  EXPECT_EQ(dialog->Form().DBEdit7->text(), "");
  QTest::keyClicks(dialog->Form().DBEdit7, "1");
  EXPECT_EQ(dialog->Form().DBEdit7->text(), "");  // no row to hold it
  EXPECT_EQ(FWindow->Table1.RecordCount(), 0);
  // Typing did not start an insert; the table stays browsing with no rows.
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsBrowse);
  QTest::keyClicks(dialog->Form().gt, "5");
  dialog->accept();
  // The empty serial writes GT_.cfg, and its scrambled line decodes to the "5" typed.
  EXPECT_EQ(Unscramble(ReadTextLines(GrandTotalPath("")).at(0)), "5");
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
  EXPECT_TRUE(FWindow->close());
}

// "../BE01" contains a slash, and BAD later gets a folder where its grand-total file would be.
class R01DialogOddSerial : public R01Dialog {
 protected:
  R01DialogOddSerial()
      : R01Dialog(std::string(KInstallationAgente) + PrinterRow("0001", "../BE01", "0001", "001") +
                  PrinterRow("0002", "BAD", "0001", "002")) {}
};

TEST_F(R01DialogOddSerial, AGrandTotalThatCannotBeWrittenKeepsTheDialogOpenWithWhatWasTyped) {
  Show();
  FWindow->Table1.First();
  {
    // "../BE01" cannot name a file: it has no grand total yet, which is no error.
    auto dialog = Open();
    EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
    EXPECT_EQ(dialog->Form().gt->text(), "");
    QTest::keyClicks(dialog->Form().gt, "123,45");
    // Writing fails, so one message is shown and the dialog stays open with the text kept.
    dialog->close();  // the system menu
    ASSERT_EQ(FMessages.Messages.size(), 1u);
    const std::string& text = FMessages.Messages[0].Text;
    EXPECT_NE(text.find("O totalizador geral não foi gravado."_cp), std::string::npos) << text;
    EXPECT_NE(text.find("não pode conter \"/\""_cp), std::string::npos) << text;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Form().gt->text(), "123,45");
    // With the total cleared there is nothing to lose: it closes without a word.
    dialog->Form().gt->clear();
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(FMessages.Messages.size(), 1u);
  }
  // Nothing was created outside the folder from the "../BE01" serial.
  EXPECT_FALSE(fs::exists(FInstallation.Folder().parent_path() / "BE01.cfg"));
  EXPECT_FALSE(fs::exists(FInstallation.Folder().parent_path() / "GT_.."));

  // A grand-total "file" that is a folder can be neither read nor replaced:
  // both are reported, and the folder stays.
  FMessages.Messages.clear();
  FWindow->Table1.Last();
  // The GT_BAD.cfg path is now a directory, so opening the dialog already reports a read failure
  // (message 1).
  fs::create_directory(GrandTotalPath("BAD"));
  auto dialog = Open();
  EXPECT_EQ(FMessages.Messages.size(), 1u);
  QTest::keyClicks(dialog->Form().gt, "7");
  // Escape tries to write 7, fails with message 2, and keeps the dialog open.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(FMessages.Messages.size(), 2u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Form().gt->text(), "7");
  dialog->Form().gt->clear();
  // With gt empty the close goes through, though the write is still reported, giving message 3.
  dialog->close();
  EXPECT_EQ(FMessages.Messages.size(), 3u);  // still not written, but nothing typed is lost
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(fs::is_directory(GrandTotalPath("BAD")));
}

TEST_F(R01Dialog, ADateIsTypedAsAWholeAndCheckedWhenTheUserLeavesTheEdit) {
  Show();
  auto dialog = Open();
  QLineEdit* date = dialog->Form().DBEdit4;
  // Dates are read-only until double-clicked.
  QTest::mouseDClick(date, Qt::LeftButton);
  date->setFocus();
  date->selectAll();
  QTest::keyClicks(date, "13/03/2021");  // "1", "13", "13/" ... are no date yet
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
  // A complete date reaches the row's field while it is typed, before the edit is left.
  EXPECT_EQ(FWindow->Table1.FieldByName("DATA_SB").AsString(), "13/03/2021");
  QTest::keyClicks(dialog->Form().DBEdit5, "1");  // another field changes: the date stays
  date->selectAll();
  QTest::keyClicks(date, "31/1");
  // Typing in another edit does not check the half-typed date; only editingFinished does.
  QTest::keyClicks(dialog->Form().DBEdit7, "9");
  EXPECT_EQ(date->text(), "31/1");
  // Emitted directly to stand for leaving the edit; the bad text is reported and the stored date
  // is restored.
  emit date->editingFinished();  // leaving the edit: no date, reported, the row's value again
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_NE(FMessages.Messages[0].Text.find("31/1"), std::string::npos);
  EXPECT_EQ(date->text(), "13/03/2021");
}
