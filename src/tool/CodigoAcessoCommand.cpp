// pdvconf-tool codigo-acesso: the supervisor's access code of this moment, as
// the login dialog expects it, for the technician at the workstation.

#include <ostream>

#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/AccessCode.h"
#include "util/LocalClock.h"

namespace pdvconf::tool {

namespace {
constexpr const char* KHelp =
    "Uso: pdvconf-tool codigo-acesso\n"
    "Mostra o código de acesso do supervisor neste momento, pelo relógio desta\n"
    "estação. O código muda a cada dez minutos e com a data.\n";

int RunCodigoAcesso(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  try {
    TOptionParser().Parse(args);
  } catch (const EToolUsage& e) {
    return ReportUsage(err, "codigo-acesso", e.what());
  }
  out << AccessCodeAt(LocalNow()) << "\n";
  return exOk;
}

const TToolCommandRegistrar KRegistrar({"codigo-acesso", "código de acesso do supervisor neste momento",
                                        RunCodigoAcesso});
}  // namespace

}  // namespace pdvconf::tool
