// One reply of a Toledo scale, as the line delivers it, cut and converted.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/Toledo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  fuzz::CheckWeight(TBalancaToledo::Convert(fuzz::AsText(data, size)));
  return 0;
}
