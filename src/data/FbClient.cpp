/*
 * Thin wrappers over the Firebird ISC C API. TAttachment owns a database handle and TTransaction a
 * transaction handle started with a read or write parameter buffer. TStatement owns a prepared
 * statement whose TImpl holds the XSQLDA descriptors and the buffers they point into. The status
 * of each call goes through Check, which turns a failure into an EDatabaseError carrying the
 * interpreted message lines and the primary code. A statement holds its transaction by reference,
 * and the transaction holds its attachment the same way, so each must end before the object it
 * holds.
 */
#include "data/FbClient.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "data/ColumnValue.h"
#include "data/DatabaseError.h"
#include "data/EngineLockFolder.h"
#include "util/Cp1252.h"
#include "util/LocaleText.h"

namespace pdvconf::fb {

// The build fails on a client library whose database handle is not the size of an unsigned int.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned int));

namespace {

// SQL dialect 3 is used for every prepare, describe, execute and fetch.
constexpr short KDialect = 3;

/// The status with every operating-system error number replaced by its text
/// in CP1252. The client library would write that text as the C library
/// gives it, in the locale's encoding (UTF-8 Portuguese under pt_BR.UTF-8),
/// which a CP1252 message would show garbled. texts keeps the replacements.
std::vector<ISC_STATUS> WithSystemTexts(const ISC_STATUS* status, std::deque<std::string>& texts) {
  std::vector<ISC_STATUS> copy;
  // Walks the vector one argument at a time. Most arguments take two slots and a counted string
  // takes three, while each isc_arg_unix is replaced by an interpreted text.
  for (std::size_t i = 0; i < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
    const ISC_STATUS kind = status[i];
    if (kind == isc_arg_unix) {
      // texts is a deque, so the c_str pointers of earlier entries stay valid as more are pushed.
      texts.push_back(LocaleErrorText(static_cast<int>(status[i + 1])));
      copy.push_back(isc_arg_interpreted);
      // The interpreted argument carries its text by address, stored in the status word itself.
      copy.push_back(reinterpret_cast<ISC_STATUS>(texts.back().c_str()));
      i += 2;
      continue;
    }
    const std::size_t size = kind == isc_arg_cstring ? 3 : 2;
    copy.insert(copy.end(), status + i, status + i + size);
    i += size;
  }
  copy.push_back(isc_arg_end);
  return copy;
}

/// Throws the Firebird error held in status, its message lines joined by a line feed.
void Check(const ISC_STATUS* status) {
  // Only a vector starting with 1 and followed by a nonzero code is a failure.
  if (!(status[0] == 1 && status[1] != 0)) return;
  std::string text;
  char line[1024];
  std::deque<std::string> systemTexts;
  const std::vector<ISC_STATUS> converted = WithSystemTexts(status, systemTexts);
  const ISC_STATUS* cursor = converted.data();
  // fb_interpret writes one message line per call and advances cursor; it returns 0 once the
  // vector is used up.
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  // The code comes from the original vector's first error.
  throw EDatabaseError(text, static_cast<long>(status[1]));
}

// Owns a zeroed XSQLDA with room for a number of variables. Resize discards the old descriptions,
// so the statement must be described again afterwards, as Prepare does.
struct TSqlda {
  XSQLDA* Data = nullptr;
  explicit TSqlda(int count) { Resize(count); }
  ~TSqlda() { std::free(Data); }
  TSqlda(const TSqlda&) = delete;
  TSqlda& operator=(const TSqlda&) = delete;
  void Resize(int count) {
    std::free(Data);
    // At least one slot, so a statement without columns or parameters still gets a descriptor.
    const int n = count < 1 ? 1 : count;
    Data = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    Data->version = SQLDA_VERSION1;
    Data->sqln = static_cast<short>(n);
  }
};

// Broken-down calendar time taken from a TDateTime. Milliseconds have no field here, so BindParam
// adds them after encoding.
tm ToTm(const TDateTime& d) {
  tm t{};
  t.tm_year = d.Year - 1900;
  t.tm_mon = d.Month - 1;
  t.tm_mday = d.Day;
  t.tm_hour = d.Hour;
  t.tm_min = d.Minute;
  t.tm_sec = d.Second;
  return t;
}

}  // namespace

// ---------------------------------------------------------------- attachment

TAttachment::TAttachment(const std::string& database, const std::string& user, const std::string& password) {
  // Runs before the attach, so the embedded engine finds a usable lock folder.
  pdvconf::PrepareEngineLockFolder();
  // The database parameter buffer is a version byte, then a tag, a one-byte length and the value
  // for each item.
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  auto add = [&dpb](char tag, const std::string& value) {
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
  };
  add(isc_dpb_user_name, user);
  add(isc_dpb_password, password);
  add(isc_dpb_lc_ctype, "WIN1252");
  ISC_STATUS_ARRAY status;
  isc_attach_database(status, static_cast<short>(database.size()), database.c_str(), &FHandle,
                      static_cast<short>(dpb.size()), dpb.data());
  Check(status);
}

TAttachment::~TAttachment() {
  ISC_STATUS_ARRAY status;
  if (FHandle) isc_detach_database(status, &FHandle);
}

void TAttachment::DropDatabase() {
  ISC_STATUS_ARRAY status;
  isc_drop_database(status, &FHandle);
  Check(status);
  FHandle = 0;
}

void ExecuteImmediate(const std::string& sql) {
  pdvconf::PrepareEngineLockFolder();
  ISC_STATUS_ARRAY status;
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  // With both handles null, execute immediate runs the CREATE DATABASE and leaves db attached to
  // the new database, which is then detached.
  isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), KDialect, nullptr);
  Check(status);
  isc_detach_database(status, &db);
  Check(status);
}

