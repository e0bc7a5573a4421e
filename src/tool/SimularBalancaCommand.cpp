// The scale simulator of the program pdvconf-simulador (in the demo package,
// for trying and training); pdvconf-tool simular-balanca starts that program.
#include <chrono>
#include <exception>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/simulator/ScaleSimulator.h"
#include "tool/OptionParser.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

constexpr const char* KProgram = "pdvconf-simulador";
constexpr int KDefaultPeriodMs = 300;

// Prints the problem and the help hint under the simulator's own name and returns exUsage.
int Usage(std::ostream& err, const std::string& problem) {
  err << KProgram << ": " << problem << "\n"
      << "Use \"" << KProgram << " --help\" para ver as opções.\n";
  return exUsage;
}

}  // namespace

// Help for the simulator; it is printed by the caller, since the parser below does not register
// --help or --version.
void PrintSimulateScaleHelp(std::ostream& out) {
  out << "Uso: pdvconf-simulador --modelo MODELO [--peso KG | --instavel | --negativo | --sobrepeso | "
         "--mudo] [--continuo [--intervalo MS]]\n"
         "Abre um pseudo-terminal, mostra o caminho da sua ponta serial e responde a cada pedido\n"
         "como a balança do modelo, até Ctrl+C. Use o caminho como --porta de pdvconf-tool ler-peso.\n\n"
         "  --modelo MODELO  Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron\n"
         "  --peso KG        peso estável a responder (padrão 1,5)\n"
         "  --instavel       peso instável\n"
         "  --negativo       peso negativo\n"
         "  --sobrepeso      capacidade excedida\n"
         "  --mudo           não responde\n"
         "  --continuo       transmite o peso sem pedido, como uma balança de transmissão\n"
         "                   contínua (para pdvconf-tool monitorar); também responde aos pedidos\n"
         "  --intervalo MS   com --continuo, o tempo entre duas transmissões, 1 a 60000\n"
         "                   (padrão 300)\n"
         "  --help           mostra esta ajuda e termina\n"
         "  --version        mostra a versão e termina\n"
         "Um estado que o protocolo do modelo não sabe dizer é respondido sem peso válido.\n";
}

// Parses and checks all options first, returning exUsage on any problem, then builds the
// simulator, prints its serial path and waits until Stop is set; exOk on stop, exFailure when the
// simulator cannot be built.
int SimulateScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::atomic<bool>& stop) {
  std::optional<TBalancaModelo> modelo;
  double peso = 1.5;
  TSimulatedState estado = ssStable;
  std::set<std::string> estados;
  bool continuo = false;
  std::optional<std::int32_t> intervalo;
  // Builds the handler for one state flag: it sets the state and records the option name, so
  // conflicting choices can be counted after parsing.
  const auto state = [&](const char* option, TSimulatedState value) {
    // Option and value are copied into the handler because the factory's parameters end with each
    // call; estado and estados are captured by reference.
    return [&, option, value] {
      estado = value;
      estados.insert(option);
    };
  };
  TOptionParser parser;
  parser.Value("--modelo", [&](const std::string& v) { modelo = ScaleModelOption(v); })
      .Value("--peso",
             [&](const std::string& v) {
               // The decimal separators are normalized before RealFromText, so "1,5" from the help
               // works as well as "1.5"; a value that does not read, is not positive or reaches
               // 1000000 is refused.
               const auto kg = RealFromText(NormalizeDecimalSeparators(v));
               if (!kg || *kg <= 0 || *kg >= 1e6)
                 throw EToolUsage("valor inválido para --peso: " + v +
                                  " (quilos, maior que 0 e menor que 1000000)");
               peso = *kg;
               // --peso counts as a state choice too; as a set, estados counts a repeated option
               // once, so "--mudo --mudo" passes but "--peso 2 --mudo" fails.
               estados.insert("--peso");
             })
      .Flag("--instavel", state("--instavel", ssUnstable))
      .Flag("--negativo", state("--negativo", ssNegative))
      .Flag("--sobrepeso", state("--sobrepeso", ssOverweight))
      .Flag("--mudo", state("--mudo", ssSilent))
      .Flag("--continuo", [&] { continuo = true; })
      .Value("--intervalo",
             [&](const std::string& v) { intervalo = WholeInRange("--intervalo", v, 1, KMaxIntervalMs); });
  try {
    parser.Parse(args);
    if (!modelo) throw EToolUsage("falta --modelo");
    // Checked after parsing because ScaleModelOption accepts Nenhuma.
    if (*modelo == balNenhum) throw EToolUsage("o modelo Nenhuma não tem protocolo para simular");
    if (estados.size() > 1)
      throw EToolUsage("use só um de --peso, --instavel, --negativo, --sobrepeso e --mudo");
    // Without --continuo the simulator only answers requests, so an interval would have no effect.
    if (intervalo && !continuo) throw EToolUsage("--intervalo só vale com --continuo");
  } catch (const EToolUsage& e) {
    return Usage(err, e.what());
  }
  // Left at its defaults when not continuous.
  TContinuousFrames transmission;
  if (continuo) {
    // The frame is computed once, so every transmission carries the same weight and state.
    transmission.Frame = TScaleSimulator::Reply(*modelo, peso, estado);
    transmission.Period = std::chrono::milliseconds(intervalo.value_or(KDefaultPeriodMs));
  }
  try {
    // Construction can throw (opening the pseudo-terminal, for example), which is caught below and
    // reported as exFailure.
    TScaleSimulator simulador(TScaleSimulator::ForProtocol(*modelo, peso, estado), transmission);
    // The path alone on standard output, for scripts; a word for the person on the error stream.
    out << simulador.SerialPort() << std::endl;
    err << "Balança " << ModelShortName(*modelo) << (continuo ? " de transmissão contínua" : "")
        << " simulada em " << simulador.SerialPort() << "; Ctrl+C termina.\n";
    err.flush();
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exOk;
  } catch (const std::exception& e) {
    err << "pdvconf-simulador: " << e.what() << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
