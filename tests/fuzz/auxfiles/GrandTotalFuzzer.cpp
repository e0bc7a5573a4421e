// Any content of a grand-total file "GT_<serial>.cfg", read back as the
// printer's grand total.

#include <cstdlib>

#include "auxfiles/GrandTotalFile.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string serie = "BE050975610000000001";
  fuzz::TFuzzFolder::Write(GrandTotalFileName(serie), fuzz::AsText(data, size));
  // Any byte may come out of the unscrambling; only the file's presence is sure.
  if (!ReadGrandTotal(serie, fuzz::TFuzzFolder::Path())) std::abort();
  return 0;
}
