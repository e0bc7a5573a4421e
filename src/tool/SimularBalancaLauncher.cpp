// simular-balanca starts the scale simulator, a program of its own that the
// demo package brings: a shop's workstation has no use for it. The program is
// looked for beside the tool, so that the build folder works as an
// installation does.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

constexpr const char* KSimulatorName = "pdvconf-simulador";

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto simulator = error ? std::filesystem::path() : self.parent_path() / KSimulatorName;
  if (simulator.empty() || ::access(simulator.c_str(), X_OK) != 0) {
    err << "pdvconf-tool simular-balanca: o simulador de balança (" << KSimulatorName
        << ") não está instalado; ele vem no pacote pdvconf-demo: apt-get install pdvconf-demo\n";
    return exFailure;
  }
  std::vector<std::string> words{simulator.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  out.flush();
  err.flush();
  ::execv(simulator.c_str(), argv.data());
  err << "pdvconf-tool simular-balanca: não foi possível iniciar " << simulator.string() << ": "
      << std::strerror(errno) << "\n";
  return exFailure;
}

const TToolCommandRegistrar KRegistrar(
    {"simular-balanca", "simula uma balança num pseudo-terminal (pdvconf-simulador, pacote pdvconf-demo)",
     Run});

}  // namespace

}  // namespace pdvconf::tool
