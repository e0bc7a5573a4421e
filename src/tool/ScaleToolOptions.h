#pragma once
// The options that the scale subcommands of pdvconf-tool share: the model,
// the port and its line settings, the time-out, the output form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scale/BalancaModelo.h"
#include "serial/device/Device.h"
#include "tool/OptionParser.h"

namespace pdvconf {
class TBalanca;
}

namespace pdvconf::tool {

/// A command line that cannot be run as written (exit code 2).
using EScaleUsage = EToolUsage;

struct TScaleToolOptions {
  std::optional<TBalancaModelo> Model;
  std::string Port;
  bool PortGiven = false;
  std::optional<std::int32_t> Baud;
  std::optional<std::int32_t> DataBits;
  std::optional<TSerialParity> Parity;
  std::optional<TSerialStop> StopBits;
  std::optional<THandShake> HandShake;
  std::int32_t Timeout = 2000;
  std::optional<std::int32_t> Interval;
  std::optional<std::int32_t> Readings;
  bool Json = false;
};

/// Which options a subcommand takes besides the line settings.
struct TScaleToolSyntax {
  bool Timeout = false;
  bool Interval = false;
  bool Readings = false;
};

/// Parses the subcommand's arguments ("--opcao valor" or "--opcao=valor");
/// raises EScaleUsage on an unknown option, a missing value or a bad value,
/// which names the values that may be given. --modelo and --porta are required.
TScaleToolOptions ParseScaleToolOptions(const std::vector<std::string>& args, TScaleToolSyntax syntax);

/// The model, then the line settings that were given, then the port: a new
/// model puts the line back to its defaults, so it must come first.
void ApplyScaleToolOptions(const TScaleToolOptions& options, TBalanca& balanca);

/// The help text of the line options, shared by the subcommands' help.
extern const char* const KScaleLineOptionsHelp;
/// The help line of --timeout, for the subcommands that take it.
extern const char* const KScaleTimeoutHelp;

/// The ranges of the numbers the scale subcommands take.
inline constexpr std::int32_t KMaxTimeoutMs = 60000;
inline constexpr std::int32_t KMaxIntervalMs = 60000;

/// The model named by Value (any case), else EScaleUsage listing the models;
/// Nenhuma only where AllowNone.
TBalancaModelo ScaleModelOption(const std::string& value, bool allowNone = true);
/// The baud rate Value names, one of the usual speeds, else EScaleUsage listing them.
std::int32_t ScaleBaudOption(const std::string& value);

}  // namespace pdvconf::tool
