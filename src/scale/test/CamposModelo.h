#pragma once
// The field template of the scale messages (parameter "1.03"): a text laid
// over a message in which the letters P mark the weight's digits and the
// letters V the value's. A field spans from the first to the last occurrence
// of its letter, whatever stands between.

#include <cstdint>
#include <string>
#include <string_view>

namespace pdvconf {

struct TCampoModelo {
  int Inicio = 0;  ///< first position, counting from 1; 0 when the letter is absent
  int Fim = 0;     ///< last position; 0 when the letter is absent
  bool Presente() const { return Inicio > 0; }
};

/// The field of Letra in Modelo.
TCampoModelo CampoDoModelo(std::string_view Modelo, char Letra);

/// Copy(Text, Inicio, Count) as the system's text routines take it: positions
/// from 1, a start before 1 counts as 1, a count of 0 or less gives nothing,
/// and whatever lies beyond the text is left out.
std::string CopiaTexto(std::string_view Text, int Inicio, int Count);

}  // namespace pdvconf
