/*
 * Finds where a template letter's field lies and cuts text by 1-based positions, the form that the
 * template and the message copies both use.
 */
#include "scale/test/CamposModelo.h"

#include <algorithm>

namespace pdvconf {

TCampoModelo CampoDoModelo(std::string_view Modelo, char Letra) {
  const std::size_t first = Modelo.find(Letra);
  if (first == std::string_view::npos) return {};
  // A letter first at index 3 and last at index 5 of "xxxPPPx" gives Inicio 4, Fim 6.
  return {static_cast<int>(first) + 1, static_cast<int>(Modelo.rfind(Letra)) + 1};
}

std::string CopiaTexto(std::string_view Text, int Inicio, int Count) {
  Inicio = std::max(Inicio, 1);
  if (Count <= 0 || static_cast<std::size_t>(Inicio) > Text.size()) return {};
  return std::string(Text.substr(static_cast<std::size_t>(Inicio) - 1, static_cast<std::size_t>(Count)));
}

}  // namespace pdvconf
