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
T Choose(const std::string& option, const std::string& value, const std::pair<const char*, T> (&choices)[N]) {
  const auto upper = UpperAscii(value);
  for (const auto& [name, choice] : choices)
    if (UpperAscii(name) == upper) return choice;
  throw EScaleUsage("valor inválido para " + option + ": " + value);
}

std::int32_t Whole(const std::string& option, const std::string& value) {
  const auto number = WholeFromText(value);
  if (!number || value.empty() || value.front() == ' ')
    throw EScaleUsage("valor inválido para " + option + ": " + value);
  return *number;
}

}  // namespace

TScaleToolOptions ParseScaleToolOptions(const std::vector<std::string>& args, TScaleToolSyntax syntax) {
  TScaleToolOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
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
      if (i + 1 >= args.size()) throw EScaleUsage("falta o valor de " + option);
      return args[++i];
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
    } else if (option == "--timeout" && syntax.Timeout) {
      options.Timeout = Whole(option, value());
    } else if (option == "--intervalo" && syntax.Interval) {
      options.Interval = Whole(option, value());
    } else if (option == "--leituras" && syntax.Readings) {
      options.Readings = Whole(option, value());
      if (*options.Readings < 1) throw EScaleUsage("--leituras precisa ser 1 ou mais");
    } else {
      throw EScaleUsage("opção desconhecida: " + args[i]);
    }
  }
  if (!options.Model) throw EScaleUsage("falta --modelo");
  if (!options.PortGiven) throw EScaleUsage("falta --porta");
  return options;
}

void ApplyScaleToolOptions(const TScaleToolOptions& options, TBalanca& balanca) {
  balanca.SetModelo(*options.Model);
  auto& device = balanca.Device();
  if (options.HandShake) device.SetHandShake(*options.HandShake);
  if (options.Parity) device.SetParity(*options.Parity);
  if (options.StopBits) device.SetStop(*options.StopBits);
  if (options.DataBits) device.SetData(*options.DataBits);
  if (options.Baud) device.SetBaud(*options.Baud);
  balanca.SetPorta(options.Port);
}

}  // namespace pdvconf::tool
