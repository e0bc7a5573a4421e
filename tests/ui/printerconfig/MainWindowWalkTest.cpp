// A supervisor's session on the main window as a seeded random walk: arrow
// keys, Home/End, Tab, clicks on cells, typing valid and invalid text, Enter,
// Esc, Ctrl+Delete answered both ways, page switches, "&Gravar" and
// "Abortar", on the printer grid and on both parameter grids. A shadow model
// says what every row should hold; after every step the database, the grids'
// current cells, the editors, the labels and the models must agree with it,
// so a value typed in one place that lands in another, a highlight that
// leaves the row being edited, or a column nobody edited that changes, is
// found at the step that did it.
//
// PDVCONF_WALK_SEED and PDVCONF_WALK_STEPS replay one walk; a failure prints
// both and the steps that led to it.

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>

#include "data/TextCase.h"
#include "ui/printerconfig/DadosImprR01.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "ui_DadosImprR01.h"
#include "util/Cp1252.h"
#include "util/LeadingInteger.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// ------------------------------------------------------------ shadow model

/// One column of a grid as the walk knows it.
struct TWalkColumn {
  std::string Field;
  bool Editable = true;
  int Size = 0;          // characters; 0 for the whole-number column
  bool Integer = false;  // a whole number (INTEGER)
};

struct TShadowRow {
  std::vector<std::string> Values;  // one per grid column, as the grid shows it
  std::vector<std::string> Extras;  // what the labels and the R01 dialog show
  bool ChangedElsewhere = false;    // since the grid read it: a post of it is refused
};

/// An open cell editor: its text and where the cursor stands.
struct TShadowEditor {
  int Column = 0;
  std::string Text;
  std::size_t Cursor = 0;
};

/// What one grid and its dataset should show.
struct TShadowGrid {
  std::vector<TWalkColumn> Columns;
  int SortColumn = 0;  // rows are read back ordered by this column (unique)
  bool CanDelete = false;
  std::vector<TShadowRow> Rows;  // stored, in the order the grid shows them
  int Current = -1;
  int Column = 0;
  bool InEdit = false;
  std::vector<std::optional<std::string>> Pending;  // per column, while in edit
  std::optional<TShadowEditor> Editor;

  std::string Shown(int row, int column) const {
    if (row == Current && InEdit && Pending[column]) return *Pending[column];
    return Rows[row].Values[column];
  }
  void Resort() {
    if (Rows.empty()) return;
    const std::string key = Current >= 0 ? Rows[Current].Values[SortColumn] : std::string();
    std::stable_sort(Rows.begin(), Rows.end(), [this](const TShadowRow& a, const TShadowRow& b) {
      return a.Values[SortColumn] < b.Values[SortColumn];
    });
    if (Current >= 0) Current = RowWith(key);
  }
  int RowWith(const std::string& sortValue) const {
    for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
      if (Rows[r].Values[SortColumn] == sortValue) return r;
    return -1;
  }
  /// Posts the edit: the row takes what was typed, and the re-read after the
  /// post orders the rows again. False when the post is refused (the row
  /// was changed elsewhere since it was read): the edit goes on.
  bool Post() {
    if (!InEdit) return true;
    if (Rows[Current].ChangedElsewhere) return false;
    for (std::size_t c = 0; c < Columns.size(); ++c)
      if (Pending[c]) Rows[Current].Values[c] = *Pending[c];
    InEdit = false;
    Pending.assign(Columns.size(), std::nullopt);
    Reread();
    return true;
  }
  void Cancel() {
    InEdit = false;
    Pending.assign(Columns.size(), std::nullopt);
  }
  /// A re-read: the rows as the database holds them, in its order.
  void Reread() {
    for (auto& row : Rows) row.ChangedElsewhere = false;
    Resort();
  }
};

bool FitsInteger(const std::string& text) {
  if (text.empty()) return true;
  const std::int64_t value = LeadingInteger(text);
  return value >= INT32_MIN && value <= INT32_MAX;
}

std::string IntegerShown(const std::string& text) {
  return text.empty() ? std::string() : std::to_string(LeadingInteger(text));
}

// ----------------------------------------------------------------- fixture

const char* const KPrinterColumns[] = {"SERIE_INT", "MODELO", "PORTA", "SERIE",
                                       "VIAS",      "LOJA",   "ECF",   "BAIXADA"};
