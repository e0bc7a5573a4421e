// pdvconf-simulador: a scale played on a pseudo-terminal, for trying the
// program and the tool without a scale. pdvconf-tool simular-balanca starts it.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolInterrupt.h"
#include "tool/ToolCommand.h"
#include "util/Version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    pdvconf::tool::PrintSimulateScaleHelp(std::cout);
    return pdvconf::tool::exOk;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "pdvconf-simulador " << pdvconf::ProgramVersion() << "\n";
    return pdvconf::tool::exOk;
  }
  pdvconf::tool::TScaleToolInterrupt interrupt;
  return pdvconf::tool::SimulateScaleCommand(args, std::cout, std::cerr,
                                             pdvconf::tool::TScaleToolInterrupt::Stop());
}
