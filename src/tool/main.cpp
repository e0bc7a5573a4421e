#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "tool/LoggedErrorStream.h"
#include "tool/ToolCommand.h"
#include "util/SystemLog.h"

namespace {

/// The command line as a technician would type it again (an argument with a
/// blank, a quote or nothing in it is quoted), and the folder it ran in.
std::string StartLine(const std::vector<std::string>& args) {
  std::string line = "início:";
  for (const auto& arg : args) {
    const bool plain = !arg.empty() && arg.find_first_of(" \t\"'\\") == std::string::npos;
    line += plain ? " " + arg : " '" + arg + "'";
  }
  std::error_code ignored;
  return line + " (na pasta " + std::filesystem::current_path(ignored).string() + ")";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  pdvconf::OpenSystemLog("pdvconf-tool");
  pdvconf::LogInfo(StartLine(args));
  int result = 0;
  {
    pdvconf::tool::TLoggedErrorBuffer loggedErrors(*std::cerr.rdbuf());
    std::ostream err(&loggedErrors);
    result = pdvconf::tool::RunTool(args, std::cout, err);
    err.flush();
  }
  pdvconf::LogInfo("fim, código de saída " + std::to_string(result));
  return result;
}
