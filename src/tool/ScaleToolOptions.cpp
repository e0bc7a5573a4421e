#include "tool/ScaleToolOptions.h"

#include <utility>

#include "scale/Balanca.h"
#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "serial/device/Device.h"
#include "util/AsciiCase.h"

namespace pdvconf::tool {

const char* const KScaleLineOptionsHelp =
    "  --modelo MODELO     Nenhuma, Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron\n"
    "  --porta PORTA       COM1, /dev/ttyUSB0, /dev/pts/3...\n"
    "  --baud N            velocidade (padrão 9600)\n"
    "  --data-bits N       5 a 8 (padrão 8)\n"
    "  --paridade P        none, odd, even, mark ou space (padrão none)\n"
    "  --stop-bits S       s1, s1,5 ou s2 (padrão s1)\n"
    "  --handshake H       nenhum, xon/xoff, rts/cts ou dtr/dsr (padrão nenhum)\n"
    "  --json              uma linha JSON por leitura\n";

const char* const KScaleTimeoutHelp = "  --timeout MS        tempo limite de uma leitura (padrão 2000)\n";

namespace {

template <typename T, std::size_t N>
T Choose(const std::string& Option, const std::string& Value, const std::pair<const char*, T> (&Choices)[N]) {
  const auto upper = UpperAscii(Value);
  for (const auto& [name, value] : Choices)
    if (UpperAscii(name) == upper) return value;
  throw EScaleUsage("valor inválido para " + Option + ": " + Value);
}

std::int32_t Whole(const std::string& Option, const std::string& Value) {
  const auto number = WholeFromText(Value);
  if (!number || Value.empty() || Value.front() == ' ')
    throw EScaleUsage("valor inválido para " + Option + ": " + Value);
  return *number;
}

}  // namespace

TScaleToolOptions ParseScaleToolOptions(const std::vector<std::string>& Args, TScaleToolSyntax Syntax) {
  TScaleToolOptions options;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    std::string option = Args[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = option.substr(eq + 1);
      option.erase(eq);
    }
    if (option == "--json") {
      if (inlineValue) throw EScaleUsage("--json não leva valor");
      options.Json = true;
      continue;
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= Args.size()) throw EScaleUsage("falta o valor de " + option);
      return Args[++i];
    };
    if (option == "--modelo") {
      const auto v = value();
      options.Model = ModelByName(v);
      if (!options.Model) throw EScaleUsage("modelo desconhecido: " + v);
    } else if (option == "--porta") {
      options.Port = value();
      options.PortGiven = true;
    } else if (option == "--baud") {
      options.Baud = Whole(option, value());
    } else if (option == "--data-bits") {
      options.DataBits = Whole(option, value());
    } else if (option == "--paridade") {
      static constexpr std::pair<const char*, TSerialParity> KParidades[] = {
          {"none", pNone}, {"odd", pOdd}, {"even", pEven}, {"mark", pMark}, {"space", pSpace}};
      options.Parity = Choose(option, value(), KParidades);
    } else if (option == "--stop-bits") {
      static constexpr std::pair<const char*, TSerialStop> KStops[] = {
          {"s1", s1}, {"s1,5", s1eMeio}, {"s2", s2}};
      options.StopBits = Choose(option, value(), KStops);
    } else if (option == "--handshake") {
      static constexpr std::pair<const char*, THandShake> KHandShakes[] = {
          {"nenhum", hsNenhum}, {"xon/xoff", hsXON_XOFF}, {"rts/cts", hsRTS_CTS}, {"dtr/dsr", hsDTR_DSR}};
      options.HandShake = Choose(option, value(), KHandShakes);
    } else if (option == "--timeout" && Syntax.Timeout) {
      options.Timeout = Whole(option, value());
    } else if (option == "--intervalo" && Syntax.Interval) {
      options.Interval = Whole(option, value());
    } else if (option == "--leituras" && Syntax.Readings) {
      options.Readings = Whole(option, value());
      if (*options.Readings < 1) throw EScaleUsage("--leituras precisa ser 1 ou mais");
    } else {
      throw EScaleUsage("opção desconhecida: " + Args[i]);
    }
  }
  if (!options.Model) throw EScaleUsage("falta --modelo");
  if (!options.PortGiven) throw EScaleUsage("falta --porta");
  return options;
}

void ApplyScaleToolOptions(const TScaleToolOptions& Options, TBalanca& Balanca) {
  Balanca.SetModelo(*Options.Model);
  auto& device = Balanca.Device();
  if (Options.HandShake) device.SetHandShake(*Options.HandShake);
  if (Options.Parity) device.SetParity(*Options.Parity);
  if (Options.StopBits) device.SetStop(*Options.StopBits);
  if (Options.DataBits) device.SetData(*Options.DataBits);
  if (Options.Baud) device.SetBaud(*Options.Baud);
  Balanca.SetPorta(Options.Port);
}

}  // namespace pdvconf::tool
