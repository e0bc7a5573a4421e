// pdvconf-tool parametro ORDEM [VALOR]: one parameter of the main window's
// pages, read, or stored as a supervisor typing VALOR into the grid would
// store it (TParameterAccess: the same type rules and the rule of "2.42").

#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "data/DatabaseRefusal.h"
#include "tool/InstallationConnection.h"
#include "tool/ToolCommand.h"
#include "util/AsciiCase.h"
#include "util/Cp1252.h"
#include "util/Json.h"
#include "workstation/ParameterAccess.h"

namespace pdvconf::tool {

namespace {

constexpr const char* KHelp =
    "Uso: pdvconf-tool parametro ORDEM [VALOR] [--tabela TABELA] [--pasta PASTA] [--json]\n"
    "Lê (sem VALOR) ou grava (com VALOR) o parâmetro de ORDEM dada das páginas\n"
    "\"Parametros Exclusivos\" (as sete linhas de PARAMETROS_DIV que a janela mostra)\n"
    "e \"Conf.Balança para Controle de Conta\" (PARAMETROS_DIV2).\n"
    "Lido, imprime o VALOR guardado. Gravado, VALOR passa pelas regras da grade, como\n"
    "se um supervisor o digitasse: TIPO \"N\" guarda um número com duas a quatro casas\n"
    "decimais e a vírgula (ou o separador decimal do idioma do sistema), TIPO \"I\" o\n"
    "número inteiro com que o texto começa, outro TIPO o texto como digitado; em\n"
    "\"2.42\", um valor que não seja CONTA, MESA ou CONTA DE CLIENTE vira \"Conta de\n"
    "Cliente\". Imprime o valor como ficou guardado.\n"
    "  --tabela TABELA  PARAMETROS_DIV ou PARAMETROS_DIV2, quando a ORDEM está nas duas\n"
    "  --json           imprime a linha inteira (tabela, ordem, tipo, descrição, valor)\n"
    "  --pasta PASTA    a pasta da instalação (a que tem o SYS_INFO.INI); a pasta\n"
    "                   atual quando omitida\n";

constexpr const char* KPrefix = "pdvconf-tool parametro: ";

void Print(std::ostream& out, const TParameter& parameter, bool json) {
  if (!json) {
    out << Cp1252ToUtf8(parameter.Valor) << "\n";
    return;
  }
  out << "{\"tabela\": " << JsonString(ParameterTableName(parameter.Table))
      << ", \"ordem\": " << JsonString(Cp1252ToUtf8(parameter.Ordem))
      << ", \"tipo\": " << JsonString(Cp1252ToUtf8(parameter.Tipo))
      << ", \"parametro\": " << JsonString(Cp1252ToUtf8(parameter.Parametro))
      << ", \"valor\": " << JsonString(Cp1252ToUtf8(parameter.Valor)) << "}\n";
}

int Usage(std::ostream& err, const std::string& problem) {
  err << KPrefix << problem << "\n" << KHelp;
  return exUsage;
}

int RunParametro(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  std::vector<std::string> positional;
  std::string folder = ".", table;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--pasta" || args[i] == "--tabela") && i + 1 < args.size()) {
      (args[i] == "--pasta" ? folder : table) = args[i + 1];
      ++i;
    } else if (args[i] == "--json") {
      json = true;
    } else if (positional.size() < 2 && (args[i].empty() || args[i][0] != '-' ||
                                         (positional.size() == 1 && args[i].rfind("--", 0) != 0))) {
      positional.push_back(args[i]);  // a value may begin with "-"
    } else {
      return Usage(err, "argumento inesperado: " + args[i]);
    }
  }
  if (positional.empty()) return Usage(err, "informe a ORDEM do parâmetro.");
  std::optional<TParameterTable> only;
  if (!table.empty()) {
    const std::string name = UpperAscii(table);
    if (name != ParameterTableName(ptDiv) && name != ParameterTableName(ptDiv2))
      return Usage(err, "--tabela é PARAMETROS_DIV ou PARAMETROS_DIV2.");
    only = name == ParameterTableName(ptDiv) ? ptDiv : ptDiv2;
  }
  const std::string ordem = Utf8ToCp1252(positional[0]);
  try {
    TInstallationConnection connection(folder, err, KPrefix);
    TParameterAccess parameters(TRegionalSettings::FromEnvironment());
    std::vector<TParameter> found = parameters.Find(ordem);
    std::erase_if(found, [&](const TParameter& p) { return only && p.Table != *only; });
    if (found.empty()) {
      err << KPrefix << "nenhum parâmetro de ORDEM " << positional[0] << " nas páginas de parâmetros"
          << (only ? std::string(" em ") + ParameterTableName(*only) : std::string()) << ".\n";
      return exFailure;
    }
    if (found.size() > 1 && found.front().Table != found.back().Table) {
      err << KPrefix << "a ORDEM " << positional[0]
          << " está em PARAMETROS_DIV e em PARAMETROS_DIV2: escolha com --tabela.\n";
      return exFailure;
    }
    if (positional.size() == 1) {
      Print(out, found.front(), json);
      return exOk;
    }
    Print(out, parameters.Store(found.front().Table, ordem, Utf8ToCp1252(positional[1])), json);
    return exOk;
  } catch (const EDatabaseError& error) {
    err << KPrefix << MessageLines(DatabaseErrorForUser(error.what()));
    return exFailure;
  } catch (const std::exception& error) {
    err << KPrefix << MessageLines(error.what());
    return exFailure;
  }
}

const TToolCommandRegistrar KRegistrar({"parametro", "lê ou grava um parâmetro das páginas de parâmetros",
                                        RunParametro});
}  // namespace

}  // namespace pdvconf::tool
