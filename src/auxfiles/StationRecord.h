#pragma once
// A station record: the 17 lines of the auxiliary file that describe one
// printer configuration, each value scrambled.
//   1 configuration number   2 printer port    3 model identifier
//   4 TEF receipt copies     5 module code     6 ECF serial number
//   7 store number           8 ECF number      9 TEF module
//  10..16 the printer's fiscal data (national code .. basic software time)
//  17 the separator

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pdvconf {

inline constexpr std::size_t KStationRecordLines = 17;
inline constexpr std::string_view KStationSeparator = "--------------//---------------";

/// A printer's fiscal data, as texts ready to be written (the date already in
/// the regional short date).
struct TFiscalData {
  std::string CodNacional;
  std::string Tipo;
  std::string Marca;
  std::string ModeloEcf;
  std::string VersaoSb;
  std::string DataSb;
  std::string HoraSb;
};

/// One row of CUPOM_IMPRESSORAS as another printer's record needs it.
struct TPrinterRow {
  std::string SerieInt;
  std::string Porta;
  std::string Modelo;
  std::string Vias;  // decimal text; empty when null
  std::string Serie;
  std::string Baixada;  // "S" marks a written-off printer
  std::string Loja;
  std::string Ecf;
  TFiscalData Fiscal;
};

/// Appends the fiscal data and the separator (values 10 to 17), scrambled.
void AppendFiscalLines(std::vector<std::string>& lines, const TFiscalData& fiscal);

/// Appends another printer's 17 lines. moduleLine and tefLine are this
/// workstation's lines 7 and 11, copied as stored (already scrambled).
void AppendOtherStationRecord(std::vector<std::string>& lines, const TPrinterRow& row,
                              const std::string& moduleLine, const std::string& tefLine);

}  // namespace pdvconf
