// pdvconf-tool impressora: this workstation's fiscal printer configuration,
// shown or saved without the window. "gravar" runs the very save of the main
// window's "&Gravar" (TWorkstation): the same checks and messages, the same
// auxiliary file, printer row and AGENTE setting.

#include <exception>
#include <map>
#include <ostream>
#include <string>

#include "data/DatabaseRefusal.h"
#include "data/Table.h"
#include "tool/InstallationConnection.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/AsciiCase.h"
#include "util/Cp1252.h"
#include "util/DisplayText.h"
#include "util/Json.h"
#include "util/Util.h"
#include "workstation/ChoiceLists.h"
#include "workstation/PrinterTable.h"
#include "workstation/Workstation.h"

namespace pdvconf::tool {

namespace {

constexpr const char* KHelp =
    "Uso: pdvconf-tool impressora [--pasta PASTA] [--json]\n"
    "     pdvconf-tool impressora gravar --nr-conf N --modelo M --porta P --serie S\n"
    "            --vias V --loja L --ecf E [--leitura-mf S|N] [--modulo 1|2|3]\n"
    "            [--modulo-tef TEXTO] [--pasta PASTA]\n"
    "\n"
    "Sem \"gravar\": mostra a configuração da impressora fiscal desta estação, como a\n"
    "coluna esquerda da janela principal a mostra (Arquivo_auxiliar.txt e a leitura\n"
    "da memória fiscal em AGENTE), e a linha dela em CUPOM_IMPRESSORAS.\n"
    "  --json   imprime o mesmo como um documento JSON\n"
    "\n"
    "Com \"gravar\": grava a configuração como o botão \"Gravar\" da janela: as mesmas\n"
    "verificações e mensagens (na saída de erro, código de saída 1), o mesmo\n"
    "Arquivo_auxiliar.txt, a mesma linha de CUPOM_IMPRESSORAS e a mesma leitura da\n"
    "memória fiscal em AGENTE. Não precisa de tela.\n"
    "  --nr-conf N       número da configuração (Nr.conf.)\n"
    "  --modelo M        modelo da impressora ECF, um de: ecfBematech, ecfSweda,\n"
    "                    ecfDaruma, ecfSchalter, ecfMecaf, ecfYanco, ecfDataRegis,\n"
    "                    ecfUrano, ecfICash, ecfQuattro, ecfFiscNET, ecfEpson, ecfNCR,\n"
    "                    ecfSwedaSTX (sem distinguir maiúsculas de minúsculas)\n"
    "  --porta P         porta do ECF\n"
    "  --serie S         número de série do ECF\n"
    "  --vias V          vias do comprovante TEF\n"
    "  --loja L          número da loja\n"
    "  --ecf E           número do ECF na loja\n"
    "  --leitura-mf S|N  leitura da memória fiscal após a 1ª redução Z do mês;\n"
    "                    sem a opção, fica como AGENTE tem\n"
    "  --modulo 1|2|3    módulo: 1 Varejo, 2 Posto Combustível, 3 Prestação de\n"
    "                    Serviços; sem a opção, fica o do Arquivo_auxiliar.txt\n"
    "                    (Varejo quando não existe)\n"
    "  --modulo-tef T    módulo TEF: \" \" (nenhum), gpTefDial, gpTefDisc ou gpHiperTef;\n"
    "                    sem a opção, fica o do Arquivo_auxiliar.txt\n"
    "\n"
    "  --pasta PASTA     a pasta da instalação (a que tem o SYS_INFO.INI); a pasta\n"
    "                    atual quando omitida\n";

// Written before every error line of this command, and also handed to TInstallationConnection so
// that the data module's own messages carry it.
constexpr const char* KPrefix = "pdvconf-tool impressora: ";

/// The left column's values, as the window labels them and as JSON names them.
struct TShownField {
  // Text shown before the value in the plain listing.
  const char* Label;
  // The JSON member name; PrintText also compares it with "codigo_modulo" to add the module's name
  // after the code.
  const char* Key;
};

/// The printer row's columns, in the order of the window's list and strip.
constexpr const char* KRowColumns[] = {
    "SERIE_INT", "MODELO", "PORTA",      "SERIE",     "VIAS",    "LOJA",    "ECF",          "BAIXADA",
    "tipo",      "MARCA",  "MODELO_ECF", "VERSAO_SB", "DATA_SB", "HORA_SB", "COD_NACIONAL", "CHAVE"};

/// The configuration's values in the window's order, in UTF-8.
std::vector<std::pair<TShownField, std::string>> ShownValues(const TWorkstationConfig& config) {
  // Nr.conf. is held in Station.Serie and the ECF serial number in NroSerie, the same pairing Save
  // uses for --nr-conf and --serie.
  const TStationFields& s = config.Station;
  const auto utf8 = [](const std::string& cp1252) { return Cp1252ToUtf8(cp1252); };
  // Every text field goes from CP1252 to UTF-8; the module is shown as its code, and
  // LeituraMemoriaFiscal becomes "S" or "N".
  return {{{"Nr.conf.", "numero_configuracao"}, utf8(s.Serie)},
          {{"Modelo da Impressora ECF", "modelo"}, utf8(s.Modelo)},
          {{"Porta ECF", "porta_impressora"}, utf8(s.Porta)},
          {{"Nº de Série do ECF", "serie_ecf"}, utf8(s.NroSerie)},
          {{"Vias TEF", "vias_tef"}, utf8(s.Vias)},
          {{"Loja", "loja"}, utf8(s.NroOrdem)},
          {{"ECF", "numero_ecf"}, utf8(s.NroECF)},
          {{"Módulo", "codigo_modulo"}, BusinessModuleCode(s.Module)},
          {{"Módulo TEF", "modulo_tef"}, utf8(s.ModuloTEF)},
          {{"Leitura Memória Fiscal após 1ª Redução Z do mês", "leitura_memoria_fiscal"},
           config.LeituraMemoriaFiscal ? "S" : "N"}};
}

/// The printer row's columns as text (CHAVE unscrambled), in UTF-8.
std::vector<std::pair<std::string, std::string>> RowValues(TTable& printers) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const char* column : KRowColumns) {
    // Reads the table's current record, so callers must first have positioned printers on the
    // station's row through LocatePrinterRow.
    std::string value = printers.FieldByName(column).AsString();
    // CHAVE is unscrambled before the UTF-8 conversion, so the listing shows the key in readable
    // form rather than as stored.
    if (std::string_view(column) == "CHAVE") value = Unscramble(value);
    values.emplace_back(column, Cp1252ToUtf8(value));
  }
  return values;
}