const char* const KPrinterExtras[] = {"tipo", "MARCA", "COD_NACIONAL"};

std::string WalkInstallationSql() {
  std::string sql = KInstallationAgente;
  const char* printers[][8] = {{"0001", "ecfBematech", "COM1", "BE0001", "1", "0001", "001", "T1"},
                               {"0002", "ecfDaruma", "COM2", "DR0002", "2", "0001", "002", "T2"},
                               {"0003", "ecfEpson", "COM3", "EP0003", "1", "0002", "001", "T3"},
                               {"0004", "ecfSweda", "COM4", "SW0004", "3", "0002", "002", "T4"}};
  int n = 0;
  for (const auto& p : printers) {
    ++n;
    sql += std::string(
               "INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, MODELO, PORTA, SERIE, VIAS, LOJA, ECF, BAIXADA, "
               "tipo, MARCA, COD_NACIONAL) VALUES ('") +
           p[0] + "', '" + p[1] + "', '" + p[2] + "', '" + p[3] + "', " + p[4] + ", '" + p[5] + "', '" +
           p[6] + "', 'N', '" + p[7] + "', 'MARCA" + std::to_string(n) + "', '03180" + std::to_string(n) +
           "');";
  }
  // Text parameters only: the walk checks where values land, not the type rules.
  for (const char* ordem : {"2.40", "2.44", "2.48", "2.55", "3.25"})
    sql += std::string("INSERT INTO PARAMETROS_DIV (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('") + ordem +
           "', 'T', 'PARAMETRO " + ordem + "', 'V" + ordem + "');";
  for (const char* ordem : {"1.03", "1.20", "1.21", "1.22"})
    sql += std::string("INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('") + ordem +
           "', 'T', 'PARAMETRO " + ordem + "', 'V" + ordem + "');";
  return sql;
}

class MainWindowWalk : public MainWindowTest, public testing::WithParamInterface<unsigned> {
 protected:
  MainWindowWalk() : MainWindowTest(WalkInstallationSql()) {}

  void SetUp() override {
    MainWindowTest::SetUp();
    FWindow->OnR01DialogShown = [this](TDados_Impr_r01& dialog) { R01Shown(dialog); };
  }

  /// Runs one walk; false (with the failure reported) when the window and
  /// the shadow part ways.
  bool Walk(unsigned seed, int steps);

 private:
  TDBGrid& Grid(int page) {
    return page == 0 ? *Form().DBGrid1 : page == 1 ? *Form().DBGrid2 : *Form().DBGrid3;
  }
  TTable& Table(int page) {
    return page == 0 ? FWindow->Table1 : page == 1 ? FWindow->Table2 : FWindow->Table3;
  }
  TShadowGrid& Shadow() { return FShadows[FPage]; }
  TDBGrid& Grid() { return Grid(FPage); }
  void Log(std::string step) {
    FSteps.push_back(std::move(step));
    if (FSteps.size() > 25) FSteps.pop_front();
  }

  void LoadShadows();
  std::vector<TShadowRow> StoredRows(int page);
  std::string Mismatch();
  std::string GridMismatch(int page);

  // Steps.
  void Step();
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void MoveTo(int row, int column);
  void Arrow(int rows, int columns);
  void HomeOrEnd(bool home);
  void TabKey();
  void ClickCell();
  void TypeText();
  void TypeInto(const std::string& text);
  void EnterKey();
  void EscapeKey();
  void CtrlDelete();
  void SwitchPage();
  void ChangeLeftColumn();
  void Save();
  void Discard();
  void OtherWorkstation();
  bool CommitShadowEditor();
  std::string ValidText(int column);
  std::string InvalidText(int column);
  void R01Shown(TDados_Impr_r01& dialog);

  std::mt19937 FRandom;
  std::array<TShadowGrid, 3> FShadows;
  int FPage = 0;
  std::size_t FExpectedMessages = 0;
  std::deque<std::string> FSteps;
  std::string FR01Problem;
  int FNewSerial = 0;
};

// -------------------------------------------------------------- the shadow

