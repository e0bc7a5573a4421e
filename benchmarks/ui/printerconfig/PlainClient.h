/*
 * Wraps one database attachment through the classic isc_* C API. Construction attaches,
 * destruction detaches; Start opens a read-committed transaction that the caller passes to Run and
 * then ends with Commit. Run prepares a statement, binds text parameters, fetches each row into
 * per-column buffers and hands it to a callback as strings. Execute and ReadAll wrap Run in a
 * transaction of their own. Calls followed by Check turn a failed status into a
 * std::runtime_error, read from the status vector that every call shares.
 */
#pragma once
// The benchmarks' floor for database work: the classic libfbclient API used
// directly (isc_dsql_*), with no dataset layer. Parameters go in as text,
// columns come out as text (null as the empty text, a timestamp as its eight
// stored bytes, see DateText), which is as little as a reader of the rows can do.

#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/RegionalSettings.h"

namespace pdvconf::bench {

class TPlainClient {
 public:
  using TRowText = std::vector<std::string>;

  // Builds the parameter block: a version byte, then for each item a tag byte, a length byte and
  // the value's bytes. For example, the character-set item is its tag, 7, then the 7 letters.
  // Because the length is one byte, each value must stay under 256 bytes.
  explicit TPlainClient(const std::string& database) {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    for (const auto& [tag, value] :
         {std::pair{isc_dpb_user_name, "ROOT"}, std::pair{isc_dpb_password, "581047"},
          std::pair{isc_dpb_lc_ctype, "WIN1252"}}) {
      dpb += static_cast<char>(tag);
      dpb += static_cast<char>(std::char_traits<char>::length(value));
      dpb += value;
    }
    // FDb must be zero before attaching. If the attach fails, Check throws from the constructor,
    // so the destructor never runs for that object.
    isc_attach_database(FStatus, 0, database.c_str(), &FDb, static_cast<short>(dpb.size()), dpb.data());
    Check();
  }
  // The detach status is not checked, so the destructor itself never throws.
  ~TPlainClient() { isc_detach_database(FStatus, &FDb); }
  // A copy would detach the same handle a second time.
  TPlainClient(const TPlainClient&) = delete;
  TPlainClient& operator=(const TPlainClient&) = delete;

