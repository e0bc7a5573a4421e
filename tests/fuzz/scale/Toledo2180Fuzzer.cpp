// What a Toledo 2180 sends after one request: CR-terminated lines, each cut
// after its grave accent and converted.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WeightCheck.h"
#include "scale/Toledo2180.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  std::string_view rest = fuzz::AsText(data, size);
  while (!rest.empty()) {
    const auto end = rest.find('\r');
    // A line is a weight, a negative weight or nothing; the unsteady code
    // comes only from lines that disagree.
    fuzz::CheckWeight(TBalancaToledo2180::ConvertLine(rest.substr(0, end)), {KWeightNone, KWeightNegative});
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return 0;
}