void MainWindowWalk::LoadShadows() {
  auto& printers = FShadows[0];
  for (const char* field : KPrinterColumns)
    printers.Columns.push_back({field, true,
                                std::string(field) == "VIAS" ? 0 : Table(0).FieldByName(field).Size(),
                                std::string(field) == "VIAS"});
  printers.CanDelete = true;
  for (int page : {1, 2}) {
    auto& parameters = FShadows[page];
    parameters.Columns = {{"PARAMETRO", false, 100, false}, {"VALOR", true, 100, false}};
    parameters.SortColumn = 0;
  }
  for (int page = 0; page < 3; ++page) {
    auto& shadow = FShadows[page];
    shadow.Rows = StoredRows(page);
    shadow.Current = shadow.Rows.empty() ? -1 : 0;
    shadow.Pending.assign(shadow.Columns.size(), std::nullopt);
  }
}

std::vector<TShadowRow> MainWindowWalk::StoredRows(int page) {
  TQuery query("walk");
  query.DatabaseName = "DLLSISTEMA";
  if (page == 0) {
    query.SQL.Add(
        "SELECT SERIE_INT, MODELO, PORTA, SERIE, VIAS, LOJA, ECF, BAIXADA, tipo, MARCA, COD_NACIONAL "
        "FROM CUPOM_IMPRESSORAS ORDER BY SERIE_INT");
  } else {
    query.SQL.Add(std::string("SELECT PARAMETRO, VALOR FROM ") +
                  (page == 1 ? "PARAMETROS_DIV" : "PARAMETROS_DIV2") + " ORDER BY ORDEM, PARAMETRO");
  }
  query.Open();
  std::vector<TShadowRow> rows;
  const std::size_t shown = page == 0 ? std::size(KPrinterColumns) : 2;
  for (query.First(); !query.Eof(); query.Next()) {
    TShadowRow row;
    for (std::size_t c = 0; c < query.Fields().size(); ++c)
      (c < shown ? row.Values : row.Extras).push_back(query.Fields()[c].AsString());
    rows.push_back(std::move(row));
  }
  query.Close();
  return rows;
}

std::string MainWindowWalk::Mismatch() {
  if (FMessages.Messages.size() != FExpectedMessages) {
    std::ostringstream out;
    out << "expected " << FExpectedMessages << " messages, saw " << FMessages.Messages.size() << ":";
    for (const auto& m : FMessages.Messages) out << "\n  [" << Cp1252ToUtf8(m.Text) << "]";
    return out.str();
  }
  if (!FR01Problem.empty()) return FR01Problem;
  for (int page = 0; page < 3; ++page)
    if (std::string problem = GridMismatch(page); !problem.empty())
      return "page " + std::to_string(page) + ": " + problem;
  // The labels under the printer grid follow its current row.
  const auto& printers = FShadows[0];
  const QLabel* labels[] = {Form().DBTexttipo, Form().DBTextMARCA, Form().DBTextCOD_NACIONAL};
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    const std::string expected = printers.Current >= 0 ? printers.Rows[printers.Current].Extras[i] : "";
    const std::string shown = QStringToCp1252(labels[i]->text());
    if (shown != expected)
      return std::string("label ") + KPrinterExtras[i] + " shows '" + shown + "', not '" + expected + "'";
  }
  return {};
}