// haveFile changes only the heading, because the values come from Read in both cases; a null row
// prints one line saying no row matched instead of the column list.
void PrintText(std::ostream& out, bool haveFile, const TWorkstationConfig& config, TTable* row) {
  out << "Configuração desta estação" << (haveFile ? "" : " (sem Arquivo_auxiliar.txt: os valores iniciais)")
      << ":\n";
  for (const auto& [field, value] : ShownValues(config)) {
    out << "  " << field.Label << ": " << value;
    if (std::string_view(field.Key) == "codigo_modulo")
      out << " (" << Cp1252ToUtf8(BusinessModuleName(config.Station.Module)) << ")";
    out << "\n";
  }
  if (!row) {
    out << "Nenhuma linha de CUPOM_IMPRESSORAS com esta série, loja e ECF.\n";
    return;
  }
  out << "Linha de CUPOM_IMPRESSORAS (CHAVE decifrada):\n";
  for (const auto& [column, value] : RowValues(*row)) out << "  " << column << ": " << value << "\n";
}

// Members are written by hand: a newline precedes the first member and a comma with a newline
// precedes each later one, so no trailing comma appears; "impressora" is null when no row matched.
void PrintJson(std::ostream& out, bool haveFile, const TWorkstationConfig& config, TTable* row) {
  out << "{\n  \"arquivo_auxiliar\": " << (haveFile ? "true" : "false") << ",\n  \"configuracao\": {";
  const char* separator = "\n";
  for (const auto& [field, value] : ShownValues(config)) {
    out << separator << "    " << JsonString(field.Key) << ": " << JsonString(value);
    separator = ",\n";
  }
  out << "\n  },\n  \"impressora\": ";
  if (!row) {
    out << "null\n}\n";
    return;
  }
  out << "{";
  separator = "\n";
  for (const auto& [column, value] : RowValues(*row)) {
    out << separator << "    " << JsonString(column) << ": " << JsonString(value);
    separator = ",\n";
  }
  out << "\n  }\n}\n";
}

