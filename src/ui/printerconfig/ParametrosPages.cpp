// The second and third pages of the main window: the selected rows of
// PARAMETROS_DIV and every row of PARAMETROS_DIV2, whose values are edited in
// place and normalised by their type before they are stored. Rows are neither
// added nor removed here: they belong to the installation.

#include <QHeaderView>

#include "data/DataModule.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/Abort.h"
#include "widgets/WholeTextToolTip.h"
#include "workstation/ParameterTables.h"

namespace pdvconf {

namespace {

constexpr int KDescriptionWidth = 400;
constexpr int KValueWidth = 190;
constexpr char KEnter = 13;

std::vector<TGridColumn> ParameterColumns(int descriptionWidth, int valueWidth) {
  return {{"PARAMETRO", "DESCRIÇÃO DO PARÂMETRO", true, descriptionWidth},
          {"VALOR", "INFORMAÇÃO ATRIBUÍDA", false, valueWidth}};
}

}  // namespace

void Tparam_impr1::SetUpParameterTables() {
  SetUpParameterTable(Table2, ptDiv);
  SetUpParameterTable(Table3, ptDiv2);
  for (TTable* table : {&Table2, &Table3}) {
    // Both tables share the refusals, as the pages share their rows' rules.
    table->OnNewRecord = [this](TDataSet& d) { Table2NewRecord(d); };
    table->BeforeDelete = [this](TDataSet& d) { Table2BeforeDelete(d); };
  }
  Table2.BeforePost = [this](TDataSet& d) { Table2BeforePost(d); };
  Table2.AfterPost = [this](TDataSet& d) { Table2AfterPost(d); };
  Table3.BeforePost = [this](TDataSet& d) { Table3BeforePost(d); };
  Table3.AfterPost = [this](TDataSet& d) { Table3AfterPost(d); };
  Table3.AfterOpen = [this](TDataSet& d) { Table3AfterOpen(d); };

  FUi->DBGrid2->SetDataSet(Table2, ParameterColumns(KDescriptionWidth, KValueWidth), FMessages);
  FUi->DBGrid3->SetDataSet(Table3, ParameterColumns(KDescriptionWidth - 180, KValueWidth), FMessages);
  // The scale page's grid is narrow beside the panel, and its values are short
  // codes: the value column keeps the width its title needs and the
  // descriptions take the rest. What still does not fit shows in a tooltip.
  QHeaderView& header = *FUi->DBGrid3->horizontalHeader();
  header.resizeSection(1, header.sectionSizeHint(1));
  header.setSectionResizeMode(0, QHeaderView::Stretch);
  for (QAbstractItemView* grid : {FUi->DBGrid2, FUi->DBGrid3}) ShowCutCellsInToolTips(*grid);
  FUi->DBGrid2->OnKeyPress = [this](char& key) { DBGrid2KeyPress(key); };
  FUi->DBGrid3->OnKeyPress = [this](char& key) { DBGrid3KeyPress(key); };
}

void Tparam_impr1::Table2NewRecord(TDataSet&) {
  Abort();
}

void Tparam_impr1::Table2BeforeDelete(TDataSet&) {
  Abort();
}

// A value its type cannot store stops the post with the user's message: the
// row stays in edit with what was typed, and nothing is stored.
void Tparam_impr1::Table2BeforePost(TDataSet& dataSet) {
  ApplyParameterRules(dataSet, ptDiv, FSettings);
}

void Tparam_impr1::Table3BeforePost(TDataSet& dataSet) {
  ApplyParameterRules(dataSet, ptDiv2, FSettings);
}

void Tparam_impr1::RefreshIgnoringErrors(TDataSet& dataSet) {
  try {
    dataSet.Refresh();
  } catch (...) {
    // The value is stored; a re-read that fails only leaves the rows as they
    // were read before, which the next re-read brings up to date.
  }
}

void Tparam_impr1::Table2AfterPost(TDataSet& dataSet) {
  RefreshIgnoringErrors(dataSet);
}

void Tparam_impr1::Table3AfterPost(TDataSet& dataSet) {
  ShowScaleSetting(dataSet.FieldByName("ORDEM").AsString(), dataSet.FieldByName("VALOR").AsString());
  RefreshIgnoringErrors(dataSet);
}

void Tparam_impr1::DBGrid2KeyPress(char& key) {
  if (key == KEnter) TDados::AdvanceGridOnEnter(*FUi->DBGrid2, Table2);
}

void Tparam_impr1::DBGrid3KeyPress(char& key) {
  if (key == KEnter) TDados::AdvanceGridOnEnter(*FUi->DBGrid3, Table3);
}

}  // namespace pdvconf
