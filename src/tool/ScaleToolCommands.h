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
/// detectar-balanca: tries every model on the common line settings of a port.
/// What is being tried goes to Progress, rewritten in place on one line when
/// ProgressOnTerminal, else one line per try; never with --json. Progress is
/// no error, so it stays out of Err (whose lines the system log keeps).
int DetectScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       std::ostream& progress, bool progressOnTerminal);
/// The scale simulator (pdvconf-simulador): plays a scale on a pseudo-terminal
/// until Stop.
void PrintSimulateScaleHelp(std::ostream& out);
int SimulateScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::atomic<bool>& stop);

}  // namespace pdvconf::tool
