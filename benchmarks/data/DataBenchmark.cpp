// The dataset layer beside a plain libfbclient loop running the same
// statements (the floor), on a database with 10,000 printers. Prints each
// figure, the floor's, and their ratio; asserts nothing.

#include <ibase.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/Database.h"
#include "data/FbClient.h"
#include "data/Query.h"
#include "data/Table.h"
#include "data/TableLayouts.h"
#include "support/TestDatabase.h"

using namespace pdvconf;
using Clock = std::chrono::steady_clock;

namespace {

// Rows inserted by Fill, which is also the row count the open and re-read figures cover.
constexpr int KRows = 10000;
constexpr int KRepeats = 15;

// Runs work repeats times and returns the middle time after sorting. With 15 runs that is the
// eighth fastest, so one slow outlier cannot move it.
double MedianMs(const std::function<void()>& work, int repeats = KRepeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A ratio above 1 means the dataset layer took longer than the floor.
void Report(const char* what, double ours, double floor) {
  std::printf("%-52s %9.3f ms   floor %9.3f ms   ratio %5.2f\n", what, ours, floor, ours / floor);
}

// ------------------------------------------------------------ the floor
// Plain libfbclient: attach, one transaction per operation, XSQLDA buffers.
struct TRaw {
  ISC_STATUS_ARRAY Status{};
  isc_db_handle Db = 0;

  // Builds the same tag, one-byte length and value parameter block as the dataset layer's
  // connection would need, with the same user and character set.
  explicit TRaw(const std::string& alias) {
    std::string dpb(1, isc_dpb_version1);
    for (auto [tag, value] : {std::pair{char(isc_dpb_user_name), std::string("ROOT")},
                              std::pair{char(isc_dpb_password), std::string("581047")},
                              std::pair{char(isc_dpb_lc_ctype), std::string("WIN1252")}}) {
      dpb += tag;
      dpb += char(value.size());
      dpb += value;
    }
    isc_attach_database(Status, 0, alias.c_str(), &Db, short(dpb.size()), dpb.data());
    Check();
  }
  ~TRaw() { isc_detach_database(Status, &Db); }
  // Unlike a throw, an error here prints the status vector and ends the whole process.
  void Check() {
    if (Status[0] == 1 && Status[1]) {
      isc_print_status(Status);
      std::exit(1);
    }
  }

  /// Runs sql with text parameters; fetches every row, copying each column out.
  std::size_t Run(const std::string& sql, const std::vector<std::string>& params, bool write) {
    // Each call starts its own read-committed transaction with record versions and no waiting. It
    // is read-only unless write is set.
    static const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_nowait};
    static const char writeTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};
    isc_tr_handle tr = 0;
    isc_start_transaction(Status, &tr, 1, &Db, write ? sizeof writeTpb : sizeof readTpb,
                          write ? writeTpb : readTpb);
    Check();
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(Status, &Db, &stmt);
    XSQLDA* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(40)));
    out->version = SQLDA_VERSION1;
    out->sqln = 40;
    isc_dsql_prepare(Status, &tr, &stmt, 0, sql.c_str(), 3, out);
    Check();
    XSQLDA* in = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(8)));
    in->version = SQLDA_VERSION1;
    in->sqln = 8;
    // isc_dsql_describe_bind fills in the parameter slots. Each used slot is then overwritten as
    // nullable CHAR with a zero indicator (not NULL) that points into params, which outlive the
    // execute call.
    isc_dsql_describe_bind(Status, &stmt, 3, in);
    std::vector<short> inNull(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      in->sqlvar[i].sqltype = SQL_TEXT | 1;
      in->sqlvar[i].sqllen = short(params[i].size());
      in->sqlvar[i].sqldata = const_cast<char*>(params[i].data());
      in->sqlvar[i].sqlind = &inNull[i];
    }
    std::vector<std::vector<char>> buffers(out->sqld);
    std::vector<short> nulls(out->sqld);
    for (int i = 0; i < out->sqld; ++i) {
      // Two extra bytes per buffer leave room for the length prefix of VARYING columns.
      buffers[i].resize(out->sqlvar[i].sqllen + 2);
      out->sqlvar[i].sqldata = buffers[i].data();
      out->sqlvar[i].sqlind = &nulls[i];
    }
    // A statement without parameters is executed with no input descriptor.
    isc_dsql_execute(Status, &tr, &stmt, 3, params.empty() ? nullptr : in);
    Check();
    std::vector<std::vector<std::string>> rows;
    // Statements with no output columns, such as the UPDATE, are not fetched.
    if (out->sqld > 0) {
      while (isc_dsql_fetch(Status, &stmt, 3, out) == 0) {
        std::vector<std::string> row;
        row.reserve(out->sqld);
        for (int i = 0; i < out->sqld; ++i)
          row.emplace_back(buffers[i].data(), std::size_t(out->sqlvar[i].sqllen));
        rows.push_back(std::move(row));
      }
    }
    isc_dsql_free_statement(Status, &stmt, DSQL_drop);
    isc_commit_transaction(Status, &tr);
    Check();
    std::free(out);
    std::free(in);
    return rows.size();
  }
};