bool IsConnectionLost(long errorCode) {
  // Codes of a network failure or of an attachment or server shutdown, the cases in which
  // BeginTransaction reconnects once.
  for (const ISC_STATUS code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                                isc_lost_db_connection, isc_att_shutdown, isc_shutdown})
    if (errorCode == code) return true;
  return false;
}

// --------------------------------------------------------------- transaction

TTransaction::TTransaction(TAttachment& attachment, TTransactionKind kind, int lockTimeoutSeconds,
                           const std::vector<std::string>& reservedTables)
    : FAttachment(attachment) {
  // Read transactions see committed rows and fail at once on a lock conflict instead of waiting.
  static const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
  // The time-out is a little-endian 32-bit number; at least one second, as
  // the engine takes 0 for "wait for ever".
  const auto timeout = static_cast<std::uint32_t>(std::max(lockTimeoutSeconds, 1));
  // Write transactions wait up to the time-out for a locked row. With 5 seconds, the bytes 5, 0,
  // 0, 0 follow the length 4.
  std::string writeTpb = {isc_tpb_version3,
                          isc_tpb_write,
                          isc_tpb_read_committed,
                          isc_tpb_rec_version,
                          isc_tpb_wait,
                          isc_tpb_lock_timeout,
                          4,
                          static_cast<char>(timeout & 0xFF),
                          static_cast<char>((timeout >> 8) & 0xFF),
                          static_cast<char>((timeout >> 16) & 0xFF),
                          static_cast<char>((timeout >> 24) & 0xFF)};
  for (const auto& table : reservedTables) {
    // The name's length goes into one byte, so an empty name or one over 63 bytes is refused
    // before anything starts.
    if (table.empty() || table.size() > 63)
      throw EDatabaseError(std::string("Nome de tabela inválido: "_cp) + table);
    writeTpb += static_cast<char>(isc_tpb_lock_write);
    writeTpb += static_cast<char>(table.size());
    writeTpb += table;
    writeTpb += static_cast<char>(isc_tpb_protected);
  }
  const bool write = kind == TTransactionKind::tkWrite;
  ISC_STATUS_ARRAY status;
  // Starts one transaction on one attachment. A read transaction ignores reservedTables and the
  // time-out.
  isc_start_transaction(status, &FHandle, 1, &attachment.Handle(),
                        static_cast<unsigned short>(write ? writeTpb.size() : sizeof readTpb),
                        write ? writeTpb.data() : readTpb);
  Check(status);
}

TTransaction::~TTransaction() {
  ISC_STATUS_ARRAY status;
  // A successful commit zeroes the handle, so only a transaction that was never committed, or
  // whose commit failed, is rolled back here.
  if (FHandle) isc_rollback_transaction(status, &FHandle);
}

void TTransaction::Commit() {
  ISC_STATUS_ARRAY status;
  isc_commit_transaction(status, &FHandle);
  Check(status);
}

// ----------------------------------------------------------------- statement

