// pdvconf-tool portas [--raiz-dev PASTA] [--raiz-sys PASTA]: the serial lines
// of this machine with what the system knows of each, so that a supervisor
// finds the line a scale is plugged into and sees why it cannot be opened.

#include <ostream>

#include "serial/system/SerialLines.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/Cp1252.h"

namespace pdvconf::tool {

namespace {
constexpr const char* KHelp =
    "Uso: pdvconf-tool portas [--raiz-dev PASTA] [--raiz-sys PASTA]\n"
    "Lista as linhas seriais desta máquina (/dev/ttyUSB*, /dev/ttyACM*, as /dev/ttyS*\n"
    "que têm UART, e os nomes estáveis de /dev/serial/by-id/), com o driver, o\n"
    "fabricante e o produto USB, e se o usuário atual pode abri-las.\n"
    "--raiz-dev PASTA e --raiz-sys PASTA procuram em outras pastas no lugar de /dev e /sys.\n"
    "Qualquer um destes nomes pode ser digitado em \"Porta Serial\" na página da balança.\n";

void PrintLine(const TSerialLine& line, std::ostream& out) {
  out << line.Device << "\n";
  if (!line.ByIdName.empty()) out << "  by-id:   " << line.ByIdName << "\n";
  out << "  driver:  " << (line.Driver.empty() ? "(desconhecido)" : line.Driver) << "\n";
  if (!line.UsbVendorId.empty()) {
    out << "  USB:     " << line.UsbVendorId << ":" << line.UsbProductId;
    if (!line.UsbManufacturer.empty()) out << " " << line.UsbManufacturer;
    if (!line.UsbProductName.empty()) out << " " << line.UsbProductName;
    out << "\n";
  }
  out << "  acesso:  " << Cp1252ToUtf8(SerialAccessText(line)) << "\n";
}

int RunPortas(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  TSerialLineRoots roots;
  // Other roots let the listing be shown on a prepared tree.
  try {
    TOptionParser()
        .Value("--raiz-dev", [&](const std::string& v) { roots.Dev = v; })
        .Value("--raiz-sys", [&](const std::string& v) { roots.Sys = v; })
        .Parse(args);
  } catch (const EToolUsage& e) {
    return ReportUsage(err, "portas", e.what());
  }
  const auto lines = ListSerialLines(roots);
  if (lines.empty()) out << "Nenhuma linha serial encontrada.\n";
  for (const auto& line : lines) PrintLine(line, out);
  return exOk;
}

const TToolCommandRegistrar KRegistrar({"portas", "Linhas seriais desta máquina e o acesso a elas",
                                        RunPortas});
}  // namespace

}  // namespace pdvconf::tool
