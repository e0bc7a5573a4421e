/*
 * Implements ler-peso, which takes one requested reading from a scale and prints it as plain text
 * or JSON. Run answers a help request and otherwise hands off to ReadWeightCommand, which sits
 * outside the anonymous namespace so that other files can call it. ReadWeightCommand parses the
 * options, allowing a timeout, and configures a TBalanca from them. It then activates the scale,
 * reads once, gathers the model name and reply, and deactivates the scale before printing. Option
 * errors give exUsage, and any exception raised while the scale is in use gives exFailure with a
 * message built for the port.
 */
#include <exception>
#include <ostream>

#include "scale/Balanca.h"
#include "scale/BalancaDriver.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

void PrintHelp(std::ostream& out) {
  out << "Uso: pdvconf-tool ler-peso --modelo MODELO --porta PORTA [opções]\n"
         "Lê um peso da balança uma vez, com pedido, e mostra o peso, a resposta e o status.\n\n"
      << KScaleLineOptionsHelp << KScaleTimeoutHelp
      << "\nSaída: 0 quando a leitura terminou (qualquer resultado), 1 quando a balança não\n"
         "pôde ser lida (porta, modelo Nenhuma), 2 quando a linha de comando está errada.\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    PrintHelp(out);
    return exOk;
  }
  return ReadWeightCommand(args, out, err);
}

const TToolCommandRegistrar KRegistrar({"ler-peso", "lê um peso da balança uma vez", Run});

}  // namespace

int ReadWeightCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TScaleToolOptions options;
  try {
    options = ParseScaleToolOptions(args, {.Timeout = true});
  } catch (const EScaleUsage& e) {
    return ReportUsage(err, "ler-peso", e.what());
  }
  try {
    TBalanca balanca;
    ApplyScaleToolOptions(options, balanca);
    balanca.Ativar();
    TScaleReading reading;
    reading.Weight = balanca.LePeso(options.Timeout);
    reading.ModelName = balanca.BAL().NomeModelo();
    reading.Reply = balanca.Resposta();
    balanca.Desativar();
    if (options.Json)
      PrintReadingJson(out, reading);
    else
      PrintReadingPlain(out, reading, TRegionalSettings::FromEnvironment());
    return exOk;
  } catch (const std::exception& e) {
    // The port is passed along so that the terminal message can refer to the line that failed.
    err << "pdvconf-tool ler-peso: " << FailureForTerminal(e, options.Port) << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
