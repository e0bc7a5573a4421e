// The type rules of the parameter pages on any typed value: a value stored
// under its type must come back unchanged when stored again, whichever the
// regional decimal separator. The first byte picks the type and the separator.

#include <cstdlib>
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

  const std::string stored = ApplyParameterType(tipo, valor, settings);
  if (ApplyParameterType(tipo, stored, settings) != stored) std::abort();
  if (tipo == "I" && stored != std::to_string(LeadingInteger(valor))) std::abort();

  const std::string conta = ApplyAccountRule("2.42", valor);
  if (ApplyAccountRule("2.42", conta) != conta) std::abort();
  if (ApplyAccountRule("1.01", valor) != valor) std::abort();

  const std::string balanca = ScaleSettingValue(valor);
  if (balanca.empty() || ScaleSettingValue(balanca) != balanca) std::abort();
  return 0;
}
