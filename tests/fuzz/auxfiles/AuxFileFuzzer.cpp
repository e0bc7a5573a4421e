// Any content of "Arquivo_auxiliar.txt": loaded by the main window's reader,
// the configuration number reader and the support tool's decoder. A file that
// loads must load back the same after the main window saves it unchanged; the
// file that save wrote, decoded and written again with the same scrambling
// keys, must come out the same byte for byte; and the support tool's decoder
// must read from it the values the main window reads.

#include <cstdlib>
#include <vector>

#include "auxfiles/AuxFile.h"
#include "auxfiles/AuxFileContents.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/LineFit.h"
#include "util/TextFile.h"
#include "util/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const auto folder = fuzz::TFuzzFolder::Path();
  const auto path = fuzz::TFuzzFolder::Write(std::string(KAuxFileName), fuzz::AsText(data, size));

  TStationFields fields;
  LoadAuxFile(fields, folder);
  ReadConfNumber(folder);
  const auto contents = DecodeAuxFile(ReadTextLines(path));
  if (contents.ThisStation.size() != 17) std::abort();
  (void)HasAuxFileForm(contents);

  for (const auto* value : {&fields.Serie, &fields.Porta, &fields.Modelo, &fields.Vias, &fields.NroSerie,
                            &fields.NroOrdem, &fields.NroECF, &fields.ModuloTEF})
    if (!fuzz::FitsOnALine(*value)) return 0;
  // The keys are drawn from the input, so that the same fields written twice
  // with the same seed give the same bytes.
  const std::uint32_t seed = size > 0 ? data[0] : 0;
  SeedScramble(seed);
  WriteAuxFileHead(fields, folder);
  const std::string written = fuzz::TFuzzFolder::Read(path);
  TStationFields again;
  LoadAuxFile(again, folder);
  if (!(again == fields)) std::abort();

  SeedScramble(seed);
  WriteAuxFileHead(again, folder);
  if (fuzz::TFuzzFolder::Read(path) != written) std::abort();

  const auto decoded = DecodeAuxFile(ReadTextLines(path));
  const std::vector<std::string> shown = {
      again.Serie,    again.Porta,    again.Modelo, again.Vias,     BusinessModuleCode(again.Module),
      again.NroSerie, again.NroOrdem, again.NroECF, again.ModuloTEF};
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (decoded.ThisStation[i] != shown[i]) std::abort();
  return 0;
}