// One INSERT per row. Row 4242, for example, gets PORTA 'COM4', SERIE 'BE000000000000004242', LOJA
// '0042' and ECF '042', the row that Locate and the UPDATE look for. 7919 and 10000 share no
// factor, so SERIE_INT is a different four-digit value for each of 10,000 rows, and their order
// differs from insertion order.
std::string Fill(int rows) {
  std::string sql;
  for (int i = 0; i < rows; ++i) {
    char line[400];
    std::snprintf(
        line, sizeof line,
        "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, MARCA, tipo, "
        "MODELO_ECF, VERSAO_SB, DATA_SB, HORA_SB, BAIXADA, COD_NACIONAL, CHAVE) VALUES ('ecfBematech', "
        "'COM%d', 'BE%018d', '%04d', 1, '%04d', '%03d', 'BEMATECH', 'ECF-IF', 'MP-4000 TH FI', "
        "'01.00.02', '2019-03-12', '10:42:15', 'N', '031801', '5GHJKLMNBVCXZASDFGHJKLQWERTYUIOP');\n",
        i % 9 + 1, i, (i * 7919) % 10000, i / 100, i % 100);
    sql += line;
  }
  return sql;
}

}  // namespace

int main() {
  std::printf("Preparing a database with %d printers...\n", KRows);
  // The test database is created with the Fill script. The two connections below attach to it by
  // its alias.
  test::TTestDatabase db(Fill(KRows));
  // The table and the query find this connection through the name given here as their
  // DatabaseName.
  TDatabase connection("DLLSISTEMA");
  connection.SetAliasName(db.Alias());
  connection.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
  connection.Open();
  TRaw raw(db.Alias());

  TTable table("Table1");
  table.DatabaseName = "DLLSISTEMA";
  table.TableName = "CUPOM_IMPRESSORAS";
  table.IndexFieldNames = "SERIE_INT";
  table.FieldDefs = CupomImpressorasFields();
  // The floor fetches every column plus the row key and record version, in the same SERIE_INT
  // order as the table's IndexFieldNames.
  const std::string selectAll =
      "SELECT T.RDB$DB_KEY, T.RDB$RECORD_VERSION, T.* FROM CUPOM_IMPRESSORAS T ORDER BY SERIE_INT";

  std::printf("\n%-52s %12s   %15s   %s\n", "operation", "pdvconf", "libfbclient", "ratio (goal <= 1.30)");
  // Closing before each Open makes every repeat a full re-read of all rows.
  const double openOurs = MedianMs([&] {
    table.Close();
    table.Open();
  });
  const double openFloor = MedianMs([&] { raw.Run(selectAll, {}, false); });
  Report("open Table1, 10,000 rows in SERIE_INT order", openOurs, openFloor);

  // The lower-case value matches row 4242 only when the search ignores case.
  const std::string wantedSerie = "be000000000000004242";
  const double locateOurs = MedianMs([&] {
    table.First();
    table.Locate("SERIE;LOJA;ECF", {wantedSerie, std::string("0042"), std::string("042")},
                 {.CaseInsensitive = true});
  });
  const double locateFloor = MedianMs([&] {
    raw.Run(
        "SELECT RDB$DB_KEY FROM CUPOM_IMPRESSORAS WHERE UPPER(SERIE) = UPPER(?) AND UPPER(LOJA) = UPPER(?) "
        "AND UPPER(ECF) = UPPER(?)",
        {wantedSerie, "0042", "042"}, false);
  });
  Report("locate SERIE;LOJA;ECF ignoring case (goal < 5 ms)", locateOurs, locateFloor);

  // Shared by both edit measurements, so each post and each UPDATE writes a value different from
  // the one before it, cycling through 100 values.
  int round = 0;
  const double editOurs = MedianMs([&] {
    table.Locate("SERIE;LOJA;ECF", {wantedSerie, std::string("0042"), std::string("042")},
                 {.CaseInsensitive = true});
    table.Edit();
    table.FieldByName("VERSAO_SB").SetAsString("01.00." + std::to_string(++round % 100));
    table.Post();
    table.Refresh();
  });
  const double editFloor = MedianMs([&] {
    // The floor updates by exact values, then re-reads the whole table to stand for the Refresh
    // step.
    raw.Run("UPDATE CUPOM_IMPRESSORAS SET VERSAO_SB = ? WHERE SERIE = ? AND LOJA = ? AND ECF = ?",
            {"01.00." + std::to_string(++round % 100), "BE000000000000004242", "0042", "042"}, true);
    raw.Run(selectAll, {}, false);
  });
  Report("edit + post one row, then re-read the table", editOurs, editFloor);

  TQuery count("QueCon");
  count.DatabaseName = "DLLSISTEMA";
  count.SQL.Add(
      "select count(*) ct from cupom_impressoras where serie_int=:SERIE_INT and not "
      "(serie=:SERIE and loja=:LOJA and ecf=:ECF)");
  // The parameters are set again in each repeat, so every Open executes the query afresh.
  const double countOurs = MedianMs([&] {
    count.ParamByName("SERIE_INT").SetAsString("0042");
    count.ParamByName("SERIE").SetAsString("BE000000000000004242");
    count.ParamByName("LOJA").SetAsString("0042");
    count.ParamByName("ECF").SetAsString("042");
    count.Open();
    (void)count.FieldByName("ct").AsInteger();
    count.Close();
  });
  const double countFloor = MedianMs([&] {
    raw.Run(
        "select count(*) ct from cupom_impressoras where serie_int=? and not (serie=? and loja=? and ecf=?)",
        {"0042", "BE000000000000004242", "0042", "042"}, false);
  });
  Report("configuration-number count query", countOurs, countFloor);

  table.Close();
  // Closing the table and trimming the heap first keeps freed rows out of the baseline. uordblks
  // counts bytes in allocated chunks, so the difference is what the open rows hold.
  malloc_trim(0);
  const auto before = mallinfo2().uordblks;
  table.Open();
  const auto after = mallinfo2().uordblks;
  std::printf("\nmemory held by the 10,000 open rows: %.1f MB (goal < 20 MB)\n",
              double(after - before) / 1e6);
  return 0;
}
