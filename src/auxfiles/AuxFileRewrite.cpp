#include "auxfiles/AuxFileRewrite.h"

#include "auxfiles/AuxFile.h"
#include "auxfiles/StationRecord.h"
#include "data/DataModule.h"
#include "util/AtomicFile.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {

namespace {
constexpr std::size_t KHeadLines = 11;
// The three line numbers below are 1-based, so each is used with "- 1" as an index into the lines
// vector.
constexpr std::size_t KConfNumberLine = 3;
constexpr std::size_t KModuleLine = 7;
constexpr std::size_t KTefLine = 11;

// The configuration number is compared as text of any length: the column is
// only four characters wide, and a parameter typed after it would refuse a
// longer number instead of matching no row.
constexpr const char* KThisStationSql =
    "select cod_nacional,tipo,marca,MODELO_ECF,VERSAO_SB,DATA_SB,HORA_SB from cupom_impressoras "
    "where serie_int=cast(:SERIE_INT as varchar(32765))";
// Takes every column, because TPrinterColumns looks up fifteen of them by name. Written-off
// printers are not filtered out here; AppendOtherStationRecord marks them instead.
constexpr const char* KOtherStationsSql =
    "select * from cupom_impressoras where serie_int<>cast(:SERIE_INT as varchar(32765))";

// Closes the query however the reading ends.
class TOpenQuery {
 public:
  // Closing first resets a query that an earlier user left open, so the new SQL and parameter
  // apply. The parameter is bound after the SQL is added so that the name SERIE_INT exists.
  TOpenQuery(TQuery& query, const char* sql, const std::string& confNumber) : FQuery(query) {
    FQuery.Close();
    FQuery.SQL.Clear();
    FQuery.SQL.Add(sql);
    FQuery.ParamByName("SERIE_INT").SetAsString(confNumber);
    FQuery.Open();
  }
  // Runs on normal exit and on an exception from the reading, so QUECON3 is never left open.
  // Errors from Close are swallowed because a destructor must not throw during unwinding.
  ~TOpenQuery() {
    try {
      FQuery.Close();
    } catch (...) {  // closing a read-only query has nothing left to lose
    }
  }
  TOpenQuery(const TOpenQuery&) = delete;
  TOpenQuery& operator=(const TOpenQuery&) = delete;

 private:
  TQuery& FQuery;
};

// A null date gives an empty value rather than a formatted zero date.
std::string DateText(const TField& field, const TRegionalSettings& settings) {
  if (field.IsNull()) return {};
  return FormatDateTime(settings, field.AsDateTime());
}

// Reads only the current row. The caller uses just the first row the query returns.
TFiscalData ReadFiscalData(TDataSet& data, const TRegionalSettings& settings) {
  return {data.FieldByName("COD_NACIONAL").AsString(), data.FieldByName("TIPO").AsString(),
          data.FieldByName("MARCA").AsString(),        data.FieldByName("MODELO_ECF").AsString(),
          data.FieldByName("VERSAO_SB").AsString(),    DateText(data.FieldByName("DATA_SB"), settings),
          data.FieldByName("HORA_SB").AsString()};
}

// The columns of every row, looked up once per query rather than once per row.
struct TPrinterColumns {
  // Each reference points into the open dataset's fields, so the object must not be used after its
  // TOpenQuery closes the query.
  explicit TPrinterColumns(TDataSet& data)
      : SerieInt(data.FieldByName("SERIE_INT")),
        Porta(data.FieldByName("PORTA")),
        Modelo(data.FieldByName("MODELO")),
        Vias(data.FieldByName("VIAS")),
        Serie(data.FieldByName("SERIE")),
        Baixada(data.FieldByName("BAIXADA")),
        Loja(data.FieldByName("LOJA")),
        Ecf(data.FieldByName("ECF")),
        CodNacional(data.FieldByName("COD_NACIONAL")),
        Tipo(data.FieldByName("TIPO")),
        Marca(data.FieldByName("MARCA")),
        ModeloEcf(data.FieldByName("MODELO_ECF")),
        VersaoSb(data.FieldByName("VERSAO_SB")),
        DataSb(data.FieldByName("DATA_SB")),
        HoraSb(data.FieldByName("HORA_SB")) {}

  // Reads the row the dataset is positioned on; it is called once per row inside the loop of
  // SaveAuxFile.
  TPrinterRow Read(const TRegionalSettings& settings) const {
    return {SerieInt.AsString(),
            Porta.AsString(),
            Modelo.AsString(),
            Vias.AsString(),
            Serie.AsString(),
            Baixada.AsString(),
            Loja.AsString(),
            Ecf.AsString(),
            {CodNacional.AsString(), Tipo.AsString(), Marca.AsString(), ModeloEcf.AsString(),
             VersaoSb.AsString(), DateText(DataSb, settings), HoraSb.AsString()}};
  }

  TField &SerieInt, &Porta, &Modelo, &Vias, &Serie, &Baixada, &Loja, &Ecf;
  TField &CodNacional, &Tipo, &Marca, &ModeloEcf, &VersaoSb, &DataSb, &HoraSb;
};
}  // namespace

// The head is read before any query runs, so a missing file raises before the database or the disk
// is touched.
void RewriteAuxFile(TDados& dados, const TRegionalSettings& settings, const std::filesystem::path& folder) {
  // Reads before it writes: a missing file ends the rewrite here.
  SaveAuxFile(dados, settings, ReadTextLines(AuxFilePath(folder), KHeadLines), folder);
}

void SaveAuxFile(TDados& dados, const TRegionalSettings& settings, std::vector<std::string> head,
                 const std::filesystem::path& folder) {
  std::vector<std::string> lines = std::move(head);
  lines.resize(KHeadLines);  // a short file carries empty lines
  const std::string confNumber = ConfNumberOf(lines[KConfNumberLine - 1]);
  // Copied by value: the push_backs below can reallocate lines, which would leave a reference into
  // it dangling.
  const std::string moduleLine = lines[KModuleLine - 1];
  const std::string tefLine = lines[KTefLine - 1];

  TQuery& query = dados.QUECON3;
  {
    TOpenQuery open(query, KThisStationSql, confNumber);
    AppendFiscalLines(lines, query.Eof() ? TFiscalData{} : ReadFiscalData(query, settings));
  }
  {
    // Reuses the same query object; the previous block's TOpenQuery has already closed it.
    TOpenQuery open(query, KOtherStationsSql, confNumber);
    const TPrinterColumns columns(query);
    // First() makes sure reading starts at the first row, and each row appends 17 lines.
    for (query.First(); !query.Eof(); query.Next())
      AppendOtherStationRecord(lines, columns.Read(settings), moduleLine, tefLine);
  }
  // The lines are joined with CR LF and written in one step, so an exception anywhere above leaves
  // the old file untouched.
  WriteFileAtomically(AuxFilePath(folder), JoinCrLf(lines));
}

void RewriteAuxFile() {
  // Refuses to run without the global data module instead of dereferencing a null pointer.
  if (Dados == nullptr) throw EDatabaseError("RewriteAuxFile: the data module does not exist");
  RewriteAuxFile(*Dados, TRegionalSettings::FromEnvironment());
}

}  // namespace pdvconf