struct TStatement::TImpl {
  // Held by reference, so the statement must not outlive its transaction.
  TTransaction& Transaction;
  isc_stmt_handle Handle = 0;
  // Starts with room for 16 columns and 8 parameters, and Prepare grows either one when the
  // statement needs more.
  TSqlda Out{16};
  TSqlda In{8};
  std::vector<TColumnInfo> Columns;
  std::vector<std::vector<char>> OutBuffers;
  std::vector<short> OutNulls;
  std::vector<std::vector<char>> InBuffers;
  std::vector<short> InNulls;
  int StatementType = 0;
  bool Singleton = false;  // EXECUTE PROCEDURE, INSERT ... RETURNING: one row, no cursor
  // Set by Execute of a singleton and cleared by the one Fetch that hands out its row.
  bool SingletonPending = false;

  explicit TImpl(TTransaction& transaction) : Transaction(transaction) {}

  void Prepare(const std::string& sql);
  void DescribeColumns();
  void DescribeParams();
  void BindParam(XSQLVAR& var, const TValue& value, std::size_t index);
  TValue ReadColumn(std::size_t index);
  std::string ReadBlob(const ISC_QUAD& id);
  ISC_QUAD WriteBlob(const std::string& text);
};

void TStatement::TImpl::Prepare(const std::string& sql) {
  ISC_STATUS_ARRAY status;
  isc_dsql_allocate_statement(status, &Transaction.Attachment().Handle(), &Handle);
  Check(status);
  isc_dsql_prepare(status, &Transaction.Handle(), &Handle, 0, sql.c_str(), KDialect, Out.Data);
  Check(status);
  // sqld is the count the statement needs and sqln the room available. A statement with 20 columns
  // and 16 slots means a resize and a second describe.
  if (Out.Data->sqld > Out.Data->sqln) {
    Out.Resize(Out.Data->sqld);
    isc_dsql_describe(status, &Handle, KDialect, Out.Data);
    Check(status);
  }
  isc_dsql_describe_bind(status, &Handle, KDialect, In.Data);
  Check(status);
  if (In.Data->sqld > In.Data->sqln) {
    In.Resize(In.Data->sqld);
    isc_dsql_describe_bind(status, &Handle, KDialect, In.Data);
    Check(status);
  }
  // The reply is the item byte, a two-byte little-endian length, and then the value.
  const char item = isc_info_sql_stmt_type;
  char info[16] = {};
  isc_dsql_sql_info(status, &Handle, 1, &item, sizeof info, info);
  Check(status);
  if (info[0] == isc_info_sql_stmt_type) {
    const short length = static_cast<short>(isc_vax_integer(info + 1, 2));
    StatementType = static_cast<int>(isc_vax_integer(info + 3, length));
  }
  // A procedure executed with outputs returns its one row through execute2 rather than through a
  // cursor.
  Singleton = StatementType == isc_info_sql_stmt_exec_procedure && Out.Data->sqld > 0;
  DescribeColumns();
  DescribeParams();
}

void TStatement::TImpl::DescribeColumns() {
  const int count = Out.Data->sqld;
  OutBuffers.assign(count, {});
  OutNulls.assign(count, 0);
  Columns.clear();
  for (int i = 0; i < count; ++i) {
    XSQLVAR& var = Out.Data->sqlvar[i];
    // The low bit of sqltype is the nullable flag, masked off to get the type.
    const int type = var.sqltype & ~1;
    std::size_t size = var.sqllen;
    // A VARYING buffer holds a two-byte length before the text, while a BOOLEAN takes one byte.
    if (type == SQL_VARYING) size += 2;
    if (type == SQL_BOOLEAN) size = 1;
    OutBuffers[i].assign(size + 1, 0);
    // The descriptor points into OutBuffers and OutNulls, so those vectors must not be reassigned
    // between fetches.
    var.sqldata = OutBuffers[i].data();
    var.sqlind = &OutNulls[i];
    var.sqltype |= 1;  // always ask for the null indicator
    Columns.push_back(DescribeColumn(var));
  }
}

void TStatement::TImpl::DescribeParams() {
  const int count = In.Data->sqld;
  // Only sized here. BindParam fills each buffer from the value on every Execute.
  InBuffers.assign(count, {});
  InNulls.assign(count, 0);
}

