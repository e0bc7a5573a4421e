// pdvconf-tool parametro ORDEM [VALOR]: one parameter of the main window's
// pages, read, or stored as a supervisor typing VALOR into the grid would
// store it (TParameterAccess: the same type rules and the rule of "2.42").

#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "data/DatabaseRefusal.h"
#include "tool/InstallationConnection.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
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
    "Cliente\". Imprime o valor como ficou guardado. Um VALOR que comece com \"-\" e não\n"
    "seja um número vem depois de \"--\".\n"
    "  --tabela TABELA  PARAMETROS_DIV ou PARAMETROS_DIV2, quando a ORDEM está nas duas\n"
    "  --json           imprime a linha inteira (tabela, ordem, tipo, descrição, valor)\n"
    "  --pasta PASTA    a pasta da instalação (a que tem o SYS_INFO.INI); a pasta\n"
    "                   atual quando omitida\n";

// Also passed to TInstallationConnection, so that messages shown by the data module start the same
// way.
constexpr const char* KPrefix = "pdvconf-tool parametro: ";

// Plain output is only the stored value; JSON puts the whole row on one line, with every field
// converted from CP1252.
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

int RunParametro(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  std::vector<std::string> positional;
  std::string folder = ".";
  std::optional<TParameterTable> only;
  bool json = false;
  // Registered twice as ORDEM and VALOR, so a third positional argument is refused by the parser.
  const auto addPositional = [&](const std::string& v) { positional.push_back(v); };
  try {
    TOptionParser()
        .Value("--pasta", [&](const std::string& v) { folder = v; })
        .Value("--tabela",
               [&](const std::string& v) {
                 // Table names match regardless of ASCII case, and a repeated --tabela replaces
                 // the earlier choice.
                 only = Choose<TParameterTable>(
                     "--tabela", v,
                     {{ParameterTableName(ptDiv), ptDiv}, {ParameterTableName(ptDiv2), ptDiv2}},
                     "PARAMETROS_DIV ou PARAMETROS_DIV2");
               })
        .Flag("--json", [&] { json = true; })
        .Positional(addPositional)
        .Positional(addPositional)
        .Parse(args);
    // Checked after Parse, since the parser itself accepts zero positional arguments.
    if (positional.empty()) throw EToolUsage("falta a ORDEM do parâmetro");
  } catch (const EToolUsage& e) {
    return ReportUsage(err, "parametro", e.what());
  }
  // Converted to CP1252 before the lookup, because the stored ORDEM values and Find work in that
  // encoding.
  const std::string ordem = Utf8ToCp1252(positional[0]);
  try {
    // Opened first and held until the block ends, even though TParameterAccess receives only the
    // regional settings.
    TInstallationConnection connection(folder, err, KPrefix);
    TParameterAccess parameters(TRegionalSettings::FromEnvironment());
    std::vector<TParameter> found = parameters.Find(ordem);
    // With no --tabela, every match from both tables stays in the list.
    std::erase_if(found, [&](const TParameter& p) { return only && p.Table != *only; });
    if (found.empty()) {
      // The ORDEM is echoed as typed, in UTF-8, and not in the converted form used for the lookup.
      err << KPrefix << "nenhum parâmetro de ORDEM " << positional[0] << " nas páginas de parâmetros"
          << (only ? std::string(" em ") + ParameterTableName(*only) : std::string()) << ".\n";
      return exFailure;
    }
    // Only the first and last matches are compared: several matches from one table pass, and the
    // first of them is used.
    if (found.size() > 1 && found.front().Table != found.back().Table) {
      err << KPrefix << "a ORDEM " << positional[0]
          << " está em PARAMETROS_DIV e em PARAMETROS_DIV2: escolha com --tabela.\n";
      return exFailure;
    }
    if (positional.size() == 1) {
      Print(out, found.front(), json);
      return exOk;
    }
    // What Store returns is printed, so the output is the value after the grid's rules; by the
    // help text, "12abc" typed for a TIPO "I" parameter would print "12".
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
