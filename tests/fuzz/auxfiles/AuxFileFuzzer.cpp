// Any content of "Arquivo_auxiliar.txt": loaded by the main window's reader,
// the configuration number reader and the support tool's decoder. A file that
// loads must load back the same after the main window saves it unchanged.

#include <cstdlib>

#include "auxfiles/AuxFile.h"
#include "auxfiles/AuxFileContents.h"
#include "fuzz/support/FuzzInput.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace {

// Scramble keeps a value on its line whenever some key turns none of its
// characters into CR or LF; only such values can come back from the file.
bool FitsOnALine(const std::string& value) {
  for (int key = 2; key <= 9; ++key) {
    bool fits = true;
    for (const char c : value) {
      const auto shifted = static_cast<unsigned char>(static_cast<unsigned char>(c) + 3 * key);
      fits = fits && shifted != '\r' && shifted != '\n';
    }
    if (fits) return true;
  }
  return false;
}

}  // namespace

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
    if (!FitsOnALine(*value)) return 0;
  WriteAuxFileHead(fields, folder);
  TStationFields again;
  LoadAuxFile(again, folder);
  if (!(again == fields)) std::abort();
  return 0;
}
