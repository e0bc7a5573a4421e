/*
 * Exercises the parameter grids and the scale-settings panel of the main window against a database
 * seeded with parameter rows. ParameterRows builds the SQL for PARAMETROS_DIV and PARAMETROS_DIV2,
 * and can leave out the 1.09 row. The fixture hands that SQL to MainWindowTest, and each test
 * calls Show() before touching the form. Grid posts are checked by reading VALOR back with a query
 * rather than through the open dataset. A parameterised suite repeats the posting cases under a
 * comma and under a point as decimal separator. The panel tests drive the combo boxes and check
 * both what is stored and what stays selected.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Abort.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Builds one INSERT for a parameter table, deriving the PARAMETRO text from the order: ordem
// "2.44" gives 'PARAMETRO 2.44'.
std::string ParameterRow(const char* table, const char* ordem, const char* tipo, const char* valor) {
  return std::string("INSERT INTO ") + table + " (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('" + ordem + "', '" +
         tipo + "', 'PARAMETRO " + ordem + "', '" + valor + "');";
}

/// The general parameters (one row outside the filter) and the scale rows,
/// stored in the forms the panel must recognise: another case, a port that is
/// no item, the dash of an empty setting. The handshake row is an integer.
std::string ParameterRows(bool withParityRow = true) {
  // Starts from the installation SQL, so the window has its base rows before the parameter rows
  // are appended.
  std::string sql = KInstallationAgente;
  const char* div[][3] = {{"3.25", "N", "0,00"}, {"2.40", "T", "S"},  {"2.41", "T", "S"},
                          {"2.42", "T", "MESA"}, {"2.44", "I", "60"}, {"2.46", "N", "10,00"},
                          {"2.48", "I", "30"},   {"2.55", "T", "N"}};
  for (const auto& row : div) sql += ParameterRow("PARAMETROS_DIV", row[0], row[1], row[2]);
  // Ten scale rows: "urano" differs in case from its list item, COM12 is no port item, and "-"
  // stands for an empty stop-bits setting.
  const char* div2[][3] = {{"1.03", "T", "PPPPP"}, {"1.04", "I", "3"},    {"1.05", "T", "urano"},
                           {"1.06", "T", "COM12"}, {"1.07", "T", "9600"}, {"1.08", "T", "7"},
                           {"1.09", "T", "EVEN"},  {"1.10", "T", "-"},    {"1.11", "I", "RTS/CTS"},
                           {"1.12", "N", "2000"}};
  // Only row 1.09 is ever skipped, which leaves nine scale rows when withParityRow is false.
  for (const auto& row : div2)
    if (withParityRow || std::string(row[0]) != "1.09")
      sql += ParameterRow("PARAMETROS_DIV2", row[0], row[1], row[2]);
  return sql;
}

// The thousand separator is always the other of comma and point: passing '.' gives ',' for
// thousands.
TRegionalSettings WithSeparator(char decimal) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = decimal == ',' ? '.' : ',';
  return settings;
}

// The constructor argument lets ParametrosPagesWithoutParityRow seed the rows without 1.09.
class ParametrosPages : public MainWindowTest {
 protected:
  explicit ParametrosPages(bool withParityRow = true) : MainWindowTest(ParameterRows(withParityRow)) {}

  /// The grid row of a parameter, made current.
  int RowOf(TTable& table, const std::string& ordem) {
    // Locate moves the dataset cursor, so the row also becomes the current record. RecNo is
    // 1-based while grid rows are 0-based, hence the minus one.
    EXPECT_TRUE(table.Locate("ORDEM", {ordem}));
    return table.RecNo() - 1;
  }
  std::string Stored(const char* table, const std::string& ordem) {
    // Reads the stored value straight from the database, so it shows what a post actually wrote.
    return Value(std::string("SELECT VALOR FROM ") + table + " WHERE ORDEM='" + ordem + "'");
  }
  /// The user chooses item `index` of a list.
  void Choose(QComboBox* list, int index) {
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for a
    // user's choice.
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
};

/// The same pages under a comma and under a point as the decimal separator.
class ParametrosPagesUnder : public ParametrosPages, public testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    // The base SetUp must run first, because FWindow only exists after it. The separator is set
    // before any test calls Show.
    ParametrosPages::SetUp();
    FWindow->SetRegionalSettings(WithSeparator(GetParam()));
  }
};

// One posting case: the parameter, the text put into the value column, and the stored text
// expected under a comma and under a point.
struct TPostCase {
  const char* Ordem;
  const char* Typed;
  const char* UnderComma;
  const char* UnderPoint;
};

}  // namespace

TEST_F(ParametrosPages, PagesShowTheFilteredRowsInOrderWithTheirColumns) {
  Show();
  auto* model = Form().DBGrid2->model();
  // Only seven rows are expected, because 2.41 is outside the filter.
  ASSERT_EQ(model->rowCount(), 7);  // 2.41 is not among the selected parameters
  std::vector<std::string> codes;
  // Walks Table2 to show the rows come sorted by ORDEM, with 3.25 last.
  for (FWindow->Table2.First(); !FWindow->Table2.Eof(); FWindow->Table2.Next())
    codes.push_back(FWindow->Table2.FieldByName("ORDEM").AsString());
  EXPECT_EQ(codes, (std::vector<std::string>{"2.40", "2.42", "2.44", "2.46", "2.48", "2.55", "3.25"}));
  // Both grids offer two columns: the description is read-only and only the value column can be
  // edited.
  for (auto* grid : {Form().DBGrid2, Form().DBGrid3}) {
    EXPECT_EQ(grid->model()->columnCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "DESCRIÇÃO DO PARÂMETRO");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "INFORMAÇÃO ATRIBUÍDA");
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
  }
  EXPECT_EQ(Form().DBGrid3->model()->rowCount(), 10);
  EXPECT_EQ(Form().DBGrid3->toolTip(), "Unidades de Produtos respeitadas (KG, GRMS, GRM, GR)");
}

TEST_P(ParametrosPagesUnder, PostsNormaliseTheValueByTypeAndTheAccountRule) {
  const TPostCase cases[] = {{"2.46", "1.5", "1,50", "1.50"},
                             {"2.46", "1,5", "1,50", "1.00"},
                             {"3.25", "abc", "0,00", "0.00"},
                             {"2.46", "1234,56789", "1234,5679", "1234.00"},
                             {"2.44", "12.7", "12", "12"},
                             {"2.48", "abc", "0", "0"},
                             {"2.42", "Mesa", "Mesa", "Mesa"},
                             {"2.42", "conta de cliente", "conta de cliente", "conta de cliente"},
                             {"2.42", "Balcão", "Conta de Cliente", "Conta de Cliente"},
                             {"2.40", " x,5 ", " x,5 ", " x,5 "}};
  Show();
  auto* grid = Form().DBGrid2;
  for (const TPostCase& c : cases) {
    SCOPED_TRACE(std::string(c.Ordem) + " " + c.Typed);
    const int row = RowOf(FWindow->Table2, c.Ordem);
    // setData only fills the edit buffer. Selecting column 1 and pressing Return is what posts it.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 1), QString::fromUtf8(c.Typed)));
    grid->SetSelectedIndex(1);
    QTest::keyClick(grid, Qt::Key_Return);  // in the value column, while editing: posts
    EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Stored("PARAMETROS_DIV", c.Ordem), GetParam() == ',' ? c.UnderComma : c.UnderPoint);
    // After a post the selection returns to the description column.
    EXPECT_EQ(grid->SelectedIndex(), 0);
  }
  // A type that is neither "N" nor "I" on the scale page keeps the text.
  FWindow->Table3.Locate("ORDEM", {std::string("1.12")});
  // Posts straight through the dataset without the grid. Row 1.12 is seeded with TIPO N, so 2500.5
  // comes back with two decimals and the active separator.
  FWindow->Table3.Edit();
  FWindow->Table3.FieldByName("VALOR").SetAsString("2500.5");
  FWindow->Table3.Post();
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.12"), GetParam() == ',' ? "2500,50" : "2500.50");
  // No post in the loop may raise a message. Texts()[0] is only printed when one did.
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
}

// Runs the suite twice, named Comma and Point after the separator.
INSTANTIATE_TEST_SUITE_P(Separators, ParametrosPagesUnder, testing::Values(',', '.'),
                         [](const testing::TestParamInfo<char>& c) {
                           return std::string(c.param == ',' ? "Comma" : "Point");
                         });

TEST_F(ParametrosPages, EnterWalksFromDescriptionToValueThenEditsThenPosts) {
  Show();
  Form().PageControl1->setCurrentIndex(1);
  auto* grid = Form().DBGrid2;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(RowOf(FWindow->Table2, "2.46"), 0));
  // The first Return on the description column only moves to the value column and does not start
  // editing.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsBrowse);
  // The second Return, now on the value column, puts the dataset in edit state.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsEdit);
  grid->edit(grid->currentIndex());
  // After edit() the focus is on the delegate's editor, which is assumed to be a QLineEdit.
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid);
  static_cast<QLineEdit*>(editor)->selectAll();
  QTest::keyClicks(editor, "7,125");
  QTest::keyClick(grid, Qt::Key_Return);  // the open editor is committed, the row posted
  EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsBrowse);
  // The typed three decimals are stored as they are.
  EXPECT_EQ(Stored("PARAMETROS_DIV", "2.46"), "7,125");
  EXPECT_EQ(grid->SelectedIndex(), 0);
}

// Runs the same checks for both grids. Down on the last row would append, and Append is expected
// to throw EAbort rather than add a row.
TEST_F(ParametrosPages, NewRowsAndDeletionsAreRefusedWithoutAWord) {
  Show();
  for (auto [grid, table] :
       {std::pair{Form().DBGrid2, &FWindow->Table2}, std::pair{Form().DBGrid3, &FWindow->Table3}}) {
    const int rows = table->RecordCount();
    grid->setFocus();
    table->Last();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_THROW(table->Append(), EAbort);
    // The message fixture answers yes to the confirmation, yet the row count stays the same.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);  // asked, answered yes, refused
    EXPECT_EQ(table->RecordCount(), rows);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
  }
  // The database counts confirm nothing was added or deleted: 8 and 10 rows, as seeded.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PARAMETROS_DIV"), "8");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PARAMETROS_DIV2"), "10");
  // Exactly one question per grid is expected, with no error text following the refusal.
  ASSERT_EQ(FMessages.Messages.size(), 2u);  // the two confirmations, nothing else
  EXPECT_EQ(FMessages.Messages[0].Kind, mkQuestion);
  EXPECT_EQ(FMessages.Messages[1].Kind, mkQuestion);
}

TEST_F(ParametrosPages, AValueTooLongIsRefusedInPortugueseAndWritesNothing) {
  Show();
  auto* grid = Form().DBGrid2;
  const int row = RowOf(FWindow->Table2, "2.40");
  // A 101-character value is one over the 100 limit, so setData returns false.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(row, 1), QString(101, 'x')));
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  // Message texts are kept in CP1252, so the expected fragment is converted before searching.
  EXPECT_NE(FMessages.Messages[0].Text.find(Utf8ToCp1252("no máximo 100")), std::string::npos)
      << FMessages.Messages[0].Text;
  EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Stored("PARAMETROS_DIV", "2.40"), "S");
}

TEST_F(ParametrosPages, NumbersKeepEveryDigitTypedAndOnesThatCannotBeStoredAreRefusedInPortuguese) {
  Show();
  auto* grid = Form().DBGrid2;
  // Cancels an edit left open by a refused post, so every call starts from browse on the chosen
  // row.
  const auto post = [&](const char* ordem, const std::string& typed) {
    if (FWindow->Table2.State() == TDataSetState::dsEdit) FWindow->Table2.Cancel();
    const int row = RowOf(FWindow->Table2, ordem);
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(row, 1), QString::fromStdString(typed)));
    grid->SetSelectedIndex(1);
    QTest::keyClick(grid, Qt::Key_Return);
  };
  post("2.46", "12345678901234567890");
  // A 20-digit number keeps every digit and gains the ",00" decimals.
  EXPECT_EQ(Stored("PARAMETROS_DIV", "2.46"), "12345678901234567890,00");
  ASSERT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];

  const struct {
    const char* Ordem;
    std::string Typed;
    const char* Says;
    const char* Kept;
  } refused[] = {
      {"2.46", std::string(98, '9'), "comporta no máximo 100 caracteres", "12345678901234567890,00"},
      {"2.44", "99999999999999999999", "fora do intervalo", "60"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Ordem);
    FMessages.Messages.clear();
    post(c.Ordem, c.Typed);
    ASSERT_EQ(FMessages.Messages.size(), 1u);
    EXPECT_NE(FMessages.Messages[0].Text.find(Utf8ToCp1252(c.Says)), std::string::npos)
        << FMessages.Messages[0].Text;
    // Only the Portuguese text may reach the user, not a message mentioning truncation.
    EXPECT_EQ(FMessages.Messages[0].Text.find("truncation"), std::string::npos);
    // Nothing stored; the typing stays in the row being edited.
    EXPECT_EQ(FWindow->Table2.State(), TDataSetState::dsEdit);
    EXPECT_EQ(FWindow->Table2.FieldByName("VALOR").AsString(), c.Typed);
    EXPECT_EQ(Stored("PARAMETROS_DIV", c.Ordem), c.Kept);
  }
}

// Uses the base fixture, which has no parameter rows, to see the panel as it is created.
TEST_F(MainWindowTest, ScalePanelAtCreationHasItsItemsHintsAndInitialStates) {
  struct TList {
    QComboBox* List;
    const char* Hint;
    QStringList Items;
    QString Text;
    int Index;
  };
  const TList lists[] = {
      {Form().cmbBalanca,
       "1.05",
       {"Nenhuma", "Filizola", "Toledo", "Toledo2180", "Urano", "LucasTec", "Magna", "TComPort"},
       "",
       -1},
      {Form().cmbPortaSerial,
       "1.06",
       {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"},
       "COM1",
       0},
      {Form().cmbBaudRate,
       "1.07",
       {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600"},
       "",
       -1},
      {Form().cmbDataBits, "1.08", {"5", "6", "7", "8"}, "8", 3},
      {Form().cmbParity, "1.09", {"none", "odd", "even", "mark", "space"}, "", -1},
      {Form().cmbStopBits, "1.10", {"s1", "s1,5", "s2", ""}, "", -1},
      {Form().cmbHandShaking, "1.11", {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"}, "Nenhum", 0}};
  for (const TList& l : lists) {
    SCOPED_TRACE(l.Hint);
    EXPECT_EQ(l.List->toolTip(), l.Hint);
    QStringList items;
    // Compares only the first min(count, expected) items, because the port list's count is not
    // checked.
    for (int i = 0; i < std::min(l.List->count(), static_cast<int>(l.Items.size())); ++i)
      items << l.List->itemText(i);
    EXPECT_EQ(items, l.Items);
    EXPECT_EQ(l.List->currentText(), l.Text);
    // The port list is the only editable one, so its index and count are skipped below.
    EXPECT_EQ(l.List->isEditable(), l.List == Form().cmbPortaSerial);
    if (l.List != Form().cmbPortaSerial) {
      EXPECT_EQ(l.List->count(), l.Items.size());
      EXPECT_EQ(l.List->currentIndex(), l.Index);
    }
  }
  EXPECT_EQ(Form().Button1->text(), "Checar Balança");
}

TEST_F(ParametrosPages, OpeningSelectsTheStoredSettingsAndThePanelReportsThem) {
  Show();
  EXPECT_EQ(Form().cmbBalanca->currentText(), "Urano");
  // The list matches "urano" to the item Urano despite the case difference. "EVEN" maps to parity
  // index 2 and "RTS/CTS" to handshake index 2.
  EXPECT_EQ(Form().cmbPortaSerial->currentIndex(), -1);  // COM12 is no item: not selected
  EXPECT_EQ(Form().cmbStopBits->currentIndex(), -1);     // "-": nothing
  const TScalePanelSettings settings = FWindow->ScalePanelSettings();
  EXPECT_EQ(settings.ModelIndex, 4);
  // The stored port is reported even though no item is selected, so a port outside the list still
  // reaches the settings.
  EXPECT_EQ(settings.Port, "COM12");  // shown as stored, so the test window uses it
  EXPECT_EQ(settings.BaudIndex, 6);
  EXPECT_EQ(settings.BaudText, "9600");
  EXPECT_EQ(settings.DataBitsText, "7");
  EXPECT_EQ(settings.ParityIndex, 2);
  EXPECT_EQ(settings.StopBitsIndex, -1);
  EXPECT_EQ(settings.HandshakeIndex, 2);
  // Opening leaves Table3 on its first record, and selecting the items writes nothing back.
  EXPECT_EQ(FWindow->Table3.RecNo(), 1);
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.05"), "urano");  // selecting stored nothing back
}

TEST_F(ParametrosPages, ChoicesAreStoredAndSelectedAgain) {
  Show();
  Form().PageControl1->setCurrentIndex(2);
  Form().cmbBalanca->setFocus();
  // Down moves from Urano (4) to LucasTec (5). The choice is stored at once and Table3 moves to
  // row 1.05.
  QTest::keyClick(Form().cmbBalanca, Qt::Key_Down);          // the user's choice through the keyboard
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.05"), "LucasTec");  // the item after "Urano"
  EXPECT_EQ(Form().cmbBalanca->currentText(), "LucasTec");
  EXPECT_EQ(FWindow->Table3.FieldByName("ORDEM").AsString(), "1.05");  // the grid follows the stored row

  // The empty fourth item is stored as "-", which then matches no item, so the index becomes -1.
  Choose(Form().cmbStopBits, 3);  // the empty fourth item
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.10"), "-");
  EXPECT_EQ(Form().cmbStopBits->currentIndex(), -1);
  Choose(Form().cmbStopBits, 1);
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.10"), "s1,5");

  // An integer row turns a named setting into 0, which no item matches.
  Choose(Form().cmbHandShaking, 1);
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.11"), "0");
  EXPECT_EQ(Form().cmbHandShaking->currentIndex(), -1);

  // Reopening the table selects the stored stop bits again.
  FWindow->Table3.Close();
  FWindow->Table3.Open();
  EXPECT_EQ(Form().cmbStopBits->currentText(), "s1,5");
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
}

TEST_F(ParametrosPages, EveryKeystrokeInThePortListIsStoredAndTheTypingIsKept) {
  Show();
  Form().PageControl1->setCurrentIndex(2);
  QLineEdit* edit = Form().cmbPortaSerial->lineEdit();
  edit->setFocus();
  edit->selectAll();
  // Every keystroke is stored on its own, so after "com" the row already holds "com".
  QTest::keyClicks(edit, "com");
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.06"), "com");
  EXPECT_EQ(edit->text(), "com");
  QTest::keyClick(edit, '3');
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.06"), "com3");
  // "com3" matches COM3 without regard to case, so the item is selected and the text becomes its
  // upper-case form. The next keystroke continues from "COM3".
  EXPECT_EQ(Form().cmbPortaSerial->currentIndex(), 2);  // an item matches: selected
  QTest::keyClick(edit, 'x');
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.06"), "COM3x");
  EXPECT_EQ(edit->text(), "COM3x");
  // The cursor stays at the end, position 5, even though the text was replaced by the item's.
  EXPECT_EQ(edit->cursorPosition(), 5);
  QTest::keyClick(edit, Qt::Key_Home);
  // A leading blank is dropped before storing, but the edit keeps it and the cursor sits after it.
  QTest::keyClick(edit, ' ');  // a blank in front is not stored, but stays typed
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.06"), "COM3x");
  EXPECT_EQ(edit->text(), " COM3x");
  EXPECT_EQ(edit->cursorPosition(), 1);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  // Clearing the text stores "-", while the settings report an empty port.
  EXPECT_EQ(Stored("PARAMETROS_DIV2", "1.06"), "-");
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(FWindow->ScalePanelSettings().Port, "");
}

TEST_F(ParametrosPages, EditingAScaleRowInTheGridSelectsItInItsList) {
  Show();
  auto* grid = Form().DBGrid3;
  const int row = RowOf(FWindow->Table3, "1.05");
  // Index 0 is set first, so selecting Urano can only come from the grid post.
  Form().cmbBalanca->setCurrentIndex(0);
  // "URANO" differs in case from the item, and the post still selects it.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 1), "URANO"));
  grid->SetSelectedIndex(1);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(Form().cmbBalanca->currentText(), "Urano");
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(RowOf(FWindow->Table3, "1.06"), 1), "COM77"));
  grid->SetSelectedIndex(1);
  QTest::keyClick(grid, Qt::Key_Return);
  // COM77 is no item, so nothing is selected, yet the text shown is COM77.
  EXPECT_EQ(Form().cmbPortaSerial->currentIndex(), -1);
  EXPECT_EQ(Form().cmbPortaSerial->currentText(), "COM77");
}

class ParametrosPagesWithoutParityRow : public ParametrosPages {
 protected:
  ParametrosPagesWithoutParityRow() : ParametrosPages(false) {}
};

// Without a 1.09 row, choosing a parity writes nothing, creates no row, leaves Table3 where it was
// and reports nothing.
TEST_F(ParametrosPagesWithoutParityRow, ASettingWhoseRowIsMissingIsNotStoredAndNotReported) {
  Show();
  const int current = FWindow->Table3.RecNo();
  Choose(Form().cmbParity, 3);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PARAMETROS_DIV2 WHERE ORDEM='1.09'"), "0");
  EXPECT_EQ(FWindow->Table3.RecNo(), current);
  EXPECT_EQ(FWindow->Table3.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(FMessages.Messages.empty());
}
