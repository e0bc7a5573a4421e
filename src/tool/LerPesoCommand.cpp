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

void PrintHelp(std::ostream& Out) {
  Out << "Uso: pdvconf-tool ler-peso --modelo MODELO --porta PORTA [opções]\n"
         "Lê um peso da balança uma vez, com pedido, e mostra o peso, a resposta e o status.\n\n"
      << KScaleLineOptionsHelp << KScaleTimeoutHelp
      << "\nSaída: 0 quando a leitura terminou (qualquer resultado), 1 quando a balança não\n"
         "pôde ser lida (porta, modelo Nenhuma), 2 quando a linha de comando está errada.\n";
}

int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  if (WantsHelp(Args)) {
    PrintHelp(Out);
    return exOk;
  }
  return ReadWeightCommand(Args, Out, Err);
}

const TToolCommandRegistrar KRegistrar({"ler-peso", "lê um peso da balança uma vez", Run});

}  // namespace

int ReadWeightCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  TScaleToolOptions options;
  try {
    options = ParseScaleToolOptions(Args, {.Timeout = true});
  } catch (const EScaleUsage& e) {
    Err << "pdvconf-tool ler-peso: " << e.what() << "\n";
    PrintHelp(Err);
    return exUsage;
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
      PrintReadingJson(Out, reading);
    else
      PrintReadingPlain(Out, reading, TRegionalSettings::FromEnvironment());
    return exOk;
  } catch (const std::exception& e) {
    Err << "pdvconf-tool ler-peso: " << FailureForTerminal(e) << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