void TStatement::TImpl::BindParam(XSQLVAR& var, const TValue& value, std::size_t index) {
  auto& buffer = InBuffers[index];
  var.sqlind = &InNulls[index];
  InNulls[index] = 0;
  const int described = var.sqltype & ~1;
  if (IsNull(value)) {
    // A null keeps the described type with indicator -1 and a zeroed buffer at least as large as
    // the described value plus a VARYING length.
    buffer.assign(std::max<std::size_t>(8, static_cast<std::size_t>(var.sqllen) + 2), 0);
    var.sqldata = buffer.data();
    var.sqltype = static_cast<short>(described | 1);
    InNulls[index] = -1;
    return;
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Text for a BLOB parameter is first written as a blob in this transaction, and its id is then
    // bound.
    if (described == SQL_BLOB) {
      const ISC_QUAD id = WriteBlob(*text);
      buffer.assign(sizeof id, 0);
      std::memcpy(buffer.data(), &id, sizeof id);
      var.sqltype = SQL_BLOB | 1;
    } else {
      buffer.assign(text->begin(), text->end());
      buffer.push_back(0);
      // Text keeps the column's character set; into other types the server converts it.
      if (described != SQL_TEXT && described != SQL_VARYING) var.sqlsubtype = 0;
      var.sqltype = SQL_TEXT | 1;
      // Sent as fixed-length TEXT of the value's own length, with no terminator counted.
      var.sqllen = static_cast<short>(text->size());
    }
  } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    buffer.assign(sizeof(ISC_INT64), 0);
    std::memcpy(buffer.data(), whole, sizeof(ISC_INT64));
    var.sqltype = SQL_INT64 | 1;
    var.sqlscale = 0;
    var.sqllen = sizeof(ISC_INT64);
  } else if (const auto* real = std::get_if<double>(&value)) {
    buffer.assign(sizeof(double), 0);
    std::memcpy(buffer.data(), real, sizeof(double));
    var.sqltype = SQL_DOUBLE | 1;
    var.sqlscale = 0;
    var.sqllen = sizeof(double);
  } else {
    const TDateTime& stamp = std::get<TDateTime>(value);
    tm t = ToTm(stamp);
    ISC_TIMESTAMP encoded{};
    isc_encode_timestamp(&t, &encoded);
    // ISC_TIME counts tenths of milliseconds, so 250 ms adds 2500.
    encoded.timestamp_time += static_cast<ISC_TIME>(stamp.Millisecond * 10);
    buffer.assign(sizeof encoded, 0);
    std::memcpy(buffer.data(), &encoded, sizeof encoded);
    var.sqltype = SQL_TIMESTAMP | 1;
    var.sqllen = sizeof encoded;
  }
  var.sqldata = buffer.data();
}

TValue TStatement::TImpl::ReadColumn(std::size_t index) {
  const XSQLVAR& var = Out.Data->sqlvar[index];
  // A non-null BLOB column holds only its id, so the text is read through a blob handle.
  // ColumnValue converts every other type.
  if (OutNulls[index] >= 0 && (var.sqltype & ~1) == SQL_BLOB)
    return ReadBlob(*reinterpret_cast<const ISC_QUAD*>(var.sqldata));
  return ColumnValue(var, OutNulls[index]);
}

std::string TStatement::TImpl::ReadBlob(const ISC_QUAD& id) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  ISC_QUAD blobId = id;
  isc_open_blob2(status, &Transaction.Attachment().Handle(), &Transaction.Handle(), &blob, &blobId, 0,
                 nullptr);
  Check(status);
  std::string text;
  char segment[32768];
  for (;;) {
    unsigned short length = 0;
    const ISC_STATUS result = isc_get_segment(status, &blob, &length, sizeof segment, segment);
    // isc_segment means only part of a segment fitted and more follows. Any other nonzero result
    // ends the loop.
    if (result != 0 && result != isc_segment) break;
    text.append(segment, length);
  }
  // End of blob is the normal stop. Any other status is thrown after the blob is closed.
  const bool ended = status[1] == isc_segstr_eof;
  ISC_STATUS_ARRAY closeStatus;
  // Closed with its own status so that the read status stays intact for Check.
  isc_close_blob(closeStatus, &blob);
  if (!ended) Check(status);
  return text;
}

