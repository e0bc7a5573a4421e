#include "auxfiles/AuxFile.h"

#include <system_error>

#include "auxfiles/InstallationFiles.h"
#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/FileNames.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {

TBusinessModule BusinessModuleFromCode(std::string_view code) {
  // Only the exact texts "1" and "2" are recognised; an empty line from a short file yields
  // bmServices.
  if (code == "1") return bmRetail;
  if (code == "2") return bmFuelStation;
  return bmServices;
}

std::string BusinessModuleName(TBusinessModule module) {
  switch (module) {
    case bmRetail:
      return "Varejo";
    case bmFuelStation:
      return std::string("Posto Combustível"_cp);
    default:
      return std::string("Prestação de Serviços"_cp);
  }
}

std::string BusinessModuleCode(TBusinessModule module) {
  switch (module) {
    case bmRetail:
      return "1";
    case bmFuelStation:
      return "2";
    default:
      return "3";
  }
}

std::filesystem::path AuxFilePath(const std::filesystem::path& folder) {
  return ResolveFileName(folder, KAuxFileName);
}

void LoadAuxFile(TStationFields& fields, const std::filesystem::path& folder) {
  const auto path = AuxFilePath(folder);
  std::error_code error;
  // A failed existence check counts as a missing file, so the defaults are applied instead of an
  // error.
  if (!std::filesystem::exists(path, error)) {
    fields.Serie = "0001";
    fields.Porta = "COM1";
    fields.Modelo = "ecfBematech";
    fields.Vias = '1';
    return;
  }
  const auto lines = ReadTextLines(path, 11);
  auto value = [&](std::size_t n) { return Unscramble(LineAt(lines, n)); };
  fields.Serie = value(3);
  fields.Porta = value(4);
  fields.Modelo = value(5);
  fields.Vias = value(6);
  fields.Module = BusinessModuleFromCode(value(7));
  fields.NroSerie = value(8);
  fields.NroOrdem = value(9);
  fields.NroECF = value(10);
  fields.ModuloTEF = value(11);
}

std::vector<std::string> AuxFileHeadLines(const std::string& digestLine, const TStationFields& fields) {
  return {digestLine,
          "1-",
          Scramble(fields.Serie),
          Scramble(fields.Porta),
          Scramble(fields.Modelo),
          Scramble(fields.Vias),
          Scramble(BusinessModuleCode(fields.Module)),
          Scramble(fields.NroSerie),
          Scramble(fields.NroOrdem),
          Scramble(fields.NroECF),
          Scramble(fields.ModuloTEF)};
}

namespace {
// The digest is taken once, when the file is first made; later writes carry
// its first line over as stored.
std::string DigestLine(const std::filesystem::path& path, const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::exists(path, error) ? LineAt(ReadTextLines(path, 1), 1)
                                              : RequirementDigestLine(folder);
}

constexpr std::size_t KHeadLines = 11;
}  // namespace

void WriteAuxFileHead(const TStationFields& fields, const std::filesystem::path& folder) {
  const auto path = AuxFilePath(folder);
  WriteFileAtomically(path, JoinCrLf(AuxFileHeadLines(DigestLine(path, folder), fields)));
}

std::vector<std::string> AuxFileHead(const TStationFields& fields, const std::filesystem::path& folder) {
  const auto path = AuxFilePath(folder);
  // A value whose scrambling could not keep clear of CR and LF splits its
  // line in the file; the head is taken as the file would give it back.
  auto lines = SplitTextLines(JoinCrLf(AuxFileHeadLines(DigestLine(path, folder), fields)), KHeadLines);
  // Makes exactly eleven entries whatever the split returned, padding with empty strings when it
  // gave fewer.
  lines.resize(KHeadLines);
  return lines;
}

}  // namespace pdvconf
