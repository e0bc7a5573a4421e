#include <exception>
#include <ostream>
#include <thread>

#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/simulator/ScaleSimulator.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolInterrupt.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

void PrintHelp(std::ostream& Out) {
  Out << "Uso: pdvconf-tool simular-balanca --modelo MODELO [--peso KG | --instavel | --negativo |\n"
         "                                    --sobrepeso | --mudo]\n"
         "Abre um pseudo-terminal, mostra o caminho da sua ponta serial e responde a cada pedido\n"
         "como a balança do modelo, até Ctrl+C. Use o caminho como --porta de ler-peso.\n\n"
         "  --modelo MODELO  Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron\n"
         "  --peso KG        peso estável a responder (padrão 1,5)\n"
         "  --instavel       peso instável\n"
         "  --negativo       peso negativo\n"
         "  --sobrepeso      capacidade excedida\n"
         "  --mudo           não responde\n"
         "Um estado que o protocolo do modelo não sabe dizer é respondido sem peso válido.\n";
}

int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  if (WantsHelp(Args)) {
    PrintHelp(Out);
    return exOk;
  }
  TScaleToolInterrupt interrupt;
  return SimulateScaleCommand(Args, Out, Err, TScaleToolInterrupt::Stop());
}

const TToolCommandRegistrar KRegistrar({"simular-balanca", "simula uma balança num pseudo-terminal", Run});

int Usage(std::ostream& Err, const std::string& Message) {
  Err << "pdvconf-tool simular-balanca: " << Message << "\n";
  PrintHelp(Err);
  return exUsage;
}

}  // namespace

int SimulateScaleCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
                         const std::atomic<bool>& Stop) {
  std::optional<TBalancaModelo> modelo;
  double peso = 1.5;
  TSimulatedState estado = ssStable;
  int estados = 0;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& option = Args[i];
    if (option == "--modelo" || option == "--peso") {
      if (i + 1 >= Args.size()) return Usage(Err, "falta o valor de " + option);
      const std::string& value = Args[++i];
      if (option == "--modelo") {
        modelo = ModelByName(value);
        if (!modelo) return Usage(Err, "modelo desconhecido: " + value);
      } else {
        const auto kg = RealFromText(NormalizeDecimalSeparators(value));
        if (!kg || *kg <= 0) return Usage(Err, "peso inválido: " + value);
        peso = *kg;
        ++estados;
      }
    } else if (option == "--instavel" || option == "--negativo" || option == "--sobrepeso" ||
               option == "--mudo") {
      estado = option == "--instavel"    ? ssUnstable
               : option == "--negativo"  ? ssNegative
               : option == "--sobrepeso" ? ssOverweight
                                         : ssSilent;
      ++estados;
    } else {
      return Usage(Err, "opção desconhecida: " + option);
    }
  }
  if (!modelo) return Usage(Err, "falta --modelo");
  if (*modelo == balNenhum) return Usage(Err, "o modelo Nenhuma não tem protocolo para simular");
  if (estados > 1) return Usage(Err, "use só um de --peso, --instavel, --negativo, --sobrepeso e --mudo");
  try {
    TScaleSimulator simulador(TScaleSimulator::ForProtocol(*modelo, peso, estado));
    // The path alone on standard output, for scripts; a word for the person on the error stream.
    Out << simulador.SerialPort() << std::endl;
    Err << "Balança " << ModelShortName(*modelo) << " simulada em " << simulador.SerialPort()
        << "; Ctrl+C termina.\n";
    Err.flush();
    while (!Stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exOk;
  } catch (const std::exception& e) {
    Err << "pdvconf-tool simular-balanca: " << e.what() << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
