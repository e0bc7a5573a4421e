// One reply of a Urano scale, as the line delivers it, cut and converted.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/Urano.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  fuzz::CheckWeight(TBalancaUrano::Convert(fuzz::AsText(data, size)));
  return 0;
}