ISC_QUAD TStatement::TImpl::WriteBlob(const std::string& text) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  isc_create_blob2(status, &Transaction.Attachment().Handle(), &Transaction.Handle(), &blob, &id, 0, nullptr);
  Check(status);
  // Written in pieces of at most 32768 bytes, as a segment length is an unsigned short. 70000
  // bytes go as 32768, 32768 and 4464.
  for (std::size_t at = 0; at < text.size(); at += 32768) {
    const auto length = static_cast<unsigned short>(std::min<std::size_t>(32768, text.size() - at));
    isc_put_segment(status, &blob, length, text.data() + at);
    if (status[0] == 1 && status[1]) {
      // A failed write cancels the blob before the error is thrown.
      ISC_STATUS_ARRAY cancelStatus;
      isc_cancel_blob(cancelStatus, &blob);
      Check(status);
    }
  }
  isc_close_blob(status, &blob);
  Check(status);
  return id;
}

TStatement::TStatement(TTransaction& transaction, const std::string& sql)
    : FImpl(std::make_unique<TImpl>(transaction)) {
  FImpl->Prepare(sql);
}

TStatement::~TStatement() {
  ISC_STATUS_ARRAY status;
  // DSQL_drop frees the statement handle along with any cursor still open.
  if (FImpl->Handle) isc_dsql_free_statement(status, &FImpl->Handle, DSQL_drop);
}

const std::vector<TColumnInfo>& TStatement::Columns() const {
  return FImpl->Columns;
}

std::size_t TStatement::ParamCount() const {
  return static_cast<std::size_t>(FImpl->In.Data->sqld);
}

void TStatement::Execute(const std::vector<TValue>& params) {
  auto& impl = *FImpl;
  // Every parameter must be given, in order, and a mismatched count throws before anything is
  // bound.
  if (params.size() != ParamCount())
    throw EDatabaseError("O comando espera " + std::to_string(ParamCount()) + " parâmetro(s), recebeu " +
                         std::to_string(params.size()));
  for (std::size_t i = 0; i < params.size(); ++i) impl.BindParam(impl.In.Data->sqlvar[i], params[i], i);
  ISC_STATUS_ARRAY status;
  // A statement without parameters is executed with no input descriptor.
  XSQLDA* in = params.empty() ? nullptr : impl.In.Data;
  if (impl.Singleton) {
    // execute2 fills Out with the singleton's one row at once, so Fetch then only reads it.
    isc_dsql_execute2(status, &impl.Transaction.Handle(), &impl.Handle, KDialect, in, impl.Out.Data);
    impl.SingletonPending = true;
  } else {
    isc_dsql_execute(status, &impl.Transaction.Handle(), &impl.Handle, KDialect, in);
  }
  Check(status);
}

bool TStatement::Fetch(std::vector<TValue>& row) {
  auto& impl = *FImpl;
  if (impl.Singleton) {
    if (!impl.SingletonPending) return false;
    impl.SingletonPending = false;
  } else {
    // A statement with no columns has nothing to fetch.
    if (impl.Columns.empty()) return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, &impl.Handle, KDialect, impl.Out.Data);
    // 100 is the API's end-of-cursor result, not an error.
    if (result == 100) return false;
    Check(status);
  }
  // row is resized and overwritten, so the caller may reuse one vector across fetches.
  row.resize(impl.Columns.size());
  for (std::size_t i = 0; i < impl.Columns.size(); ++i) row[i] = impl.ReadColumn(i);
  return true;
}

long TStatement::AffectedRows() {
  const char item = isc_info_sql_records;
  char info[64] = {};
  ISC_STATUS_ARRAY status;
  isc_dsql_sql_info(status, &FImpl->Handle, 1, &item, sizeof info, info);
  Check(status);
  if (info[0] != isc_info_sql_records) return 0;
  long total = 0;
  // Skips the records item byte and its two-byte length. Each entry after that is a kind byte, a
  // two-byte length and the count.
  const char* p = info + 3;
  // Stops at isc_info_end, or before an entry could run past the buffer.
  while (*p != isc_info_end && p < info + sizeof info - 7) {
    const char kind = *p++;
    const short length = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    const long count = isc_vax_integer(p, length);
    p += length;
    // Select counts are left out, so a SELECT reports 0 and an UPDATE of 3 rows reports 3.
    if (kind == isc_info_req_update_count || kind == isc_info_req_delete_count ||
        kind == isc_info_req_insert_count)
      total += count;
  }
  return total;
}

}  // namespace pdvconf::fb
