// RewriteAuxFile with 1,000 and 10,000 other printers in the table, beside a
// reference: the same two queries fetched by a plain libfbclient loop (the
// classic API, no dataset layer) that builds and writes the same bytes.
// Usage: rewrite_benchmark [ROUNDS]

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "auxfiles/AuxFile.h"
#include "auxfiles/AuxFileRewrite.h"
#include "auxfiles/StationRecord.h"
#include "data/DataModule.h"
#include "data/DatabaseFile.h"
#include "support/MessageRecorder.h"
#include "util/AtomicFile.h"
#include "util/RegionalSettings.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {
namespace {

using TClock = std::chrono::steady_clock;
// The user name and password are sent to both Measure's database set-up and TPlainReference's
// attachment, so both sides work under the same account.
constexpr const char* KUser = "ROOT";
constexpr const char* KPassword = "581047";

// Firebird status vectors report an error as status[0] == 1 with a non-zero code in status[1].
// fb_interpret writes the first message of the vector into line, and that message becomes the
// exception text.
void Check(const ISC_STATUS* status) {
  if (status[0] == 1 && status[1] != 0) {
    char line[512];
    const ISC_STATUS* cursor = status;
    fb_interpret(line, sizeof line, &cursor);
    throw std::runtime_error(line);
  }
}

// One column of a fetched row, as the reference reads it.
struct TColumn {
  // Alias name of the column as the prepare described it. The second query looks columns up by it.
  std::string Name;
  // Points into the output XSQLDA owned by Query. It is valid only while that call runs.
  XSQLVAR* Var;
};

// Renders one fetched column as text. A NULL value (nullable bit 1 set in sqltype and a negative
// indicator) and any type not listed both give an empty string.
std::string ColumnText(const XSQLVAR& var, const TRegionalSettings& settings) {
  if ((var.sqltype & 1) && *var.sqlind < 0) return {};
  switch (var.sqltype & ~1) {
    // A VARYING value starts with a short that holds its length, and the bytes follow it.
    case SQL_VARYING: {
      const auto length = *reinterpret_cast<const short*>(var.sqldata);
      return std::string(var.sqldata + sizeof(short), static_cast<std::size_t>(length));
    }
    // A CHAR value fills the whole declared width sqllen, padding included.
    case SQL_TEXT:
      return std::string(var.sqldata, static_cast<std::size_t>(var.sqllen));
    case SQL_LONG:
      return std::to_string(*reinterpret_cast<const ISC_LONG*>(var.sqldata));
    case SQL_TIMESTAMP: {
      auto* stamp = reinterpret_cast<ISC_TIMESTAMP*>(var.sqldata);
      tm parts{};
      isc_decode_timestamp(stamp, &parts);
      // ISC_TIME counts tenths of milliseconds. For example, a time value ending in ...1234 leaves
      // 1234 after % 10000, and dividing by 10 gives 123 ms.
      const int millisecond = static_cast<int>(stamp->timestamp_time % 10000) / 10;
      return FormatDateTime(settings, {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                       parts.tm_min, parts.tm_sec, millisecond});
    }
    default:
      return {};
  }
}

// The two queries of the rewrite through the classic client API.
class TPlainReference {
 public:
  // Attaches with a database parameter block: a version byte, then tag, one-byte length and value
  // for each entry. Each value must therefore be shorter than 256 bytes.
  explicit TPlainReference(const std::string& database) {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    auto add = [&](char tag, const std::string& value) {
      dpb += tag;
      dpb += static_cast<char>(value.size());
      dpb += value;
    };
    add(isc_dpb_user_name, KUser);
    add(isc_dpb_password, KPassword);
    // Sets the connection character set, so text columns arrive in that encoding.
    add(isc_dpb_lc_ctype, "WIN1252");
    isc_attach_database(FStatus, 0, database.c_str(), &FDb, static_cast<short>(dpb.size()), dpb.data());
    Check(FStatus);
  }
  ~TPlainReference() { isc_detach_database(FStatus, &FDb); }

