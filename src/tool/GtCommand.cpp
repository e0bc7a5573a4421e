// pdvconf-tool gt SERIE [--pasta PASTA]: the grand total of one printer, read
// from its "GT_" + serial + ".cfg" file and unscrambled.

#include <exception>
#include <optional>
#include <ostream>

#include "auxfiles/GrandTotalFile.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/Cp1252.h"
#include "util/DisplayText.h"
#include "util/Util.h"

namespace pdvconf::tool {

namespace {
constexpr const char* KHelp =
    "Uso: pdvconf-tool gt SERIE [--pasta PASTA]\n"
    "Mostra o Totalizador Geral da impressora de número de série SERIE, lido do\n"
    "arquivo GT_SERIE.cfg da pasta PASTA (a pasta atual quando omitida). Sem o\n"
    "arquivo, ou com o Totalizador Geral em branco, diz isso e sai com 1.\n";

int RunGt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  std::string folder = ".";
  std::optional<std::string> serie;
  try {
    TOptionParser()
        .Value("--pasta", [&](const std::string& v) { folder = v; })
        .Positional([&](const std::string& v) { serie = v; })
        .Parse(args);
    if (!serie) throw EToolUsage("falta o número de série (SERIE)");
  } catch (const EToolUsage& e) {
    return ReportUsage(err, "gt", e.what());
  }
  try {
    // The serial is typed in UTF-8; the file name holds it in CP1252, as the system writes it.
    const std::string serieCp = Utf8ToCp1252(*serie);
    const auto total = ReadGrandTotal(serieCp, folder);
    if (!total) {
      err << "pdvconf-tool gt: " << TextForDisplay(GrandTotalFileName(serieCp)) << " não existe em " << folder
          << "\n";
      return exFailure;
    }
    // The R01 dialog closed with an empty total writes a file of a key alone.
    if (Trim(*total).empty()) {
      err << "pdvconf-tool gt: " << TextForDisplay(GrandTotalFileName(serieCp)) << " em " << folder
          << " não tem Totalizador Geral (está em branco).\n";
      return exFailure;
    }
    out << Cp1252ToUtf8(*total) << "\n";
    return exOk;
  } catch (const std::exception& error) {
    err << "pdvconf-tool gt: " << TextForDisplay(error.what()) << "\n";
    return exFailure;
  }
}

const TToolCommandRegistrar KRegistrar({"gt", "Totalizador Geral de uma impressora", RunGt});
}  // namespace

}  // namespace pdvconf::tool
