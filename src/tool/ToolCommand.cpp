/*
 * Keeps the subcommands that registrars add during static initialization and dispatches a command
 * line. The first argument chooses general help, the version, or the subcommand of that name,
 * whose Run gets the remaining arguments.
 */
#include "tool/ToolCommand.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "util/Version.h"

namespace pdvconf::tool {

namespace {
// A function-local static is built on first use, so registrars in other files can add to it during
// static initialization in any order.
std::vector<TToolCommand>& Registry() {
  static std::vector<TToolCommand> commands;
  return commands;
}

void PrintGeneralHelp(std::ostream& out) {
  out << "Uso: pdvconf-tool COMANDO [OPÇÕES]\n"
         "Ferramenta de suporte do pdvconf para técnicos: lê os arquivos de uma instalação\n"
         "e testa os dispositivos sem abrir as janelas.\n\n"
         "Comandos:\n";
  std::size_t width = 0;
  // Names are padded to the longest name plus two blanks: with "ab" and "abcd" the width is 4, and
  // "ab" gets 4 blanks.
  for (const auto& command : ToolCommands()) width = std::max(width, command.Name.size());
  for (const auto& command : ToolCommands())
    out << "  " << command.Name << std::string(width - command.Name.size() + 2, ' ') << command.Summary
        << "\n";
  out << "\nUse \"pdvconf-tool COMANDO --help\" para a ajuda de cada comando;\n"
         "\"pdvconf-tool --version\" mostra a versão.\n";
}
}  // namespace

TToolCommandRegistrar::TToolCommandRegistrar(TToolCommand command) {
  auto& commands = Registry();
  commands.push_back(std::move(command));
  // Sorting after each insertion keeps the list ordered by name for the help and for lookup.
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
}

const std::vector<TToolCommand>& ToolCommands() {
  return Registry();
}

bool WantsHelp(const std::vector<std::string>& args) {
  // After "--" every argument is a value, "--help" too.
  const auto end = std::find(args.begin(), args.end(), "--");
  // For example {"x", "--", "-h"} gives false, because the search stops at "--".
  return std::any_of(args.begin(), end, [](const auto& a) { return a == "--help" || a == "-h"; });
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintGeneralHelp(err);
    return exUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "ajuda") {
    PrintGeneralHelp(out);
    return exOk;
  }
  if (args[0] == "--version") {
    out << "pdvconf-tool " << ProgramVersion() << "\n";
    return exOk;
  }
  for (const auto& command : ToolCommands())
    if (command.Name == args[0]) return command.Run({args.begin() + 1, args.end()}, out, err);
  err << "pdvconf-tool: comando desconhecido: " << args[0] << "\n"
      << "Use \"pdvconf-tool --help\" para ver a lista de comandos.\n";
  return exUsage;
}

}  // namespace pdvconf::tool