  // lines is taken by value, so the caller's head lines are copied and this call appends to its
  // own copy. It needs at least 11 lines, because indices 6 and 10 are read.
  std::string Build(const std::string& confNumber, std::vector<std::string> lines,
                    const TRegionalSettings& settings) {
    isc_tr_handle tr = 0;
    isc_start_transaction(FStatus, &tr, 1, &FDb, 0, nullptr);
    Check(FStatus);
    // These two lines are copied as values, so they stay intact however much lines grows in the
    // queries below.
    const std::string moduleLine = lines[6], tefLine = lines[10];
    Query(tr,
          "select cod_nacional,tipo,marca,MODELO_ECF,VERSAO_SB,DATA_SB,HORA_SB from cupom_impressoras "
          "where serie_int=cast(? as varchar(32765))",
          confNumber, [&](const std::vector<TColumn>& columns, bool any) {
            // When the station has no row, fiscal stays default-constructed. AppendFiscalLines is
            // still called, so the fiscal lines are written empty.
            TFiscalData fiscal;
            if (any)
              fiscal = {ColumnText(*columns[0].Var, settings), ColumnText(*columns[1].Var, settings),
                        ColumnText(*columns[2].Var, settings), ColumnText(*columns[3].Var, settings),
                        ColumnText(*columns[4].Var, settings), ColumnText(*columns[5].Var, settings),
                        ColumnText(*columns[6].Var, settings)};
            AppendFiscalLines(lines, fiscal);
            return false;  // the first row only
          });
    // Every printer whose SERIE_INT differs from the station's adds one record. The handler
    // returns true, so all rows are visited.
    Query(tr, "select * from cupom_impressoras where serie_int<>cast(? as varchar(32765))", confNumber,
          [&](const std::vector<TColumn>& columns, bool any) {
            // With no other printer, nothing is appended.
            if (!any) return false;
            // Looks a column up by alias. An absent column yields an empty string rather than an
            // error.
            auto text = [&](const char* name) {
              for (const auto& column : columns)
                if (column.Name == name) return ColumnText(*column.Var, settings);
              return std::string();
            };
            AppendOtherStationRecord(lines,
                                     {text("SERIE_INT"),
                                      text("PORTA"),
                                      text("MODELO"),
                                      text("VIAS"),
                                      text("SERIE"),
                                      text("BAIXADA"),
                                      text("LOJA"),
                                      text("ECF"),
                                      {text("COD_NACIONAL"), text("TIPO"), text("MARCA"), text("MODELO_ECF"),
                                       text("VERSAO_SB"), text("DATA_SB"), text("HORA_SB")}},
                                     moduleLine, tefLine);
            return true;
          });
    // Both queries run in one transaction, which is committed before the lines are joined.
    isc_commit_transaction(FStatus, &tr);
    Check(FStatus);
    return JoinCrLf(lines);
  }