/// The printer table as the tool reads and writes it: the window's rule for
/// CHAVE, nothing of the window's list.
void SetUpToolPrinterTable(TTable& printers) {
  SetUpPrinterTable(printers);
  // Every post made through this table, including the one in TWorkstation::Save, passes through
  // SetPrinterKey first.
  printers.BeforePost = [](TDataSet& row) { SetPrinterKey(row); };
}

int ReportError(std::ostream& err, const std::exception& error) {
  // Database errors are reworded by DatabaseErrorForUser, and any other exception prints its own
  // text; both leave with exFailure.
  const auto* refused = dynamic_cast<const EDatabaseError*>(&error);
  err << KPrefix << MessageLines(refused ? DatabaseErrorForUser(refused->what()) : std::string(error.what()));
  return exFailure;
}

int Show(const std::string& folder, bool json, std::ostream& out, std::ostream& err) {
  // Declared before workstation, which uses connection.Dados(); locals are destroyed in reverse
  // order, so the connection outlives every use.
  TInstallationConnection connection(folder, err, KPrefix);
  TTable printers("Table1");
  SetUpToolPrinterTable(printers);
  TWorkstation workstation(connection.Dados(), printers, folder, TRegionalSettings::FromEnvironment());
  const bool haveFile = std::filesystem::exists(AuxFilePath(folder));
  const TWorkstationConfig config = workstation.Read();
  // A null row tells both printers that no CUPOM_IMPRESSORAS row matched this station's series,
  // store and ECF.
  TTable* row = workstation.LocatePrinterRow(config.Station) ? &printers : nullptr;
  json ? PrintJson(out, haveFile, config, row) : PrintText(out, haveFile, config, row);
  return exOk;
}

/// The options of "gravar", besides --pasta.
constexpr const char* KSaveOptions[] = {"--nr-conf", "--modelo", "--porta",      "--serie",  "--vias",
                                        "--loja",    "--ecf",    "--leitura-mf", "--modulo", "--modulo-tef"};

struct TSaveOptions {
  // A repeated option replaces its earlier value, since the parser's setter assigns into this map.
  std::map<std::string, std::string> Values;  // option -> value as typed (UTF-8)
  // The current folder unless --pasta is given.
  std::string Folder = ".";
};

int Usage(std::ostream& err, const std::string& problem) {
  return ReportUsage(err, "impressora", problem);
}