std::string MainWindowWalk::GridMismatch(int page) {
  const auto& shadow = FShadows[page];
  std::ostringstream out;
  // The database holds what the shadow says was posted.
  const auto stored = StoredRows(page);
  auto expected = shadow.Rows;
  std::stable_sort(expected.begin(), expected.end(), [&](const TShadowRow& a, const TShadowRow& b) {
    return a.Values[shadow.SortColumn] < b.Values[shadow.SortColumn];
  });
  if (stored.size() != expected.size())
    return "the database has " + std::to_string(stored.size()) + " rows, not " +
           std::to_string(expected.size());
  for (std::size_t r = 0; r < stored.size(); ++r)
    for (std::size_t c = 0; c < shadow.Columns.size(); ++c)
      if (stored[r].Values[c] != expected[r].Values[c])
        return "stored row " + std::to_string(r) + " column " + shadow.Columns[c].Field + " holds '" +
               stored[r].Values[c] + "', not '" + expected[r].Values[c] + "'";
  // The dataset, the grid's highlight and the model name the same row.
  TTable& table = Table(page);
  TDBGrid& grid = Grid(page);
  if (table.RecordCount() != static_cast<int>(shadow.Rows.size()))
    return "the dataset has " + std::to_string(table.RecordCount()) + " rows";
  if (table.CurrentRow() != shadow.Current)
    return "the dataset is on row " + std::to_string(table.CurrentRow()) + ", not " +
           std::to_string(shadow.Current);
  const QModelIndex current = grid.currentIndex();
  if (shadow.Current >= 0 && (!current.isValid() || current.row() != shadow.Current))
    return "the grid highlights row " + std::to_string(current.row()) + ", not " +
           std::to_string(shadow.Current);
  if (shadow.Current >= 0 && current.column() != shadow.Column)
    return "the grid is in column " + std::to_string(current.column()) + ", not " +
           std::to_string(shadow.Column);
  const bool editing = table.State() == TDataSetState::dsEdit;
  if (editing != shadow.InEdit) return std::string("the dataset is ") + (editing ? "" : "not ") + "in edit";
  for (int r = 0; r < static_cast<int>(shadow.Rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(shadow.Columns.size()); ++c) {
      const std::string shown = QStringToCp1252(grid.model()->index(r, c).data().toString());
      if (shown != shadow.Shown(r, c))
        return "cell (" + std::to_string(r) + ", " + shadow.Columns[c].Field + ") shows '" + shown +
               "', not '" + shadow.Shown(r, c) + "'";
    }
  // An editor is open exactly where the shadow types, with what it typed.
  const auto* editor = qobject_cast<QLineEdit*>(grid.OpenEditor());
  if (static_cast<bool>(editor) != shadow.Editor.has_value())
    return std::string("an editor is ") + (editor ? "" : "not ") + "open";
  if (editor && QStringToCp1252(editor->text()) != shadow.Editor->Text)
    return "the editor holds '" + QStringToCp1252(editor->text()) + "', not '" + shadow.Editor->Text + "'";
  return {};
}

// --------------------------------------------------------------- the steps

bool MainWindowWalk::Walk(unsigned seed, int steps) {
  FRandom.seed(seed);
  Show();
  // The supervisor's window has the focus: editors lose it, and commit, as
  // they would on the desktop.
  QApplication::setActiveWindow(FWindow.get());
  if (!QTest::qWaitForWindowActive(FWindow.get())) {
    ADD_FAILURE() << "the main window did not become active";
    return false;
  }
  LoadShadows();
  Form().nro_serie->setText("BE0001");  // the left column is this workstation's printer
  Form().nro_ordem->setText("0001");
  Form().nro_ECF->setText("001");
  Form().BitBtn3->click();  // and stays as the auxiliary file has it (none: the defaults)
  Grid().setFocus();
  for (int step = 1; step <= steps; ++step) {
    Step();
    QApplication::processEvents();
    if (const std::string problem = Mismatch(); !problem.empty()) {
      std::ostringstream out;
      out << "seed " << seed << ", step " << step << " (PDVCONF_WALK_SEED=" << seed
          << " PDVCONF_WALK_STEPS=" << step << "): " << problem << "\nthe last steps:";
      for (const auto& s : FSteps) out << "\n  " << s;
      ADD_FAILURE() << out.str();
      return false;
    }
  }
  return true;
}

void MainWindowWalk::Step() {
  std::uniform_int_distribution<int> pick(0, 99);
  const int roll = pick(FRandom);
  if (roll < 10) return Arrow(1, 0);
  if (roll < 20) return Arrow(-1, 0);
  if (roll < 26) return Arrow(0, 1);
  if (roll < 32) return Arrow(0, -1);
  if (roll < 35) return HomeOrEnd(true);
  if (roll < 38) return HomeOrEnd(false);
  if (roll < 41) return TabKey();
  if (roll < 53) return ClickCell();
  if (roll < 71) return TypeText();
  if (roll < 76) return EnterKey();
  if (roll < 81) return EscapeKey();
  if (roll < 84) return CtrlDelete();
  if (roll < 88) return SwitchPage();
  if (roll < 93) return ChangeLeftColumn();
  if (roll < 96) return Save();
  if (roll < 98) return OtherWorkstation();
  return Discard();
}

void MainWindowWalk::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = Grid().OpenEditor() ? Grid().OpenEditor() : static_cast<QWidget*>(&Grid());
  QTest::keyClick(target, key, modifiers);
}

