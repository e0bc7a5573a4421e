#pragma once
// The one boundary between the system's CP1252 texts and Qt's strings. Every
// window converts here and nowhere else.

#include <QString>

#include <string>
#include <string_view>

namespace pdvconf {

/// CP1252 bytes to a QString; every byte has a character, so nothing is lost.
QString Cp1252ToQString(std::string_view text);

/// A QString to CP1252 bytes; characters that CP1252 lacks become `replacement`.
std::string QStringToCp1252(const QString& text, char replacement = '?');

}  // namespace pdvconf
