#pragma once
// The scale subcommands of pdvconf-tool, callable with a stop flag of the
// caller's own (the registered commands use Ctrl+C and SIGTERM).

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

namespace pdvconf::tool {

/// ler-peso: one reading with a request.
int ReadWeightCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// monitorar: prints what a continuously transmitting scale sends until Stop
/// (or --leituras readings).
int MonitorCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop);
/// The scale simulator (pdvconf-simulador): plays a scale on a pseudo-terminal
/// until Stop.
void PrintSimulateScaleHelp(std::ostream& out);
int SimulateScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::atomic<bool>& stop);

}  // namespace pdvconf::tool