/// What the shadow's editor commits: true when the value is taken (or there
/// was no editor), false when it is refused with a message.
bool MainWindowWalk::CommitShadowEditor() {
  auto& shadow = Shadow();
  if (!shadow.Editor) return true;
  const TShadowEditor editor = *shadow.Editor;
  shadow.Editor.reset();
  const TWalkColumn& column = shadow.Columns[editor.Column];
  std::string value = editor.Text;
  if (column.Integer) {
    if (!FitsInteger(value)) {
      ++FExpectedMessages;
      return false;
    }
    value = IntegerShown(value);
  }
  if (!shadow.InEdit && value == shadow.Rows[shadow.Current].Values[editor.Column]) return true;
  if (!shadow.InEdit) shadow.Pending.assign(shadow.Columns.size(), std::nullopt);
  shadow.InEdit = true;
  shadow.Pending[editor.Column] = value;
  return true;
}

/// The user's move to another cell: what was typed is committed and the row
/// left is posted first; the grid then goes to the row the user chose,
/// wherever the re-read put it.
void MainWindowWalk::MoveTo(int row, int column) {
  auto& shadow = Shadow();
  if (row != shadow.Current) {
    if (!CommitShadowEditor()) return;
    const std::string target = shadow.Rows[row].Values[shadow.SortColumn];
    if (!shadow.Post()) {
      ++FExpectedMessages;  // the refusal; the grid stays on the row being edited
      return;
    }
    row = shadow.RowWith(target);
  } else if (column != shadow.Column) {
    CommitShadowEditor();
  }
  shadow.Current = row;
  shadow.Column = column;
}

void MainWindowWalk::Arrow(int rows, int columns) {
  auto& shadow = Shadow();
  Log(std::string("arrow ") + (rows > 0 ? "down" : rows < 0 ? "up" : columns > 0 ? "right" : "left"));
  const Qt::Key key = rows > 0      ? Qt::Key_Down
                      : rows < 0    ? Qt::Key_Up
                      : columns > 0 ? Qt::Key_Right
                                    : Qt::Key_Left;
  PressKey(key);
  if (shadow.Current < 0) return;
  if (shadow.Editor && columns != 0) {  // left and right move the editor's cursor
    auto& editor = *shadow.Editor;
    if (columns < 0 && editor.Cursor > 0) --editor.Cursor;
    if (columns > 0 && editor.Cursor < editor.Text.size()) ++editor.Cursor;
    return;
  }
  const int row = std::clamp(shadow.Current + rows, 0, static_cast<int>(shadow.Rows.size()) - 1);
  const int column = std::clamp(shadow.Column + columns, 0, static_cast<int>(shadow.Columns.size()) - 1);
  if (row != shadow.Current || column != shadow.Column) MoveTo(row, column);
}

void MainWindowWalk::HomeOrEnd(bool home) {
  auto& shadow = Shadow();
  Log(home ? "home" : "end");
  PressKey(home ? Qt::Key_Home : Qt::Key_End);
  if (shadow.Current < 0) return;
  if (shadow.Editor) {
    shadow.Editor->Cursor = home ? 0 : shadow.Editor->Text.size();
    return;
  }
  MoveTo(shadow.Current, home ? 0 : static_cast<int>(shadow.Columns.size()) - 1);
}

void MainWindowWalk::TabKey() {
  // Without an editor, Tab leaves the grid. In an editor it commits (a refusal
  // is shown, and the grid still moves on) and goes to the next cell, the
  // first of the next row after the last column and the first row after the
  // last, posting the row it leaves; an editable cell opens its editor. The
  // supervisor then clicks back into the grid, which closes that editor
  // unchanged.
  Log("tab, back into the grid");
  PressKey(Qt::Key_Tab);
  auto& shadow = Shadow();
  if (shadow.Editor) {
    const int column = shadow.Editor->Column;
    CommitShadowEditor();
    int nextRow = shadow.Current;
    int nextColumn = column + 1;
    if (nextColumn == static_cast<int>(shadow.Columns.size())) {
      nextColumn = 0;
      nextRow = (nextRow + 1) % static_cast<int>(shadow.Rows.size());
    }
    MoveTo(nextRow, nextColumn);
    if (shadow.Columns[nextColumn].Editable && shadow.InEdit)
      shadow.Pending[nextColumn] = shadow.Shown(shadow.Current, nextColumn);
  }
  Grid().setFocus();
}

