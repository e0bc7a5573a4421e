#pragma once
// How the scale subcommands print a reading: for a person, with the regional
// separators of the user's locale, or as one JSON line for scripts.

#include <exception>
#include <iosfwd>
#include <string>

#include "util/RegionalSettings.h"

namespace pdvconf::tool {

/// A weight with three decimals and thousands separators ("1.234,500"), in CP1252.
std::string FormatWeight(double peso, const TRegionalSettings& regional);

/// A weight in kilograms, or a code with its meaning ("-1 (peso instável)"),
/// for the terminal.
std::string WeightText(double peso, const TRegionalSettings& regional);
/// A number as JSON writes it: the shortest text that reads back the same,
/// "null" for what JSON cannot carry.
std::string JsonNumber(double value);

/// One reading as the subcommands print it.
struct TScaleReading {
  std::string ModelName;  // CP1252
  double Weight = 0;
  std::string Reply;  // raw bytes
};

/// Several lines: model, weight (or the code and its meaning), the reply in
/// visible form and the status line (left out where the status would not change).
void PrintReadingPlain(std::ostream& out, const TScaleReading& reading, const TRegionalSettings& regional);
/// One line: {"modelo": ..., "peso": ..., "resposta": ..., "status": ...}.
void PrintReadingJson(std::ostream& out, const TScaleReading& reading);
/// One short line for monitoring: weight or code, visible reply, status.
void PrintReadingLine(std::ostream& out, const TScaleReading& reading, const TRegionalSettings& regional);

/// A CP1252 message made printable on the UTF-8 terminal.
std::string ForTerminal(const std::string& cp1252);

/// The message of a failed reading for the terminal, followed by what the
/// user can do about it. Port is the name the user gave, when known: a line
/// the user may not open then names the group dialout only when the line
/// belongs to it, and a line that does not exist names the device the port
/// stands for (COM9 is /dev/ttyS8) and the command that lists the lines.
/// Without Port, a refused line always names dialout.
std::string FailureForTerminal(const std::exception& error, const std::string& port = {});

}  // namespace pdvconf::tool
