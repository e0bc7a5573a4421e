// pdvconf-tool auxiliar [ARQUIVO] [--json]: the auxiliary file decoded, line
// by line and record by record, for a technician who must see what a
// workstation holds. It only reads.

#include <cstdio>
#include <exception>
#include <iterator>
#include <ostream>

#include "auxfiles/AuxFile.h"
#include "auxfiles/AuxFileContents.h"
#include "auxfiles/StationRecord.h"
#include "tool/OptionParser.h"
#include "tool/ToolCommand.h"
#include "util/Cp1252.h"
#include "util/DisplayText.h"
#include "util/FileNames.h"
#include "util/Json.h"
#include "util/TextFile.h"

namespace pdvconf::tool {

namespace {
// The help text promises exit status 1 on a file without the auxiliary file's form; RunAuxiliar
// keeps that promise by returning exFailure.
constexpr const char* KHelp =
    "Uso: pdvconf-tool auxiliar [ARQUIVO] [--json]\n"
    "Mostra o arquivo auxiliar decifrado: a linha do resumo MD5, a linha 2, o registro\n"
    "desta estação e o de cada outra impressora, campo a campo. Sem ARQUIVO, lê o\n"
    "Arquivo_auxiliar.txt da pasta atual (sem distinguir maiúsculas de minúsculas).\n"
    "  --json   imprime o mesmo como um documento JSON\n"
    "O arquivo não é alterado. Um arquivo que não tenha a forma do Arquivo_auxiliar.txt\n"
    "(um texto ou um binário qualquer, um arquivo vazio) é recusado com a saída 1.\n";

// The position of "código do módulo" in KFieldNames; only this field is printed with the name of
// the module its code decodes to.
constexpr std::size_t KModuleCodeIndex = 4;

// How the technician reads the lines of a station record: a label for the
// text form and a key for the JSON form, line by line.
struct TFieldName {
  const char* Label;
  const char* Key;
};
// Entries follow the order of lines in a station record, so each value is named by its position.
constexpr TFieldName KFieldNames[] = {
    {"número da configuração", "numero_configuracao"},
    {"porta da impressora", "porta_impressora"},
    {"identificador do modelo", "modelo"},
    {"vias do comprovante TEF", "vias_tef"},
    {"código do módulo", "codigo_modulo"},
    {"número de série do ECF", "serie_ecf"},
    {"número da loja", "loja"},
    {"número do ECF", "numero_ecf"},
    {"módulo TEF", "modulo_tef"},
    {"código nacional", "codigo_nacional"},
    {"tipo", "tipo"},
    {"marca", "marca"},
    {"modelo do ECF", "modelo_ecf"},
    {"versão do software básico", "versao_sb"},
    {"data do software básico", "data_sb"},
    {"hora do software básico", "hora_sb"},
    {"separador", "separador"},
};
// Ties the table's length to the record's, so a record that gains a line stops the build until it
// gains a name here too.
static_assert(std::size(KFieldNames) == KStationRecordLines);

void PrintRecord(std::ostream& out, const std::vector<std::string>& values) {
  // Loops over the values rather than the table, so a short, incomplete record prints only its
  // first fields.
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Values are stored in CP1252 and converted to UTF-8 for output.
    out << "  " << KFieldNames[i].Label << ": " << Cp1252ToUtf8(values[i]);
    if (i == KModuleCodeIndex)
      out << " (" << Cp1252ToUtf8(BusinessModuleName(BusinessModuleFromCode(values[i]))) << ")";
    out << "\n";
  }
}

void PrintText(std::ostream& out, const std::string& fileName, const TAuxFileContents& contents) {
  out << "Arquivo: " << fileName << "\n"
      << "Linha 1 (resumo MD5): " << Cp1252ToUtf8(contents.Digest) << "\n"
      << "Linha 2: " << Cp1252ToUtf8(contents.Line2) << "\n"
      << "Esta estação (linhas 3 a 19):\n";
  PrintRecord(out, contents.ThisStation);
  std::size_t firstLine = 20;
  for (std::size_t i = 0; i < contents.OtherStations.size(); ++i, firstLine += KStationRecordLines) {
    const auto& record = contents.OtherStations[i];
    // The last line comes from the record's real size: a 5-line final record starting at 20 prints
    // "linhas 20 a 24, registro incompleto".
    out << "Outra impressora " << i + 1 << " (linhas " << firstLine << " a " << firstLine + record.size() - 1
        << (record.size() < KStationRecordLines ? ", registro incompleto" : "") << "):\n";
    PrintRecord(out, record);
  }
}

// indent is the depth of the enclosing member; keys go two spaces deeper and the closing brace
// back at indent.
void PrintJsonRecord(std::ostream& out, const std::vector<std::string>& values, const char* indent) {
  out << "{";
  // The comma precedes every key but the first, so no trailing comma is written.
  for (std::size_t i = 0; i < values.size(); ++i)
    out << (i == 0 ? "\n" : ",\n") << indent << "  " << JsonString(KFieldNames[i].Key) << ": "
        << JsonString(Cp1252ToUtf8(values[i]));
  out << "\n" << indent << "}";
}

void PrintJson(std::ostream& out, const std::string& fileName, const TAuxFileContents& contents) {
  out << "{\n"
      << "  \"arquivo\": " << JsonString(fileName) << ",\n"
      << "  \"resumo_md5\": " << JsonString(Cp1252ToUtf8(contents.Digest)) << ",\n"
      << "  \"linha_2\": " << JsonString(Cp1252ToUtf8(contents.Line2)) << ",\n"
      << "  \"esta_estacao\": ";
  PrintJsonRecord(out, contents.ThisStation, "  ");
  out << ",\n  \"outras_impressoras\": [";
  for (std::size_t i = 0; i < contents.OtherStations.size(); ++i) {
    out << (i == 0 ? "\n    " : ",\n    ");
    PrintJsonRecord(out, contents.OtherStations[i], "    ");
  }
  // An empty array closes on the same line as "[", a filled one on its own indented line.
  out << (contents.OtherStations.empty() ? "]\n" : "\n  ]\n") << "}\n";
}

int RunAuxiliar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << KHelp;
    return exOk;
  }
  bool json = false;
  std::string fileName;
  try {
    TOptionParser()
        .Flag("--json", [&] { json = true; })
        .Positional([&](const std::string& v) {
          // An empty ARQUIVO is a usage error rather than a silent fall-back to the default file.
          if (v.empty()) throw EToolUsage("ARQUIVO vazio");
          fileName = v;
        })
        .Parse(args);
  } catch (const EToolUsage& e) {
    // Option errors go to the usage report, apart from the read and decode failures caught below.
    return ReportUsage(err, "auxiliar", e.what());
  }
  try {
    // Without a name the auxiliary file of the current folder is used; a given name is resolved
    // against the current folder.
    const auto path = fileName.empty() ? AuxFilePath(".") : ResolveFileName(".", fileName);
    const auto lines = ReadTextLines(path);
    const auto contents = DecodeAuxFile(lines);
    // The normalised path, made fit for display, is the name shown in both the report and the
    // error message.
    const std::string shownName = TextForDisplay(path.lexically_normal().string());
    // Any file decodes to something: printed, another kind of file would show
    // as scrambled garbage that a technician could take for a broken station.
    if (!HasAuxFileForm(contents)) {
      // An empty file is told apart from a file whose lines have the wrong form.
      err << "pdvconf-tool auxiliar: " << shownName
          << (lines.empty() ? " está vazio: não é um arquivo auxiliar.\n"
                            : " não é um arquivo auxiliar: nenhuma linha tem a forma das linhas do "
                              "Arquivo_auxiliar.txt.\n");
      return exFailure;
    }
    json ? PrintJson(out, shownName, contents) : PrintText(out, shownName, contents);
    return exOk;
  } catch (const std::exception& error) {
    // Any failure while reading, decoding or printing ends with exFailure and a displayable
    // message.
    err << "pdvconf-tool auxiliar: " << TextForDisplay(error.what()) << "\n";
    return exFailure;
  }
}

// Constructed during static initialisation, before main runs.
const TToolCommandRegistrar KRegistrar({"auxiliar", "mostra o Arquivo_auxiliar.txt decifrado", RunAuxiliar});
}  // namespace

}  // namespace pdvconf::tool