void MainWindowWalk::ClickCell() {
  auto& shadow = Shadow();
  if (shadow.Rows.empty()) return;
  std::uniform_int_distribution<int> row(0, static_cast<int>(shadow.Rows.size()) - 1);
  std::uniform_int_distribution<int> column(0, static_cast<int>(shadow.Columns.size()) - 1);
  const int r = row(FRandom);
  const int c = column(FRandom);
  const QRect cell = Grid().visualRect(Grid().model()->index(r, c));
  if (!cell.isValid() || !Grid().viewport()->rect().contains(cell.center())) return;
  // A click on the open editor only places its cursor: no step of the grid's.
  if (shadow.Editor && r == shadow.Current && c == shadow.Column) return;
  Log("click (" + std::to_string(r) + ", " + shadow.Columns[c].Field + ")");
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
  MoveTo(r, c);
}

std::string MainWindowWalk::ValidText(int column) {
  auto& shadow = Shadow();
  const std::string& field = shadow.Columns[column].Field;
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> letter(0, 25);
  const auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + digit(FRandom));
    return text;
  };
  if (field == "SERIE_INT") {  // unique, so that the rows' order is known
    for (;;) {
      std::string text = std::to_string(1 + digit(FRandom)) + digits(3);
      bool used = false;
      for (int r = 0; r < static_cast<int>(shadow.Rows.size()); ++r) used |= shadow.Shown(r, 0) == text;
      if (!used) return text;
    }
  }
  if (field == "VIAS") return std::to_string(1 + digit(FRandom)) + digits(digit(FRandom) % 3);
  if (field == "LOJA" || field == "ECF") return digits(field == "LOJA" ? 4 : 3);
  if (field == "BAIXADA") return digit(FRandom) < 5 ? "S" : "N";
  if (field == "PORTA") return "COM" + digits(1);
  if (field == "SERIE") return "WK" + std::to_string(++FNewSerial) + static_cast<char>('A' + letter(FRandom));
  if (field == "MODELO") return "ecf" + std::string(1, static_cast<char>('A' + letter(FRandom))) + digits(2);
  return "valor " + digits(3);
}

std::string MainWindowWalk::InvalidText(int column) {
  const TWalkColumn& c = Shadow().Columns[column];
  if (c.Integer) {
    std::uniform_int_distribution<int> digit(0, 9);
    return digit(FRandom) < 5 ? std::string("1a2b") : std::to_string(3 + digit(FRandom) % 7) + "999999999";
  }
  // Longer than the column: what goes past its width is never typed.
  std::string text = ValidText(column);
  while (static_cast<int>(text.size()) <= c.Size) text += static_cast<char>('0' + text.size() % 10);
  return text + "XYZ";
}

void MainWindowWalk::TypeText() {
  auto& shadow = Shadow();
  if (shadow.Current < 0) return;
  const int column = shadow.Editor ? shadow.Editor->Column : shadow.Column;
  if (!shadow.Columns[column].Editable) return;
  std::uniform_int_distribution<int> coin(0, 3);
  const bool valid = coin(FRandom) != 0;
  const std::string text = valid ? ValidText(column) : InvalidText(column);
  Log("type '" + text + "' in " + shadow.Columns[column].Field);
  TypeInto(text);
}

/// Types text as keys: the first opens the editor (replacing the cell's
/// text), the rest go to it; the editor takes no more than the column holds
/// and, in the whole-number column, digits only.
void MainWindowWalk::TypeInto(const std::string& text) {
  auto& shadow = Shadow();
  std::size_t from = 0;
  if (!shadow.Editor) {
    QTest::keyClick(&Grid(), text[0]);
    shadow.Editor = TShadowEditor{shadow.Column, std::string(1, text[0]), 1};
    from = 1;
  }
  QTest::keyClicks(Grid().OpenEditor(), QString::fromStdString(text.substr(from)));
  auto& editor = *shadow.Editor;
  const TWalkColumn& column = shadow.Columns[editor.Column];
  for (std::size_t i = from; i < text.size(); ++i) {
    std::string candidate = editor.Text;
    candidate.insert(editor.Cursor, 1, text[i]);
    if (column.Size > 0 && static_cast<int>(candidate.size()) > column.Size) continue;
    if (column.Integer && (!std::isdigit(static_cast<unsigned char>(text[i])) || candidate.size() > 10))
      continue;
    editor.Text = candidate;
    ++editor.Cursor;
  }
}

