// What item models and bound controls are told, and in which order: every
// change of the rows comes as an "about to" and a "done" half, and the
// dataset answers with the old rows at the first and the new ones at the second.

#include <gtest/gtest.h>

#include <functional>

#include "DataFixture.h"
#include "data/DataSetObserver.h"
#include "util/Abort.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
// The three printers are inserted out of SERIE_INT order, so a table indexed on SERIE_INT shows
// them as da0002, EP0003, BE0001.
const char* KPrinters = R"SQL(
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('BE0001', '0003', '0001', '003');
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('da0002', '0001', '0001', '001');
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('EP0003', '0002', '0002', '002');
)SQL";

/// Writes down each notification with what the dataset answers at that moment:
/// the display row count, and SERIE at the row concerned.
struct TRecorder : IDataSetObserver {
  std::vector<std::string> Events;

  // Reads the display value, so during an edit or insert it shows the unsaved buffer. It gives "-"
  // when there is no SERIE field and "null" for a null or out-of-range cell.
  static std::string Serie(TDataSet& d, int row) {
    const TField* field = d.FindField("SERIE");
    if (!field) return "-";
    const TValue& value = d.DisplayValue(row, field->Index());
    return IsNull(value) ? "null" : ValueToString(value);
  }
  static std::string Count(TDataSet& d) { return " n=" + std::to_string(d.DisplayRowCount()); }
  static std::string Row(int row) { return " " + std::to_string(row); }

  void DataSetAboutToReset(TDataSet& d) override { Events.push_back("about-reset" + Count(d)); }
  void DataSetReset(TDataSet& d) override { Events.push_back("reset" + Count(d)); }
  void RowAboutToBeInserted(TDataSet& d, int row) override {
    Events.push_back("about-insert" + Row(row) + Count(d));
  }
  void RowInserted(TDataSet& d, int row) override {
    Events.push_back("insert" + Row(row) + Count(d) + " " + Serie(d, row));
  }
  void RowAboutToBeRemoved(TDataSet& d, int row) override {
    Events.push_back("about-remove" + Row(row) + Count(d) + " " + Serie(d, row));
  }
  void RowRemoved(TDataSet& d, int row) override { Events.push_back("remove" + Row(row) + Count(d)); }
  void RowUpdated(TDataSet& d, int row) override {
    Events.push_back("update" + Row(row) + " " + Serie(d, row));
  }
  void StateChanged(TDataSet& d) override {
    // Indexed by the TDataSetState value, so this relies on the order Inactive, Browse, Edit,
    // Insert and on there being no further states.
    static const char* names[] = {"Inactive", "Browse", "Edit", "Insert"};
    Events.push_back(std::string("state ") + names[static_cast<int>(d.State())]);
  }
  void RecordChanged(TDataSet& d) override {
    Events.push_back("current" + Row(d.CurrentRow()) + " " + Serie(d, d.CurrentRow()));
  }
  void FieldChanged(TDataSet& d, int index) override {
    Events.push_back("field " + d.Fields()[index].FieldName());
  }
  void DataSetDestroyed(TDataSet&) override { Events.push_back("destroyed"); }
};

class DataSetNotificationTest : public DataFixture {
 protected:
  DataSetNotificationTest() : DataFixture(KPrinters) {}
};

// Setup runs before the recorder subscribes, so its notifications are not recorded. Only
// Operation's events are compared with Expected.
struct TCase {
  std::string Name;
  std::function<void(TTestDatabase&, TTable&)> Setup;
  std::function<void(TTable&)> Operation;
  std::vector<std::string> Expected;
};

// Leaves the current row at 1 (EP0003), so appends, deletes and cancels can be seen returning to a
// row other than the first.
void OpenOnSecondRow(TTestDatabase&, TTable& t) {
  t.Open();
  t.Next();
}

void Set(TTable& t, const char* field, const char* value) {
  t.FieldByName(field).SetAsString(value);
}
}  // namespace

