#pragma once
// Subcommands of pdvconf-tool. Each lives in its own file and registers itself
// with a static TToolCommandRegistrar, so adding one touches no other file.

#include <iosfwd>
#include <string>
#include <vector>

namespace pdvconf::tool {

/// Exit codes shared by every subcommand.
enum TExitCode : int { exOk = 0, exFailure = 1, exUsage = 2 };

/// Runs a subcommand with its own arguments (the subcommand name removed).
/// Output in UTF-8; the system's CP1252 texts are converted before printing.
using TToolMain = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct TToolCommand {
  std::string Name;
  std::string Summary;  // one line for the general help, in Portuguese
  TToolMain Run;
};

struct TToolCommandRegistrar {
  explicit TToolCommandRegistrar(TToolCommand command);
};

/// The registered subcommands, sorted by name.
const std::vector<TToolCommand>& ToolCommands();

/// The whole tool: argv without the program name. Used by main and by the tests.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// True when args holds "--help" or "-h" before any "--".
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace pdvconf::tool