void MainWindowWalk::EnterKey() {
  auto& shadow = Shadow();
  if (FPage == 0 && shadow.Current < 0) return;  // no printer to open
  Log("enter");
  const bool hadEditor = shadow.Editor.has_value();
  const bool committed = CommitShadowEditor();
  FR01Problem.clear();
  PressKey(Qt::Key_Return);
  if (hadEditor && !committed) return;
  if (FPage == 0) {
    // The R01 dialog opened on the current printer (R01Shown checks it) and
    // closed; the desktop gives the main window its focus back.
    QApplication::setActiveWindow(FWindow.get());
    Grid().setFocus();
    return;
  }
  // The parameter grids' Enter: on to the value column, then into edit, then post.
  if (shadow.Column < static_cast<int>(shadow.Columns.size()) - 1) {
    shadow.Column = 1;
  } else if (!shadow.InEdit) {
    shadow.InEdit = true;
    shadow.Pending.assign(shadow.Columns.size(), std::nullopt);
  } else {
    shadow.Post();
    shadow.Column = 0;
  }
}

void MainWindowWalk::R01Shown(TDados_Impr_r01& dialog) {
  const auto& shadow = FShadows[0];
  const std::string code = QStringToCp1252(dialog.Form().DBEdit7->text());
  const std::string expected = shadow.Current >= 0 ? shadow.Rows[shadow.Current].Extras[2] : "";
  if (code != expected)
    FR01Problem = "the R01 dialog opened on national code '" + code + "', not '" + expected + "'";
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
}

void MainWindowWalk::EscapeKey() {
  auto& shadow = Shadow();
  Log("esc");
  PressKey(Qt::Key_Escape);
  if (shadow.Editor) {
    shadow.Editor.reset();
  } else if (shadow.InEdit) {
    shadow.Cancel();
    shadow.Reread();
  }
}

void MainWindowWalk::CtrlDelete() {
  auto& shadow = Shadow();
  if (shadow.Editor || shadow.Rows.empty()) return;
  std::uniform_int_distribution<int> coin(0, 1);
  FMessages.Answer = coin(FRandom) == 1;
  Log(std::string("ctrl+delete, answered ") + (FMessages.Answer ? "yes" : "no"));
  QTest::keyClick(&Grid(), Qt::Key_Delete, Qt::ControlModifier);
  ++FExpectedMessages;  // the question
  if (!FMessages.Answer) return;
  if (!shadow.Post() || !shadow.CanDelete) {
    // A refused post is shown; the parameters' rows stay, silently.
    if (shadow.CanDelete) ++FExpectedMessages;
    return;
  }
  if (shadow.Rows[shadow.Current].ChangedElsewhere) {
    ++FExpectedMessages;  // refused: changed elsewhere since it was read
    return;
  }
  shadow.Rows.erase(shadow.Rows.begin() + shadow.Current);
  shadow.Current = std::min(shadow.Current, static_cast<int>(shadow.Rows.size()) - 1);
}

void MainWindowWalk::SwitchPage() {
  std::uniform_int_distribution<int> page(0, 2);
  const int next = page(FRandom);
  if (next == FPage) return;
  Log("page " + std::to_string(next));
  CommitShadowEditor();  // the editor loses the focus with its page
  Form().PageControl1->setCurrentIndex(next);
  FPage = next;
  Grid().setFocus();
}

void MainWindowWalk::ChangeLeftColumn() {
  auto& printers = FShadows[0];
  std::uniform_int_distribution<int> which(0, 4);
  std::uniform_int_distribution<int> digit(0, 9);
  const int field = which(FRandom);
  QLineEdit* edits[] = {Form().serie, Form().porta, Form().nro_serie, Form().vias, Form().nro_ECF};
  std::string text;
  const bool existing = !printers.Rows.empty() && digit(FRandom) < 6;
  const TShadowRow* row = existing ? &printers.Rows[digit(FRandom) % printers.Rows.size()] : nullptr;
  switch (field) {
    case 0:
      text =
          row ? row->Values[0] : "0" + std::to_string(digit(FRandom)) + std::to_string(digit(FRandom)) + "7";
      break;
    case 1:
      text = "COM" + std::to_string(digit(FRandom));
      break;
    case 2:
      text = row ? row->Values[3] : "NOVA" + std::to_string(digit(FRandom));
      break;
    case 3:
      text = std::to_string(1 + digit(FRandom)) + " vias";
      break;
    default:
      text = row ? row->Values[6] : "00" + std::to_string(digit(FRandom));
      break;
  }
  Log("left column: " + edits[field]->objectName().toStdString() + " = '" + text + "'");
  CommitShadowEditor();  // the editor loses the focus to the left column
  Type(edits[field], QString::fromStdString(text));
  Grid().setFocus();
}

