#include "scale/ReadingStatus.h"

#include <cmath>

#include "util/Cp1252.h"

namespace pdvconf {

std::optional<std::string> ReadingStatusText(double peso, double pesoLido) {
  if (peso > 0) return std::string("Leitura OK !");
  // Compared as doubles: a wild value must not overflow an integer cast.
  const double code = std::trunc(pesoLido);
  if (code == 0) return std::string("TimeOut! Coloque o produto sobre a Balança!"_cp);
  if (code == -1) return std::string("Peso Instavel! Tente Nova Leitura");
  if (code == -2) return std::string("Peso Negativo!");
  if (code == -10) return std::string("Sobrepeso !");
  return std::nullopt;
}

}  // namespace pdvconf