TEST_F(DataSetNotificationTest, EachOperationAnnouncesItsChangesInPairsAndInOrder) {
  // Rows in SERIE_INT order: da0002, EP0003, BE0001.
  const std::vector<TCase> cases = {
      {"open",
       [](TTestDatabase&, TTable&) {},
       [](TTable& t) { t.Open(); },
       {"about-reset n=0", "reset n=3", "state Browse", "current 0 da0002"}},
      {"close",
       OpenOnSecondRow,
       [](TTable& t) { t.Close(); },
       {"about-reset n=3", "reset n=0", "state Inactive"}},
      {"refresh keeps the current row where it went",
       [](TTestDatabase& db, TTable& t) {
         OpenOnSecondRow(db, t);
         // PRIMEIRA sorts first with 0000, so EP0003 moves from row 1 to row 2 and the current row
         // follows it.
         db.Run("INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT) VALUES ('PRIMEIRA', '0000');");
       },
       [](TTable& t) { t.Refresh(); },
       {"about-reset n=3", "reset n=4", "current 2 EP0003"}},
      {"append and post: the provisional row leaves, the stored one comes in order",
       OpenOnSecondRow,
       [](TTable& t) {
         // The provisional row sits at display row 3 while it is being filled. Its SERIE_INT of
         // 0002 sorts after EP0003 (also 0002) and before BE0001 (0003), so after Post the stored
         // row comes back at row 2.
         t.Append();
         Set(t, "SERIE", "NOVA");
         Set(t, "SERIE_INT", "0002");
         t.Post();
       },
       {"about-insert 3 n=3", "insert 3 n=4 null", "state Insert", "current 3 null", "update 3 NOVA",
        "field SERIE", "update 3 NOVA", "field SERIE_INT", "about-remove 3 n=4 NOVA", "remove 3 n=3",
        "about-insert 2 n=3", "insert 2 n=4 NOVA", "state Browse", "current 2 NOVA"}},
      {"append and cancel",
       OpenOnSecondRow,
       [](TTable& t) {
         t.Append();
         Set(t, "SERIE", "NOVA");
         // Cancel removes the provisional row and returns to row 1, the stored position kept while
         // inserting.
         t.Cancel();
       },
       {"about-insert 3 n=3", "insert 3 n=4 null", "state Insert", "current 3 null", "update 3 NOVA",
        "field SERIE", "about-remove 3 n=4 NOVA", "remove 3 n=3", "state Browse", "current 1 EP0003"}},
      {"edit, set a field, post",
       OpenOnSecondRow,
       [](TTable& t) {
         t.Edit();
         Set(t, "SERIE", "EDITADA");
         t.Post();
       },
       {"state Edit", "update 1 EDITADA", "field SERIE", "update 1 EDITADA", "state Browse"}},
      {"edit and cancel",
       OpenOnSecondRow,
       [](TTable& t) {
         t.Edit();
         Set(t, "SERIE", "EDITADA");
         // Cancel sends an update carrying the stored SERIE, so bound controls redraw the old
         // value.
         t.Cancel();
       },
       {"state Edit", "update 1 EDITADA", "field SERIE", "update 1 EP0003", "state Browse"}},
      {"delete",
       OpenOnSecondRow,
       [](TTable& t) { t.Delete(); },
       {"about-remove 1 n=3 EP0003", "remove 1 n=2", "current 1 BE0001"}},
      {"a new row refused by its handler",
       [](TTestDatabase& db, TTable& t) {
         // Even when the new-record handler aborts, observers get the full insert pair and then
         // the matching remove pair, so no refused row is left behind.
         t.OnNewRecord = [](TDataSet&) { Abort(); };
         OpenOnSecondRow(db, t);
       },
       [](TTable& t) { EXPECT_THROW(t.Append(), EAbort); },
       {"about-insert 3 n=3", "insert 3 n=4 null", "state Insert", "current 3 null",
        "about-remove 3 n=4 null", "remove 3 n=3", "state Browse", "current 1 EP0003"}},
      {"a failed post stays in edit",
       [](TTestDatabase& db, TTable& t) {
         OpenOnSecondRow(db, t);
         // Changes the stored rows under the open table, and the later post is expected to be
         // refused.
         db.Run("UPDATE CUPOM_IMPRESSORAS SET MARCA = 'OUTRA';");  // changed by another user
       },
       [](TTable& t) {
         t.Edit();
         Set(t, "LOJA", "0009");
         // A refused post sends no update and no state change, so observers keep showing the edit.
         EXPECT_THROW(t.Post(), EDatabaseError);
         EXPECT_EQ(t.State(), TDataSetState::dsEdit);
       },
       {"state Edit", "update 1 EP0003", "field LOJA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto table = PrinterTable();
    c.Setup(Db, *table);
    TRecorder recorder;
    auto subscription = table->Subscribe(recorder);
    c.Operation(*table);
    EXPECT_EQ(recorder.Events, c.Expected);
    // Each case leaves the rows as the next one expects them.
    table->Close();
    // Ends the handle explicitly before the recorder goes out of scope at the end of this
    // iteration.
    subscription.Reset();
    Db.Run(
        "DELETE FROM CUPOM_IMPRESSORAS;"
        "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('BE0001', '0003', '0001', "
        "'003');"
        "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('da0002', '0001', '0001', "
        "'001');"
        "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('EP0003', '0002', '0002', "
        "'002');");
  }
}

TEST_F(DataSetNotificationTest, DisplayValuesShowTheBuffersAndAStaleIndexGivesNull) {
  auto table = PrinterTable();
  const int serie = 2;                                 // SERIE among the declared columns
  EXPECT_TRUE(IsNull(table->DisplayValue(0, serie)));  // closed: nothing to show, nothing thrown
  EXPECT_EQ(table->CurrentRow(), -1);
  table->Open();
  ASSERT_EQ(table->FieldByName("SERIE").Index(), serie);
  table->Next();
  table->Edit();
  Set(*table, "SERIE", "EDITADA");
  EXPECT_EQ(ValueToString(table->DisplayValue(1, serie)), "EDITADA");
  EXPECT_EQ(ValueToString(table->DisplayValue(0, serie)), "da0002");
  table->Cancel();
  table->Append();
  EXPECT_EQ(table->CurrentRow(), 3);
  EXPECT_EQ(table->DisplayRowCount(), 4);
  EXPECT_EQ(table->RecNo(), 2);  // the stored position to come back to
  // Row indexes below 0 or at 4 and beyond, and field indexes below 0 or at 16 and beyond, all
  // give null without throwing, even while inserting.
  for (const auto& [row, field] :
       std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {1000, 0}, {0, -1}, {0, 16}, {3, 99}})
    EXPECT_TRUE(IsNull(table->DisplayValue(row, field))) << row << "," << field;
  table->Cancel();
  table->Close();
  // After Close every display value reads null again, as it did before the first Open.
  EXPECT_TRUE(IsNull(table->DisplayValue(1, serie)));
}

// A moved-from handle is inactive, and the moved-to handle ends its subscription when it leaves
// scope. Destroying the table sends "destroyed" and deactivates any handle still held.
TEST_F(DataSetNotificationTest, SubscriptionsEndWithTheirHandleOrWithTheDataSet) {
  TRecorder kept, dropped;
  auto table = PrinterTable();
  TDataSetSubscription keptHandle = table->Subscribe(kept);
  {
    auto droppedHandle = table->Subscribe(dropped);
    TDataSetSubscription moved = std::move(droppedHandle);
    EXPECT_FALSE(droppedHandle.Active());
    EXPECT_TRUE(moved.Active());
  }
  table->Open();
  EXPECT_TRUE(dropped.Events.empty());
  EXPECT_FALSE(kept.Events.empty());

  kept.Events.clear();
  table.reset();
  EXPECT_EQ(kept.Events, std::vector<std::string>{"destroyed"});
  EXPECT_FALSE(keptHandle.Active());
  keptHandle.Reset();  // the dataset is gone: nothing to undo, nothing touched
}

TEST_F(DataSetNotificationTest, AnObserverMayEndSubscriptionsWhileBeingNotified) {
  struct TQuitter : TRecorder {
    std::vector<TDataSetSubscription*> ToEnd;
    void StateChanged(TDataSet& d) override {
      TRecorder::StateChanged(d);
      // Resets handles during delivery, including the one of the observer being notified. The
      // dataset must cope with its observer list changing in the middle of the loop.
      for (auto* subscription : ToEnd) subscription->Reset();
    }
  };
  auto table = PrinterTable();
  TQuitter first;
  TRecorder second;
  auto firstHandle = table->Subscribe(first);
  auto secondHandle = table->Subscribe(second);
  first.ToEnd = {&firstHandle, &secondHandle};
  table->Open();
  // The first ends both at "state"; neither hears anything after that.
  EXPECT_EQ(first.Events, (std::vector<std::string>{"about-reset n=0", "reset n=3", "state Browse"}));
  // second, subscribed after first, got the reset pair but not "state Browse", because its
  // subscription ended before its turn came.
  EXPECT_EQ(second.Events, (std::vector<std::string>{"about-reset n=0", "reset n=3"}));
  table->Next();
  // A later Next adds nothing to either list.
  EXPECT_EQ(second.Events.size(), 2u);
}