 private:
  // Runs a one-parameter query and calls row(columns, true) per row while it
  // returns true, or row(columns, false) once when there is no row.
  template <typename TRowHandler>
  void Query(isc_tr_handle& tr, const char* sql, const std::string& key, TRowHandler row) {
    // The statement handle must start at zero for isc_dsql_allocate_statement to fill it.
    isc_stmt_handle statement = 0;
    isc_dsql_allocate_statement(FStatus, &FDb, &statement);
    Check(FStatus);
    // Room for 20 output columns. isc_dsql_prepare sets sqld to the real count.
    std::unique_ptr<char[]> outMemory(new char[XSQLDA_LENGTH(20)]);
    auto* out = reinterpret_cast<XSQLDA*>(outMemory.get());
    out->version = SQLDA_VERSION1;
    out->sqln = 20;
    isc_dsql_prepare(FStatus, &tr, &statement, 0, sql, SQL_DIALECT_V6, out);
    Check(FStatus);
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(out->sqld));
    std::vector<short> indicators(static_cast<std::size_t>(out->sqld));
    std::vector<TColumn> columns;
    for (int i = 0; i < out->sqld; ++i) {
      XSQLVAR& var = out->sqlvar[i];
      // Each buffer gets the declared length, plus a short for a VARYING length prefix, plus
      // slack.
      buffers[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(var.sqllen) + sizeof(short) + 8);
      var.sqldata = buffers[static_cast<std::size_t>(i)].data();
      var.sqlind = &indicators[static_cast<std::size_t>(i)];
      // The pointer to var stays valid because outMemory lives until Query returns.
      columns.push_back({std::string(var.aliasname, static_cast<std::size_t>(var.aliasname_length)), &var});
    }
    std::unique_ptr<char[]> inMemory(new char[XSQLDA_LENGTH(1)]);
    auto* in = reinterpret_cast<XSQLDA*>(inMemory.get());
    in->version = SQLDA_VERSION1;
    in->sqln = 1;
    in->sqld = 1;
    // sqldata needs a non-const char*, so the key is copied into a local string that outlives the
    // execute call.
    std::string keyCopy = key;
    // The parameter is passed as CHAR of exactly the key's length. With no nullable bit, sqlind
    // may be null.
    in->sqlvar[0].sqltype = SQL_TEXT;
    in->sqlvar[0].sqllen = static_cast<short>(keyCopy.size());
    in->sqlvar[0].sqldata = keyCopy.data();
    in->sqlvar[0].sqlind = nullptr;
    in->sqlvar[0].sqlsubtype = 0;
    in->sqlvar[0].sqlscale = 0;
    isc_dsql_execute(FStatus, &tr, &statement, SQL_DIALECT_V6, in);
    Check(FStatus);
    bool any = false;
    // A fetch returns 0 for each row and a non-zero value at the end of the cursor.
    while (isc_dsql_fetch(FStatus, &statement, SQL_DIALECT_V6, out) == 0) {
      any = true;
      if (!row(columns, true)) break;
    }
    if (!any) row(columns, false);
    // DSQL_drop releases the statement handle as well as closing its cursor.
    isc_dsql_free_statement(FStatus, &statement, DSQL_drop);
  }

  // One status vector is shared by every call. Each Check reads the result of the call just before
  // it.
  ISC_STATUS_ARRAY FStatus{};
  isc_db_handle FDb = 0;
};

// For example, n = 1230 gives SERIE 'BE1230', SERIE_INT 'X230' and BAIXADA 'S', while n = 1234
// gives 'X234' and NULL. Generated SERIE_INT values all start with 'X', so none is '0001'. The
// last INSERT adds the station's own printer, the only row with '0001'.
std::string RowsSql(int count) {
  // 100 x 100 generated numbers, cut to count; every tenth printer written off.
  return "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, MARCA, tipo, "
         "MODELO_ECF, "
         "VERSAO_SB, DATA_SB, HORA_SB, BAIXADA, COD_NACIONAL) "
         "WITH RECURSIVE A(I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM A WHERE I < 99) "
         "SELECT 'ecfBematech', 'COM2', 'BE' || (A1.I * 100 + A2.I), 'X' || MOD(A1.I * 100 + A2.I, 1000), 1, "
         "'0001', '002', 'BEMATECH', 'ECF-IF', 'MP-4000 TH FI', '01.00.01', "
         "TIMESTAMP '2009-03-07 10:20:30', '10:20:30', "
         "IIF(MOD(A1.I * 100 + A2.I, 10) = 0, 'S', NULL), '123456' "
         "FROM A A1 CROSS JOIN A A2 WHERE A1.I * 100 + A2.I < " +
         std::to_string(count) +
         ";\n"
         "INSERT INTO CUPOM_IMPRESSORAS (SERIE_INT, SERIE, COD_NACIONAL, tipo) VALUES ('0001', 'THIS01', "
         "'654321', "
         "'ECF-IF');\n";
}

