#include "qtadapters/QtText.h"

#include <QList>

#include "util/Cp1252.h"

namespace pdvconf {

QString Cp1252ToQString(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text)
    out.append(QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)))));
  return out;
}

std::string QStringToCp1252(const QString& text, char replacement) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // Through UCS-4, so that a character outside the BMP becomes one replacement, not two.
  for (char32_t cp : text.toUcs4()) {
    const int byte = CodePointToCp1252(cp);
    out += byte < 0 ? replacement : static_cast<char>(static_cast<unsigned char>(byte));
  }
  return out;
}

}  // namespace pdvconf
