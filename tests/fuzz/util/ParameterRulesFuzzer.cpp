// The type rules of the parameter pages on any typed value: a value stored
// under its type must fit VALOR and come back unchanged when stored again,
// whichever the regional decimal separator. The first byte picks the type and
// the separator.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "fuzz/support/FuzzInput.h"
#include "util/LeadingInteger.h"
#include "util/ParameterRules.h"
#include "util/RegionalSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  if (size == 0) return 0;
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  if (data[0] & 1) settings.DecimalSeparator = '.', settings.ThousandSeparator = ',';
  static constexpr const char* KTypes[] = {"N", "I", "S", "D"};
  const std::string tipo = KTypes[(data[0] >> 1) & 3];
  const std::string_view valor = fuzz::AsText(data + 1, size - 1);

  constexpr std::size_t KValueLength = 100;
  std::string stored;
  try {
    stored = ApplyParameterType(tipo, valor, settings, KValueLength);
  } catch (const EParameterValue&) {
    // Refused only for a type that converts, and for an integer only beyond 64 bits.
    if (tipo != "N" && tipo != "I") std::abort();
    constexpr std::int64_t KLimit = std::numeric_limits<std::int64_t>::max();
    if (const std::int64_t whole = LeadingInteger(valor); tipo == "I" && whole > -KLimit && whole < KLimit)
      std::abort();
    return 0;
  }
  if (stored.size() > KValueLength && (tipo == "N" || tipo == "I")) std::abort();
  if (ApplyParameterType(tipo, stored, settings, KValueLength) != stored) std::abort();
  constexpr std::int64_t KLimit = std::numeric_limits<std::int64_t>::max();  // where LeadingInteger stops
  if (const std::int64_t whole = LeadingInteger(valor);
      tipo == "I" && whole > -KLimit && whole < KLimit && stored != std::to_string(whole))
    std::abort();

  const std::string conta = ApplyAccountRule("2.42", valor);
  if (ApplyAccountRule("2.42", conta) != conta) std::abort();
  if (ApplyAccountRule("1.01", valor) != valor) std::abort();

  const std::string balanca = ScaleSettingValue(valor);
  if (balanca.empty() || ScaleSettingValue(balanca) != balanca) std::abort();
  return 0;
}
