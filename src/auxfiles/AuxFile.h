#pragma once
// "Arquivo_auxiliar.txt": this workstation's printer configuration and a
// record of every other printer, one scrambled value per line, for the other
// programs of the installation. This program reads back lines 1 to 11 only:
//   1      the requirement file's digest, scrambled by its first character
//   2      the plain text "1-"
//   3..11  this workstation's fields as the main window shows them
// Lines 12 on are written from the printer table (see RewriteAuxFile).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pdvconf {

inline constexpr std::string_view KAuxFileName = "Arquivo_auxiliar.txt";

/// The workstation's business module, stored on line 7 as "1", "2" or "3"
/// (Varejo, Posto Combustível, Prestação de Serviços).
enum TBusinessModule { bmRetail, bmFuelStation, bmServices };

/// "1" Varejo, "2" Posto Combustível; any other code is Prestação de Serviços.
TBusinessModule BusinessModuleFromCode(std::string_view code);
/// "1", "2" or "3".
std::string BusinessModuleCode(TBusinessModule module);
/// "Varejo", "Posto Combustível" or "Prestação de Serviços" (CP1252).
std::string BusinessModuleName(TBusinessModule module);

/// The nine station fields of lines 3 to 11, as the main window fills and
/// reads them (plain texts, not scrambled).
struct TStationFields {
  std::string Serie;   // configuration number (serie)
  std::string Porta;   // printer port (porta)
  std::string Modelo;  // model identifier (text of combo)
  std::string Vias;    // TEF receipt copies (vias)
  TBusinessModule Module = bmRetail;
  std::string NroSerie;   // ECF serial number (nro_serie)
  std::string NroOrdem;   // store number (nro_ordem)
  std::string NroECF;     // ECF number (nro_ECF)
  std::string ModuloTEF;  // TEF module (text of ComboBox1)

  friend bool operator==(const TStationFields&, const TStationFields&) = default;
};

/// The auxiliary file in folder, matched without regard to case.
std::filesystem::path AuxFilePath(const std::filesystem::path& folder = ".");

/// Fills fields from lines 3 to 11 when the auxiliary file exists (missing
/// lines read as empty values). Without the file, only the configuration
/// number, port, model and copies get their defaults ("0001", "COM1",
/// "ecfBematech", "1"); the other fields keep what they hold. Throws
/// EInOutError when the file exists but cannot be read.
void LoadAuxFile(TStationFields& fields, const std::filesystem::path& folder = ".");

/// Writes lines 1 to 11 as the whole file: the current digest line when the
/// file exists, else the requirement file's (RequirementDigestLine); "1-"; then
/// each field scrambled. The old file is replaced only once the new one is
/// complete; on any error it stays as it was.
void WriteAuxFileHead(const TStationFields& fields, const std::filesystem::path& folder = ".");

/// The head lines (1 to 11) the write above produces for a digest line.
std::vector<std::string> AuxFileHeadLines(const std::string& digestLine, const TStationFields& fields);

/// Lines 1 to 11 as WriteAuxFileHead would write them in folder, and as they
/// would be read back from the file, computed without writing anything: the
/// save hands them to the rewrite, which writes the whole file in one step.
/// Throws as WriteAuxFileHead does when the digest line cannot be had.
std::vector<std::string> AuxFileHead(const TStationFields& fields, const std::filesystem::path& folder = ".");

}  // namespace pdvconf
