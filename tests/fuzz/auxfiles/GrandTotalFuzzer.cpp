// Any content of a grand-total file "GT_<serial>.cfg", read back as the
// printer's grand total; and the input written as a grand total, which must
// read back the same.

#include <cstdlib>

#include "auxfiles/GrandTotalFile.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/LineFit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string serie = "BE050975610000000001";
  const auto& folder = fuzz::TFuzzFolder::Path();
  const std::string_view input = fuzz::AsText(data, size);
  fuzz::TFuzzFolder::Write(GrandTotalFileName(serie), input);
  // Any byte may come out of the unscrambling; only the file's presence is sure.
  if (!ReadGrandTotal(serie, folder)) std::abort();

  if (!fuzz::FitsOnALine(input)) return 0;
  WriteGrandTotal(serie, input, folder);
  if (ReadGrandTotal(serie, folder) != input) std::abort();
  return 0;
}
