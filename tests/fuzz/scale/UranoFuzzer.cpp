// One reply of a Urano scale, as the line delivers it, cut and converted.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/Urano.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  // "S" and every other letter give 0: Urano never reports an overload.
  fuzz::CheckWeight(TBalancaUrano::Convert(fuzz::AsText(data, size)),
                    {KWeightNone, KWeightUnstable, KWeightNegative, KWeightFailed});
  return 0;
}
