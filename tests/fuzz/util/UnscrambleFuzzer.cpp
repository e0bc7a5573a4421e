// Unscramble on any stored value, and both scramblings undone by it.

#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzInput.h"
#include "util/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string_view text = fuzz::AsText(data, size);
  const std::string plain = Unscramble(text);
  if (plain.size() != (text.empty() ? 0 : text.size() - 1)) std::abort();
  if (Unscramble(Scramble(text)) != text) std::abort();
  if (Unscramble(ScrambleByFirstChar(text)) != text) std::abort();
  return 0;
}