  /// A read-committed transaction, read-only or for writing.
  isc_tr_handle Start(bool write) {
    // Read-committed with record versions reads the latest committed version of a row instead of
    // waiting for it. Nowait makes a lock conflict fail at once. The two blocks have the same
    // length, so sizeof readTpb serves both.
    static const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_nowait};
    static const char writeTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};
    isc_tr_handle transaction = 0;
    isc_start_transaction(FStatus, &transaction, 1, &FDb, static_cast<unsigned short>(sizeof readTpb),
                          write ? writeTpb : readTpb);
    Check();
    return transaction;
  }
  // On success the call sets the caller's handle back to zero.
  void Commit(isc_tr_handle& transaction) {
    isc_commit_transaction(FStatus, &transaction);
    Check();
  }

  /// Runs sql with text parameters and calls row(columns) for each row fetched
  /// until it returns false.
  template <class TRowHandler>
  void Run(isc_tr_handle& transaction, const std::string& sql, const std::vector<std::string>& params,
           TRowHandler row) {
    isc_stmt_handle statement = 0;
    isc_dsql_allocate_statement(FStatus, &FDb, &statement);
    Check();
    // There is room for 40 output columns; prepare sets sqld to the statement's actual column
    // count.
    const auto out = NewSqlda(KMaxColumns);
    isc_dsql_prepare(FStatus, &transaction, &statement, 0, sql.c_str(), SQL_DIALECT_V6, out.get());
    Check();
    const auto in = NewSqlda(static_cast<short>(params.size() + 1));
    std::vector<short> inNulls(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      XSQLVAR& var = in->sqlvar[i];
      // The added 1 sets the nullable bit, so the zero indicator is read and no parameter is null.
      // sqldata points into params, which must outlive the execute.
      var.sqltype = SQL_TEXT + 1;
      var.sqlsubtype = 0;
      var.sqlscale = 0;
      var.sqllen = static_cast<short>(params[i].size());
      var.sqldata = const_cast<char*>(params[i].data());
      var.sqlind = &inNulls[i];
    }
    in->sqld = static_cast<short>(params.size());
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(out->sqld));
    std::vector<short> nulls(static_cast<std::size_t>(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
      // The 8 spare bytes over sqllen make room for the two-byte length that precedes SQL_VARYING
      // data.
      buffers[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(out->sqlvar[i].sqllen) + 8);
      out->sqlvar[i].sqldata = buffers[static_cast<std::size_t>(i)].data();
      out->sqlvar[i].sqlind = &nulls[static_cast<std::size_t>(i)];
    }
    // A statement without parameters gets no input descriptor.
    isc_dsql_execute(FStatus, &transaction, &statement, SQL_DIALECT_V6, params.empty() ? nullptr : in.get());
    Check();
    // Statements without output columns, such as an UPDATE, are not fetched.
    if (out->sqld > 0) {
      // One vector is reused for every row, so a handler that keeps a row must copy it.
      TRowText columns(static_cast<std::size_t>(out->sqld));
      // The fetch returns 0 for each row; any other result ends the loop.
      while (isc_dsql_fetch(FStatus, &statement, SQL_DIALECT_V6, out.get()) == 0) {
        for (int i = 0; i < out->sqld; ++i) columns[static_cast<std::size_t>(i)] = Text(out->sqlvar[i]);
        if (!row(columns)) break;
      }
    }
    // DSQL_drop closes any open cursor and frees the handle, including when the handler stopped
    // early.
    isc_dsql_free_statement(FStatus, &statement, DSQL_drop);
  }

  /// Runs a statement without rows in a write transaction of its own.
  void Execute(const std::string& sql, const std::vector<std::string>& params) {
    isc_tr_handle transaction = Start(true);
    Run(transaction, sql, params, [](const TRowText&) { return false; });
    Commit(transaction);
  }

  /// Every row of sql in a read-only transaction of its own.
  std::vector<TRowText> ReadAll(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<TRowText> rows;
    isc_tr_handle transaction = Start(false);
    Run(transaction, sql, params, [&rows](const TRowText& columns) {
      rows.push_back(columns);
      return true;
    });
    Commit(transaction);
    return rows;
  }

  /// A timestamp column as the regional short date (with the time when not midnight).
  static std::string DateText(const std::string& stored, const TRegionalSettings& settings) {
    // Any other length, including the empty text of a null, gives the empty text.
    if (stored.size() != sizeof(ISC_TIMESTAMP)) return {};
    ISC_TIMESTAMP stamp;
    std::memcpy(&stamp, stored.data(), sizeof stamp);
    tm parts{};
    // tm counts years from 1900 and months from 0, hence the additions: tm_mon 0 becomes month 1.
    isc_decode_timestamp(&stamp, &parts);
    return FormatDateTime(settings, {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                     parts.tm_min, parts.tm_sec, 0});
  }

 private:
  static constexpr short KMaxColumns = 40;

  // Frees with std::free to match the calloc in NewSqlda.
  struct TFree {
    void operator()(XSQLDA* sqlda) const { std::free(sqlda); }
  };
  static std::unique_ptr<XSQLDA, TFree> NewSqlda(short columns) {
    // calloc zeroes the block, so unused fields start at zero. XSQLDA_LENGTH covers the header
    // plus one XSQLVAR for each column.
    auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(columns)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = columns;
    return std::unique_ptr<XSQLDA, TFree>(sqlda);
  }

  std::string Text(const XSQLVAR& var) const {
    // An odd sqltype marks a nullable column. A null comes out as the empty text, the same as an
    // empty string.
    if ((var.sqltype & 1) && *var.sqlind < 0) return {};
    switch (var.sqltype & ~1) {
      case SQL_VARYING:
        return std::string(var.sqldata + sizeof(short),
                           static_cast<std::size_t>(*reinterpret_cast<const short*>(var.sqldata)));
      case SQL_TEXT:
        // Fixed-length text keeps its padding to sqllen.
        return std::string(var.sqldata, static_cast<std::size_t>(var.sqllen));
      // The scale is not applied, so a NUMERIC stored as 1234 with scale -2 comes out as "1234".
      case SQL_SHORT:
        return std::to_string(*reinterpret_cast<const short*>(var.sqldata));
      case SQL_LONG:
        return std::to_string(*reinterpret_cast<const ISC_LONG*>(var.sqldata));
      case SQL_INT64:
        return std::to_string(*reinterpret_cast<const ISC_INT64*>(var.sqldata));
      case SQL_TIMESTAMP:
        // The raw stored bytes, for DateText to decode later.
        return std::string(var.sqldata, sizeof(ISC_TIMESTAMP));
      // Any other type, such as a float or a blob, gives the empty text.
      default:
        return {};
    }
  }

  void Check() {
    // Status element 0 equal to 1 with a nonzero element 1 means the last call failed.
    // fb_interpret formats only the first message into line.
    if (FStatus[0] == 1 && FStatus[1] != 0) {
      char line[512];
      const ISC_STATUS* cursor = FStatus;
      fb_interpret(line, sizeof line, &cursor);
      throw std::runtime_error(line);
    }
  }

  // Shared by every call, so Check always reads the status of the call just before it.
  ISC_STATUS_ARRAY FStatus{};
  isc_db_handle FDb = 0;
};

}  // namespace pdvconf::bench
