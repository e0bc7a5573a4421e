// pdvconf-tool md5 ARQUIVO: a file's digest exactly as the auxiliary file's
// first line is made from it, so a technician can check the requirement file.

#include <exception>
#include <optional>
#include <ostream>

#include "auxfiles/Md5.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/DisplayText.h"

namespace pdvconf::tool {

namespace {
constexpr const char* KHelp =
    "Uso: pdvconf-tool md5 ARQUIVO\n"
    "Mostra o resumo MD5 do arquivo em 32 dígitos hexadecimais maiúsculos, como o\n"
    "pdvconf o calcula para o arquivo REQUISITO_IX_ANEXO_10.TXT. Um ARQUIVO cujo nome\n"
    "comece com \"-\" vem depois de \"--\".\n";

int RunMd5(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  std::optional<std::string> fileName;
  try {
    TOptionParser().Positional([&](const std::string& v) { fileName = v; }).Parse(args);
    if (!fileName) throw EToolUsage("falta o ARQUIVO");
  } catch (const EToolUsage& e) {
    return ReportUsage(err, "md5", e.what());
  }
  try {
    out << FileMD5(*fileName) << "\n";
    return exOk;
  } catch (const std::exception& error) {
    err << "pdvconf-tool md5: " << TextForDisplay(error.what()) << "\n";
    return exFailure;
  }
}

const TToolCommandRegistrar KRegistrar({"md5", "resumo MD5 de um arquivo", RunMd5});
}  // namespace

}  // namespace pdvconf::tool
