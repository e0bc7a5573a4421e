// The number conversions of the scale replies and the cutting helpers, on any
// text: what converts must read back the same from its own shortest form.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzInput.h"
#include "scale/DecimalRule.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "util/AsciiCase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string_view text = pdvconf::fuzz::AsText(data, size);

  if (const auto whole = WholeFromText(text)) {
    if (WholeFromText(std::to_string(*whole)) != whole) std::abort();
  }
  if (const auto real = RealFromText(text)) {
    if (!std::isfinite(*real)) std::abort();
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, *real);
    if (RealFromText(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer))) != real)
      std::abort();
  }
  for (const int divisor : {100, 1000})
    if (const auto peso = ApplyDecimalRule(text, divisor); peso && !std::isfinite(*peso)) std::abort();
  ErrorLetterCode(text, "INS");

  // The cutting helpers with positions and counts taken from the text itself.
  const long long index = size > 0 ? static_cast<signed char>(data[0]) : 0;
  const long long count = size > 1 ? static_cast<signed char>(data[1]) : 0;
  if (Copy(text, index, count).size() > text.size()) std::abort();
  const int at = Pos(text.substr(text.size() / 2), text);
  if (at < 0 || static_cast<std::size_t>(at) > text.size()) std::abort();
  if (NormalizeDecimalSeparators(text).size() != text.size() ||
      pdvconf::UpperAscii(text).size() != text.size())
    std::abort();
  return 0;
}
