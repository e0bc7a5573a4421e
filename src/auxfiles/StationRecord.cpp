/*
 * Appends station records to the lines of the auxiliary file. Every value from a printer row or
 * its fiscal data is scrambled, while the module line and the TEF line are copied as they are
 * already stored. A record is nine values, the seven fiscal values and the scrambled separator.
 */
#include "auxfiles/StationRecord.h"

#include "util/Util.h"

namespace pdvconf {

void AppendFiscalLines(std::vector<std::string>& lines, const TFiscalData& fiscal) {
  // The list's order fixes values 10 to 16 of the record; changing it moves the fields in the
  // file.
  for (const std::string* value : {&fiscal.CodNacional, &fiscal.Tipo, &fiscal.Marca, &fiscal.ModeloEcf,
                                   &fiscal.VersaoSb, &fiscal.DataSb, &fiscal.HoraSb})
    lines.push_back(Scramble(*value));
  lines.push_back(Scramble(KStationSeparator));
}

void AppendOtherStationRecord(std::vector<std::string>& lines, const TPrinterRow& row,
                              const std::string& moduleLine, const std::string& tefLine) {
  lines.push_back(Scramble(row.SerieInt));
  lines.push_back(Scramble(row.Porta));
  lines.push_back(Scramble(row.Modelo));
  lines.push_back(Scramble(row.Vias));
  // Copied without scrambling, because it comes from this workstation's file already scrambled.
  lines.push_back(moduleLine);
  // Only an upper-case "S" marks a written-off printer.
  lines.push_back(Scramble(row.Baixada == "S" ? "BX-" + row.Serie : row.Serie));
  lines.push_back(Scramble(row.Loja));
  lines.push_back(Scramble(row.Ecf));
  lines.push_back(tefLine);
  AppendFiscalLines(lines, row.Fiscal);
}

}  // namespace pdvconf
