/*
 * Turns the scale subcommands' shared command-line options into a TScaleToolOptions and then
 * applies it to a TBalanca. Each value passes through a checker that either returns the typed
 * value or throws EScaleUsage listing what is accepted. Options a subcommand does not take are
 * never registered with the parser. ApplyScaleToolOptions must run after parsing and before the
 * scale is activated, because it sets the model, then the line, then the port.
 */
#include "tool/ScaleToolOptions.h"

#include "scale/Balanca.h"
#include "scale/NumberText.h"
#include "serial/device/Device.h"

namespace pdvconf::tool {

const char* const KScaleLineOptionsHelp =
    "  --modelo MODELO     Nenhuma, Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron\n"
    "  --porta PORTA       COM1, /dev/ttyUSB0, /dev/pts/3... (COMn é /dev/ttyS(n-1); a lista\n"
    "                      das linhas desta máquina: pdvconf-tool portas)\n"
    "  --baud N            110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,\n"
    "                      56000, 57600 ou 115200 (padrão 9600)\n"
    "  --data-bits N       5 a 8 (padrão 8)\n"
    "  --paridade P        nenhuma, ímpar, par, marca ou espaço (padrão nenhuma);\n"
    "                      em inglês, como no painel: none, odd, even, mark, space\n"
    "  --stop-bits S       1, 1,5 ou 2 (padrão 1); também 1.5, s1, s1,5 e s2\n"
    "  --handshake H       nenhum, xon/xoff, rts/cts ou dtr/dsr (padrão nenhum);\n"
    "                      em inglês, none\n"
    "  --json              uma linha JSON por leitura\n";

const char* const KScaleTimeoutHelp =
    "  --timeout MS        tempo limite de uma leitura, 1 a 60000 (padrão 2000)\n";

namespace {

// Same speeds, in the same order, as the help text and the --baud error message; a speed added
// here must be added to both.
constexpr std::int32_t KBauds[] = {110,   300,   600,   1200,  2400,  4800,  9600,
                                   14400, 19200, 38400, 56000, 57600, 115200};

// Accepts the Portuguese names, with or without the accent, and the English names used by the
// scale panel; any other text makes Choose raise with the last argument as the list of accepted
// values.
TSerialParity ParityOption(const std::string& value) {
  return Choose<TSerialParity>(
      "--paridade", value,
      {{"nenhuma", pNone},
       {"ímpar", pOdd},
       {"impar", pOdd},
       {"par", pEven},
       {"marca", pMark},
       {"espaço", pSpace},
       {"espaco", pSpace},
       {"none", pNone},
       {"odd", pOdd},
       {"even", pEven},
       {"mark", pMark},
       {"space", pSpace}},
      "nenhuma, ímpar, par, marca ou espaço; em inglês none, odd, even, mark ou space");
}

// Both the comma and the dot are accepted for one and a half, with or without the leading s.
TSerialStop StopOption(const std::string& value) {
  return Choose<TSerialStop>("--stop-bits", value,
                             {{"1", s1},
                              {"1,5", s1eMeio},
                              {"1.5", s1eMeio},
                              {"2", s2},
                              {"s1", s1},
                              {"s1,5", s1eMeio},
                              {"s1.5", s1eMeio},
                              {"s2", s2}},
                             "1, 1,5 ou 2; também 1.5, s1, s1,5 e s2");
}

// Only the plain "none" has an English spelling; the other modes are written the same in both
// languages.
THandShake HandShakeOption(const std::string& value) {
  return Choose<THandShake>("--handshake", value,
                            {{"nenhum", hsNenhum},
                             {"xon/xoff", hsXON_XOFF},
                             {"rts/cts", hsRTS_CTS},
                             {"dtr/dsr", hsDTR_DSR},
                             {"none", hsNenhum}},
                            "nenhum, xon/xoff, rts/cts ou dtr/dsr; em inglês none");
}

}  // namespace

// Any text ModelByName does not know, or Nenhuma when AllowNone is false, raises; the message adds
// "Nenhuma, " to the list only when it would have been accepted.
TBalancaModelo ScaleModelOption(const std::string& value, bool allowNone) {
  const auto model = ModelByName(value);
  if (!model || (!allowNone && *model == balNenhum))
    throw EScaleUsage("modelo desconhecido: " + value + " (" + (allowNone ? "Nenhuma, " : "") +
                      "Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou Digitron)");
  return *model;
}

std::int32_t ScaleBaudOption(const std::string& value) {
  const auto baud = WholeFromText(value);
  // The text must also be digits only, so a value that WholeFromText turns into a known speed but
  // that holds a sign, a space or any other character is refused, as is any speed outside KBauds.
  for (const std::int32_t known : KBauds)
    if (baud && *baud == known && value.find_first_not_of("0123456789") == std::string::npos) return known;
  throw EScaleUsage("valor inválido para --baud: " + value +
                    " (110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600 ou 115200)");
}

TScaleToolOptions ParseScaleToolOptions(const std::vector<std::string>& args, TScaleToolSyntax syntax) {
  TScaleToolOptions options;
  // The --modelo handler uses the default AllowNone, so Nenhuma parses here.
  TOptionParser parser;
  parser.Value("--modelo", [&](const std::string& v) { options.Model = ScaleModelOption(v); })
      .Value("--porta",
             [&](const std::string& v) {
               // Catches "--porta=" given with nothing after the sign.
               if (v.empty()) throw EScaleUsage("falta o valor de --porta");
               options.Port = v;
               options.PortGiven = true;
             })
      .Value("--baud", [&](const std::string& v) { options.Baud = ScaleBaudOption(v); })
      .Value("--data-bits",
             [&](const std::string& v) { options.DataBits = WholeInRange("--data-bits", v, 5, 8); })
      .Value("--paridade", [&](const std::string& v) { options.Parity = ParityOption(v); })
      .Value("--stop-bits", [&](const std::string& v) { options.StopBits = StopOption(v); })
      .Value("--handshake", [&](const std::string& v) { options.HandShake = HandShakeOption(v); })
      .Flag("--json", [&] { options.Json = true; });
  // Options left out of Syntax are never registered, so the parser rejects them like any unknown
  // option.
  if (syntax.Timeout)
    parser.Value("--timeout", [&](const std::string& v) {
      options.Timeout = WholeInRange("--timeout", v, 1, KMaxTimeoutMs);
    });
  if (syntax.Interval)
    parser.Value("--intervalo", [&](const std::string& v) {
      options.Interval = WholeInRange("--intervalo", v, 1, KMaxIntervalMs);
    });
  if (syntax.Readings)
    parser.Value("--leituras",
                 [&](const std::string& v) { options.Readings = WholeInRange("--leituras", v, 1, 1000000); });
  // The required options are checked only after the whole line is parsed, so the order of the
  // options does not matter and a bad value is reported before a missing option.
  parser.Parse(args);
  if (!options.Model) throw EScaleUsage("falta --modelo");
  // PortGiven, not an empty Port, marks the port as given, since Port has no other way to tell an
  // absent option.
  if (!options.PortGiven) throw EScaleUsage("falta --porta");
  return options;
}

void ApplyScaleToolOptions(const TScaleToolOptions& options, TBalanca& balanca) {
  balanca.SetModelo(*options.Model);
  auto& device = balanca.Device();
  // Each setting left empty keeps the value the model just set.
  if (options.HandShake) device.SetHandShake(*options.HandShake);
  if (options.Parity) device.SetParity(*options.Parity);
  if (options.StopBits) device.SetStop(*options.StopBits);
  if (options.DataBits) device.SetData(*options.DataBits);
  if (options.Baud) device.SetBaud(*options.Baud);
  // The port comes last, after every line setting is already in place.
  balanca.SetPorta(options.Port);
}

}  // namespace pdvconf::tool
