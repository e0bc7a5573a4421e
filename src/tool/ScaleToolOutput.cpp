/*
 * Formats scale readings and failures for the scale subcommands. Weights are formatted in CP1252
 * with the regional separators and only then converted to UTF-8 through ForTerminal. The three
 * printers share WeightText, TextoVisivel and ReadingStatusText and differ only in layout.
 * FailureForTerminal picks an errno from the exception and adds advice that depends on it and on
 * the port the user named.
 */
#include "tool/ScaleToolOutput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "scale/ReadingStatus.h"
#include "scale/TextoVisivel.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/system/PortNames.h"
#include "serial/system/SerialHint.h"
#include "serial/system/SerialLines.h"
#include "util/Cp1252.h"
#include "util/Json.h"

namespace pdvconf::tool {

namespace {

// The codes are compared exactly; any other value, a real weight included, gets nullptr.
const char* CodeMeaning(double peso) {
  if (peso == KWeightNone) return "sem peso";
  if (peso == KWeightUnstable) return "peso instável";
  if (peso == KWeightNegative) return "peso negativo";
  if (peso == KWeightFailed) return "leitura falhou";
  if (peso == KWeightOverload) return "sobrepeso";
  return nullptr;
}

}  // namespace

std::string WeightText(double peso, const TRegionalSettings& regional) {
  // The separators are CP1252 characters, as everywhere in the system.
  if (peso > 0) return ForTerminal(FormatWeight(peso, regional)) + " kg";
  // A non-positive value that is a code prints as its integer with the meaning, for example "-1
  // (peso instável)"; any other non-positive value, such as 0, is formatted with no "kg".
  if (const char* meaning = CodeMeaning(peso))
    return std::to_string(static_cast<int>(peso)) + " (" + meaning + ")";
  return ForTerminal(FormatWeight(peso, regional));
}

std::string JsonNumber(double value) {
  // Infinity and NaN have no JSON form.
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  // The shortest text that reads back as the same double; no locale involved.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatWeight(double peso, const TRegionalSettings& regional) {
  // Values outside this range are left to JsonNumber, keeping the llround below well within long
  // long.
  if (!std::isfinite(peso) || std::fabs(peso) >= 1e15) return JsonNumber(peso);
  // Worked example with "." thousands and "," decimals: 1234.5 gives 1234500 thousandths, whole
  // "1234" becomes "1.234", fraction "500", result "1.234,500"; 1234567 gets separators inserted
  // at 4 then at 1, "1.234.567".
  const long long thousandths = std::llround(std::fabs(peso) * 1000);
  std::string whole = std::to_string(thousandths / 1000);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), 1, regional.ThousandSeparator);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03lld", thousandths % 1000);
  // The minus sign is dropped when the value rounds to zero, so -0.0004 prints "0,000" instead of
  // "-0,000".
  return (peso < 0 && thousandths != 0 ? "-" : "") + whole + regional.DecimalSeparator + fraction;
}

std::string ForTerminal(const std::string& cp1252) {
  return Cp1252ToUtf8(cp1252);
}

void PrintReadingPlain(std::ostream& out, const TScaleReading& reading, const TRegionalSettings& regional) {
  const std::string visible = TextoVisivel(reading.Reply);
  out << "Modelo:   " << ForTerminal(reading.ModelName) << "\n"
      << "Peso:     " << WeightText(reading.Weight, regional) << "\n"
      << "Resposta: " << (visible.empty() ? "{vazio}" : visible) << "\n";
  if (const auto status = ReadingStatusText(reading.Weight, reading.Weight))
    out << "Status:   " << ForTerminal(*status) << "\n";
}

void PrintReadingJson(std::ostream& out, const TScaleReading& reading) {
  const auto status = ReadingStatusText(reading.Weight, reading.Weight);
  out << "{\"modelo\": " << JsonString(ForTerminal(reading.ModelName))
      << ", \"peso\": " << JsonNumber(reading.Weight)
      << ", \"resposta\": " << JsonString(TextoVisivel(reading.Reply))
      << ", \"status\": " << JsonString(status ? ForTerminal(*status) : std::string()) << "}\n";
}

void PrintReadingLine(std::ostream& out, const TScaleReading& reading, const TRegionalSettings& regional) {
  const std::string visible = TextoVisivel(reading.Reply);
  out << WeightText(reading.Weight, regional) << "  " << (visible.empty() ? "{vazio}" : visible);
  if (const auto status = ReadingStatusText(reading.Weight, reading.Weight))
    out << "  " << ForTerminal(*status);
  out << "\n";
}

std::string FailureForTerminal(const std::exception& error, const std::string& port) {
  int code = 0;
  // Only ESerialError and system_error values of the generic category give an errno; every other
  // failure leaves the code at 0 and gets no specific advice.
  if (const auto* serial = dynamic_cast<const ESerialError*>(&error))
    code = serial->Code;
  else if (const auto* system = dynamic_cast<const std::system_error*>(&error))
    code = system->code().default_error_condition().category() == std::generic_category()
               ? system->code().value()
               : 0;
  // With no port, only the general hint is given, which for a refused line names dialout.
  if (!port.empty()) {
    const std::string device = SerialDevicePath(port);
    const std::string message = ForTerminal(error.what());
    // Joining dialout only helps on a line of that group; elsewhere it would
    // send the technician the wrong way.
    if ((code == EACCES || code == EPERM) && !LacksDialoutFor(device))
      return message + "\nSem permissão de leitura e escrita em " + device +
             ", e o grupo dialout não dá acesso a esta linha: peça a permissão a quem administra a máquina.";
    // The message names the device when the port stood for another path, as COM9 for /dev/ttyS8.
    if (code == ENOENT)
      return message + "\n" +
             (device == port ? port + " não existe nesta máquina."
                             : "A porta " + port + " é " + device + ", que não existe nesta máquina.") +
             "\nUse \"pdvconf-tool portas\" para ver as linhas seriais desta máquina.";
  }
  // The fallback for any code the two cases above do not handle.
  return ForTerminal(WithSerialHint(error.what(), code));
}

}  // namespace pdvconf::tool