int Save(const TSaveOptions& options, std::ostream& out, std::ostream& err) {
  // Required options are checked before any connection is opened, so a missing one exits with
  // exUsage without touching the installation.
  for (const char* required : {"--nr-conf", "--modelo", "--porta", "--serie", "--vias", "--loja", "--ecf"})
    if (!options.Values.contains(required)) return Usage(err, std::string("falta a opção ") + required);
  // Only ever called for options known to be present, because map::at throws for a missing key.
  const auto value = [&](const char* option) { return Utf8ToCp1252(options.Values.at(option)); };

  TInstallationConnection connection(options.Folder, err, KPrefix);
  TTable printers("Table1");
  SetUpToolPrinterTable(printers);
  TWorkstation workstation(connection.Dados(), printers, options.Folder,
                           TRegionalSettings::FromEnvironment());

  // What the window would show after reading the installation, changed
  // where an option says so.
  TWorkstationConfig config = TWorkstation::Initial();
  // Starting from Initial's station keeps ReadStation's values for the fields no required option
  // overrides, Module and ModuloTEF, until the optional options below change them.
  config.Station = workstation.ReadStation(config.Station);
  TStationFields& station = config.Station;
  station.Serie = value("--nr-conf");
  station.Porta = value("--porta");
  station.NroSerie = value("--serie");
  station.Vias = value("--vias");
  station.NroOrdem = value("--loja");
  station.NroECF = value("--ecf");
  // The window's list holds only its models: another name is no choice.
  station.Modelo = ItemIgnoringCase(KEcfModels, value("--modelo"));
  if (options.Values.contains("--modulo")) {
    const std::string& code = options.Values.at("--modulo");
    // The raw UTF-8 text is compared exactly, so " 1" or "01" is refused.
    if (code != "1" && code != "2" && code != "3")
      return Usage(err, "valor inválido para --modulo: " + code + " (1, 2 ou 3)");
    station.Module = BusinessModuleFromCode(code);
  }
  if (options.Values.contains("--modulo-tef")) {
    station.ModuloTEF = ItemIgnoringCase(KTefModules, value("--modulo-tef"));
    // An empty result means the typed text matched no entry of KTefModules.
    if (station.ModuloTEF.empty())
      return Usage(err, "valor inválido para --modulo-tef: " + options.Values.at("--modulo-tef") +
                            " (\" \" para nenhum, gpTefDial, gpTefDisc ou gpHiperTef)");
  }
  if (options.Values.contains("--leitura-mf")) {
    // Upper-casing the value lets "s" and "n" pass.
    const std::string setting = UpperAscii(options.Values.at("--leitura-mf"));
    if (setting != "S" && setting != "N")
      return Usage(err,
                   "valor inválido para --leitura-mf: " + options.Values.at("--leitura-mf") + " (S ou N)");
    config.LeituraMemoriaFiscal = setting == "S";
  } else {
    // Without the option, the current AGENTE setting is read back so that saving leaves it
    // unchanged.
    config.LeituraMemoriaFiscal = workstation.ReadLeituraMemoriaFiscal();
  }

  const TSaveResult result = workstation.Save(config);
  switch (result.Outcome) {
    case soSaved:
      out << MessageLines(result.Message);
      return exOk;
    case soFailedShown:
      // The message has already reached err through the connection's message stream, so printing
      // it here would repeat it.
      return exFailure;  // the data module has said why
    default:
      err << KPrefix << MessageLines(result.Message);
      // The model list is added only when a non-blank name was typed; a blank model gets Save's
      // message alone.
      if (result.Field == cfModelo && !Trim(value("--modelo")).empty())
        err << KPrefix
            << "os modelos são ecfBematech, ecfSweda, ecfDaruma, ecfSchalter, ecfMecaf, ecfYanco, "
               "ecfDataRegis, ecfUrano, ecfICash, ecfQuattro, ecfFiscNET, ecfEpson, ecfNCR e "
               "ecfSwedaSTX.\n";
      return exFailure;
  }
}

// Option errors exit with exUsage before any database work, and exceptions from Save or Show exit
// with exFailure through ReportError.
int RunImpressora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  bool saving = false;
  TSaveOptions options;
  bool json = false;
  try {
    TOptionParser parser;
    parser.Value("--pasta", [&](const std::string& v) { options.Folder = v; })
        .Flag("--json", [&] { json = true; })
        .Positional([&](const std::string& v) {
          // Only one positional slot is declared, so the parser refuses a second argument even
          // when it is "gravar".
          if (v != "gravar") throw EToolUsage("argumento inesperado: " + v);
          saving = true;
        });
    for (const char* name : KSaveOptions)
      parser.Value(name, [&options, name](const std::string& v) { options.Values[name] = v; });
    parser.Parse(args);
    // These checks run after Parse because "gravar" and the options may come in any order.
    if (saving && json) throw EToolUsage("--json não vale com \"gravar\"");
    if (!saving && !options.Values.empty())
      throw EToolUsage(options.Values.begin()->first + " só vale com \"gravar\"");
  } catch (const EToolUsage& e) {
    return Usage(err, e.what());
  }
  try {
    return saving ? Save(options, out, err) : Show(options.Folder, json, out, err);
  } catch (const std::exception& error) {
    return ReportError(err, error);
  }
}

// A namespace-scope object, constructed before main runs, with the command's name, summary line
// and entry function.
const TToolCommandRegistrar KRegistrar({"impressora", "mostra ou grava a impressora fiscal desta estação",
                                        RunImpressora});
}  // namespace

}  // namespace pdvconf::tool