void MainWindowWalk::Save() {
  if (!Form().BitBtn2->isEnabled()) return;
  Log("gravar");
  CommitShadowEditor();  // the click takes the focus from the editor
  QTest::mouseClick(Form().BitBtn2, Qt::LeftButton);
  auto& printers = FShadows[0];
  ++FExpectedMessages;           // a refusal or the restart message
  if (!printers.Post()) return;  // a printer edited in the grid is posted before the save
  const auto text = [](QLineEdit* edit) { return QStringToCp1252(edit->text()); };
  const std::string serie = text(Form().serie), serial = text(Form().nro_serie),
                    loja = text(Form().nro_ordem), ecf = text(Form().nro_ECF);
  for (QLineEdit* edit :
       {Form().porta, Form().serie, Form().nro_serie, Form().vias, Form().nro_ordem, Form().nro_ECF})
    if (Trim(text(edit)).empty()) return;
  for (const auto& row : printers.Rows)
    if (row.Values[0] == serie && !(row.Values[3] == serial && row.Values[5] == loja && row.Values[6] == ecf))
      return;  // the configuration number is taken
  const auto same = [](const std::string& a, const std::string& b) {
    return UpperCp1252(a) == UpperCp1252(b);
  };
  int target = -1;
  for (int r = 0; r < static_cast<int>(printers.Rows.size()) && target < 0; ++r) {
    const auto& v = printers.Rows[r].Values;
    if (same(v[3], serial) && same(v[5], loja) && same(v[6], ecf)) target = r;
  }
  if (target >= 0 && printers.Rows[target].ChangedElsewhere) {
    // Refused: nothing is written, and the rows are read again.
    printers.Current = target;
    printers.Reread();
    return;
  }
  if (target < 0) {
    printers.Rows.push_back(
        {std::vector<std::string>(std::size(KPrinterColumns)), std::vector<std::string>(3)});
    target = static_cast<int>(printers.Rows.size()) - 1;
  }
  auto& v = printers.Rows[target].Values;
  v[0] = serie;
  v[1] = QStringToCp1252(Form().combo->currentText());
  v[2] = text(Form().porta);
  v[3] = serial;
  v[4] = std::to_string(LeadingInteger(text(Form().vias)));
  v[5] = loja;
  v[6] = ecf;
  printers.Current = target;
  printers.Reread();
}

void MainWindowWalk::OtherWorkstation() {
  // Another workstation changes a printer meanwhile, in a column the grid
  // does not show.
  auto& printers = FShadows[0];
  if (printers.Rows.empty()) return;
  std::uniform_int_distribution<int> row(0, static_cast<int>(printers.Rows.size()) - 1);
  auto& changed = printers.Rows[row(FRandom)];
  Log("another workstation changes printer " + changed.Values[0]);
  FInstallation.Database().Run("UPDATE CUPOM_IMPRESSORAS SET VERSAO_SB = 'OUTRA' WHERE SERIE_INT = '" +
                               changed.Values[0] + "';");
  changed.ChangedElsewhere = true;
}

void MainWindowWalk::Discard() {
  if (!Form().BitBtn3->isEnabled()) return;
  Log("abortar");
  CommitShadowEditor();
  QTest::mouseClick(Form().BitBtn3, Qt::LeftButton);
}

int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

}  // namespace

// Four fixed seeds of 2500 steps each in every run; a seed and a step
// count from the environment replay a walk that failed.
TEST_P(MainWindowWalk, EveryValueLandsWhereItWasTypedAndNothingElseChanges) {
  const int steps = EnvOr("PDVCONF_WALK_STEPS", 2500);
  const unsigned seed = static_cast<unsigned>(EnvOr("PDVCONF_WALK_SEED", static_cast<int>(GetParam())));
  Walk(seed, steps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MainWindowWalk, testing::Values(1u, 2u, 3u, 20261213u));