// Wall-clock seconds since start, by the same steady clock as the measurements.
double Seconds(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

struct TFigures {
  // Both fields start far above any real time, so the first std::min in Measure takes the first
  // round's figure.
  double Ours = 1e9, Reference = 1e9;
};

// Builds a fresh database with rows other printers, then runs both writers rounds times. It
// returns the best time of each and throws if their outputs disagree.
TFigures Measure(int rows, int rounds) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("pdvconf-rewrite-benchmark-" + std::to_string(rows));
  // Removes what an earlier run left, so CreateDatabase starts from an empty folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string database = (folder / "BENCH.FDB").string();
  CreateDatabase(database, KUser, KPassword);
  RunSqlScript(database, KUser, KPassword, CreateTablesScript());
  RunSqlScript(database, KUser, KPassword, RowsSql(rows));

  const auto settings = TRegionalSettings::Brazilian();
  // The head lines, built once. Both writers start from them in every round.
  const std::vector<std::string> head = AuxFileHeadLines(
      ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"),
      {"0001", "COM1", "ecfBematech", "1", bmRetail, "THIS01", "0001", "001", "TEF Dedicado"});
  const auto auxFile = folder / "Arquivo_auxiliar.txt";
  const auto referenceFile = folder / "reference.txt";

  TMessageRecorder messages;
  TFigures best;
  {
    // The inner block ends dados and reference before DropDatabase. When reference is destroyed,
    // its destructor detaches its attachment.
    TDados dados(messages);
    dados.DataModuleCreate();
    dados.Database1.SetAliasName(database);
    TPlainReference reference(database);
    for (int round = 0; round < rounds; ++round) {  // interleaved, so both meet the same machine load
      // Restores the auxiliary file to the head lines, so each rewrite starts from the same input
      // rather than from the previous round's output.
      WriteFileAtomically(auxFile, JoinCrLf(head));
      auto start = TClock::now();
      RewriteAuxFile(dados, settings, folder);
      best.Ours = std::min(best.Ours, Seconds(start));

      start = TClock::now();
      // Build receives its own copy of head, so the reference also starts from the same lines in
      // every round.
      WriteFileAtomically(referenceFile, reference.Build("0001", head, settings));
      best.Reference = std::min(best.Reference, Seconds(start));
    }
    const auto ours = ReadTextLines(auxFile), theirs = ReadTextLines(referenceFile);
    // same becomes 0 when the line counts differ, or when any pair of lines differs after
    // Unscramble. A zero makes the check below throw.
    std::size_t same = ours.size() == theirs.size() ? ours.size() : 0;
    for (std::size_t i = 0; i < same; ++i)
      if (Unscramble(ours[i]) != Unscramble(theirs[i])) same = 0;
    // Every generated printer is an other printer, so the file must have 19 lines plus 17 per row.
    // For example, 1,000 rows give 17,019 lines.
    if (same == 0 || ours.size() != 19 + 17 * static_cast<std::size_t>(rows))
      throw std::runtime_error("the two files differ");
  }
  // Runs after the inner block, once both connections to the database are gone.
  DropDatabase(database, KUser, KPassword);
  std::filesystem::remove_all(folder);
  return best;
}

}  // namespace
}  // namespace pdvconf

int main(int argc, char** argv) {
  // A missing argument gives 5 rounds. A zero, negative or non-numeric argument gives 1.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  try {
    std::printf("RewriteAuxFile beside a plain libfbclient loop writing the same bytes (best of %d rounds)\n",
                rounds);
    const auto small = pdvconf::Measure(1000, rounds);
    const auto large = pdvconf::Measure(10000, rounds);
    for (const auto& [rows, figures] : {std::pair{1000, small}, std::pair{10000, large}})
      std::printf(
          "  %5d other printers: RewriteAuxFile %8.2f ms  reference %8.2f ms  ratio %.2f (goal <= 1.5)\n",
          rows, figures.Ours * 1e3, figures.Reference * 1e3, figures.Ours / figures.Reference);
    // A fixed part (connecting the queries, the fsync and rename) plus a cost per row: linear growth shows as
    // the same cost per row between the two sizes as within each.
    std::printf("  growth 1,000 -> 10,000 rows: RewriteAuxFile x%.1f, reference x%.1f\n",
                large.Ours / small.Ours, large.Reference / small.Reference);
    // 9000 is the difference in rows between the two sizes. For example, 0.50 s at 10,000 rows and
    // 0.05 s at 1,000 give 0.45 / 9000 × 10⁶ = 50 µs per added row.
    std::printf(
        "  cost per added row: RewriteAuxFile %.2f us, reference %.2f us; at 10,000 rows %.2f us per row\n",
        (large.Ours - small.Ours) / 9000 * 1e6, (large.Reference - small.Reference) / 9000 * 1e6,
        large.Ours / 10000 * 1e6);
  } catch (const std::exception& error) {
    // Any exception from either size ends the run with exit code 1 and no figures for the
    // remaining size.
    std::fprintf(stderr, "rewrite_benchmark: %s\n", error.what());
    return 1;
  }
  return 0;
}
