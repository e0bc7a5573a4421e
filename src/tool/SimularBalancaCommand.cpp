// The scale simulator of the program pdvconf-simulador (in the demo package,
// for trying and training); pdvconf-tool simular-balanca starts that program.
#include <exception>
#include <ostream>
#include <thread>

#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/simulator/ScaleSimulator.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

int Usage(std::ostream& err, const std::string& message) {
  err << "pdvconf-simulador: " << message << "\n";
  PrintSimulateScaleHelp(err);
  return exUsage;
}

}  // namespace

void PrintSimulateScaleHelp(std::ostream& out) {
  out << "Uso: pdvconf-simulador --modelo MODELO [--peso KG | --instavel | --negativo | --sobrepeso | "
         "--mudo]\n"
         "Abre um pseudo-terminal, mostra o caminho da sua ponta serial e responde a cada pedido\n"
         "como a balança do modelo, até Ctrl+C. Use o caminho como --porta de pdvconf-tool ler-peso.\n\n"
         "  --modelo MODELO  Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron\n"
         "  --peso KG        peso estável a responder (padrão 1,5)\n"
         "  --instavel       peso instável\n"
         "  --negativo       peso negativo\n"
         "  --sobrepeso      capacidade excedida\n"
         "  --mudo           não responde\n"
         "  --help           mostra esta ajuda e termina\n"
         "  --version        mostra a versão e termina\n"
         "Um estado que o protocolo do modelo não sabe dizer é respondido sem peso válido.\n";
}

int SimulateScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::atomic<bool>& stop) {
  std::optional<TBalancaModelo> modelo;
  double peso = 1.5;
  TSimulatedState estado = ssStable;
  int estados = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--modelo" || option == "--peso") {
      if (i + 1 >= args.size()) return Usage(err, "falta o valor de " + option);
      const std::string& value = args[++i];
      if (option == "--modelo") {
        modelo = ModelByName(value);
        if (!modelo) return Usage(err, "modelo desconhecido: " + value);
      } else {
        const auto kg = RealFromText(NormalizeDecimalSeparators(value));
        if (!kg || *kg <= 0) return Usage(err, "peso inválido: " + value);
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
      return Usage(err, "opção desconhecida: " + option);
    }
  }
  if (!modelo) return Usage(err, "falta --modelo");
  if (*modelo == balNenhum) return Usage(err, "o modelo Nenhuma não tem protocolo para simular");
  if (estados > 1) return Usage(err, "use só um de --peso, --instavel, --negativo, --sobrepeso e --mudo");
  try {
    TScaleSimulator simulador(TScaleSimulator::ForProtocol(*modelo, peso, estado));
    // The path alone on standard output, for scripts; a word for the person on the error stream.
    out << simulador.SerialPort() << std::endl;
    err << "Balança " << ModelShortName(*modelo) << " simulada em " << simulador.SerialPort()
        << "; Ctrl+C termina.\n";
    err.flush();
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exOk;
  } catch (const std::exception& e) {
    err << "pdvconf-simulador: " << e.what() << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
