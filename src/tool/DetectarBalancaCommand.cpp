// pdvconf-tool detectar-balanca: for a technician facing an unknown scale.
// Every model is tried on the common line settings with a short time-out;
// every combination whose reply the model's protocol understood is reported,
// and the first one that gave a weight is offered as the panel's settings.

#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <ostream>

#include "scale/Balanca.h"
#include "scale/BalancaDriver.h"
#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/TextoVisivel.h"
#include "scale/WeightResult.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"
#include "util/AsciiCase.h"
#include "util/Json.h"

namespace pdvconf::tool {

namespace {

/// Data bits and parity as the panel's lists write them, one stop bit.
struct TFraming {
  const char* Name;  // "8N1"
  std::int32_t DataBits;
  TSerialParity Parity;
  const char* ParityText;  // the text of the panel's parity list
};

constexpr std::int32_t KBauds[] = {2400, 4800, 9600};
constexpr TFraming KFramings[] = {{"8N1", 8, pNone, "none"}, {"7E1", 7, pEven, "even"}};
constexpr TBalancaModelo KModels[] = {balFilizola, balToledo, balToledo2180, balUrano,
                                      balLucasTec, balMagna,  balDigitron};
// Long enough for a scale at 2400 baud to answer, short enough that all the
// combinations on a silent line end well within half a minute.
constexpr std::int32_t KDefaultTimeout = 300;
// Whatever time-out is asked for, the search stops within half a minute and
// says that it stopped.
constexpr auto KBudget = std::chrono::seconds(27);

struct TDetectOptions {
  std::string Porta;
  std::int32_t Timeout = KDefaultTimeout;
  std::optional<TBalancaModelo> Modelo;
  std::optional<std::int32_t> Baud;
  std::optional<std::string> Formato;
  bool Json = false;
};

struct TDetection {
  TBalancaModelo Modelo;
  std::int32_t Baud;
  const TFraming* Framing;
  double Peso;
  std::string Resposta;
};

void PrintHelp(std::ostream& out) {
  out << "Uso: pdvconf-tool detectar-balanca --porta PORTA [opções]\n"
         "Procura a balança ligada a PORTA: tenta cada modelo a 2400, 4800 e 9600 baud,\n"
         "8N1 e 7E1, mostra cada combinação que deu leitura e a configuração a escolher\n"
         "no painel da balança. Ponha um produto sobre a balança antes: uma balança\n"
         "vazia ou instável responde, mas só um peso confirma a combinação.\n\n"
         "  --porta PORTA       COM1, /dev/ttyUSB0, /dev/serial/by-id/...\n"
         "  --timeout MS        tempo limite de cada tentativa (padrão 300)\n"
         "  --modelo MODELO     tenta só este modelo\n"
         "  --baud N            tenta só esta velocidade\n"
         "  --formato F         tenta só 8N1 ou só 7E1\n"
         "  --json              o resultado numa linha JSON\n"
         "\nSaída: 0 quando alguma combinação deu leitura, 1 quando nenhuma deu ou a porta\n"
         "não abriu, 2 quando a linha de comando está errada.\n";
}

TDetectOptions ParseOptions(const std::vector<std::string>& args) {
  TDetectOptions options;
  bool portGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--json") {
      options.Json = true;
      continue;
    }
    if (i + 1 >= args.size()) throw EScaleUsage("falta o valor de " + option);
    const std::string& value = args[++i];
    const auto whole = [&] {
      const auto number = WholeFromText(value);
      if (!number || *number <= 0) throw EScaleUsage("valor inválido para " + option + ": " + value);
      return *number;
    };
    if (option == "--porta") {
      options.Porta = value;
      portGiven = true;
    } else if (option == "--timeout") {
      options.Timeout = whole();
    } else if (option == "--baud") {
      options.Baud = whole();
    } else if (option == "--modelo") {
      options.Modelo = ModelByName(value);
      if (!options.Modelo || *options.Modelo == balNenhum)
        throw EScaleUsage("valor inválido para --modelo: " + value);
    } else if (option == "--formato") {
      options.Formato = UpperAscii(value);
      if (*options.Formato != "8N1" && *options.Formato != "7E1")
        throw EScaleUsage("valor inválido para --formato: " + value);
    } else {
      throw EScaleUsage("opção desconhecida: " + option);
    }
  }
  if (!portGiven || options.Porta.empty()) throw EScaleUsage("falta --porta");
  return options;
}

/// A reply the protocol understood: a weight, or a state that only a scale of
/// that protocol reports (unsteady, negative, over capacity). A zero or a
/// failed conversion proves nothing: line noise gives those too.
bool Understood(double peso) {
  return peso > 0 || peso == KWeightUnstable || peso == KWeightNegative || peso == KWeightOverload;
}

TDetection TryOne(const TDetectOptions& options, TBalancaModelo modelo, std::int32_t baud,
                  const TFraming& framing) {
  TScaleToolOptions line;
  line.Model = modelo;
  line.Port = options.Porta;
  line.PortGiven = true;
  line.Baud = baud;
  line.DataBits = framing.DataBits;
  line.Parity = framing.Parity;
  line.StopBits = s1;
  line.HandShake = hsNenhum;
  TBalanca balanca;
  ApplyScaleToolOptions(line, balanca);
  balanca.Ativar();
  TDetection detection{modelo, baud, &framing, balanca.LePeso(options.Timeout), balanca.Resposta()};
  balanca.Desativar();
  return detection;
}

struct TSearch {
  std::vector<TDetection> Found;
  bool Complete = true;  // false when the time budget ran out first
};

TSearch Detect(const TDetectOptions& options) {
  TSearch search;
  const auto start = std::chrono::steady_clock::now();
  for (const TBalancaModelo modelo : KModels) {
    if (options.Modelo && *options.Modelo != modelo) continue;
    for (const std::int32_t baud : KBauds) {
      if (options.Baud && *options.Baud != baud) continue;
      for (const TFraming& framing : KFramings) {
        if (options.Formato && *options.Formato != framing.Name) continue;
        if (std::chrono::steady_clock::now() - start > KBudget) {
          search.Complete = false;
          return search;
        }
        TDetection detection = TryOne(options, modelo, baud, framing);
        if (Understood(detection.Peso)) search.Found.push_back(std::move(detection));
      }
    }
  }
  return search;
}

const TDetection* Suggestion(const std::vector<TDetection>& found) {
  for (const TDetection& detection : found)
    if (detection.Peso > 0) return &detection;
  return found.empty() ? nullptr : &found.front();
}

void PrintPlain(std::ostream& out, const TDetectOptions& options, const TSearch& search) {
  const TRegionalSettings regional = TRegionalSettings::FromEnvironment();
  const std::vector<TDetection>& found = search.Found;
  if (!search.Complete)
    out << "Atenção: a busca parou no limite de tempo; nem todas as combinações foram tentadas.\n";
  if (found.empty()) {
    out << "Nenhuma combinação deu leitura em " << options.Porta
        << ".\nConfira o cabo e a porta, ponha um produto sobre a balança e tente de novo.\n";
    return;
  }
  out << "Leituras em " << options.Porta << ":\n";
  for (const TDetection& d : found) {
    const std::string visible = TextoVisivel(d.Resposta);
    out << "  " << ModelShortName(d.Modelo) << "  " << d.Baud << " " << d.Framing->Name << "  "
        << WeightText(d.Peso, regional) << "  resposta: " << (visible.empty() ? "{vazio}" : visible) << "\n";
  }
  const TDetection& best = *Suggestion(found);
  out << "\nNo painel da balança, escolha:\n"
      << "  Modelo da Balanca:      " << ModelShortName(best.Modelo) << "\n"
      << "  Porta Serial:           " << options.Porta << "\n"
      << "  Velocidade (Baud rate): " << best.Baud << "\n"
      << "  Data Bits:              " << best.Framing->DataBits << "\n"
      << "  Parity:                 " << best.Framing->ParityText << "\n"
      << "  Stop Bits:              s1\n"
      << "  Handshaking:            Nenhum\n";
}

void PrintJson(std::ostream& out, const TDetectOptions& options, const TSearch& search) {
  const std::vector<TDetection>& found = search.Found;
  const auto settings = [&](const TDetection& d) {
    return "\"modelo\": " + JsonString(ModelShortName(d.Modelo)) + ", \"baud\": " + std::to_string(d.Baud) +
           ", \"data_bits\": " + std::to_string(d.Framing->DataBits) +
           ", \"paridade\": " + JsonString(d.Framing->ParityText) + ", \"stop_bits\": \"s1\"";
  };
  out << "{\"porta\": " << JsonString(options.Porta)
      << ", \"completa\": " << (search.Complete ? "true" : "false") << ", \"leituras\": [";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const TDetection& d = found[i];
    out << (i ? ", " : "") << "{" << settings(d) << ", \"peso\": " << JsonNumber(d.Peso)
        << ", \"resposta\": " << JsonString(TextoVisivel(d.Resposta)) << "}";
  }
  out << "], \"sugestao\": ";
  if (const TDetection* best = Suggestion(found))
    out << "{" << settings(*best) << ", \"handshaking\": \"Nenhum\", \"porta\": " << JsonString(options.Porta)
        << "}";
  else
    out << "null";
  out << "}\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    PrintHelp(out);
    return exOk;
  }
  TDetectOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EScaleUsage& e) {
    err << "pdvconf-tool detectar-balanca: " << e.what() << "\n";
    PrintHelp(err);
    return exUsage;
  }
  try {
    if (!options.Json) out << "Procurando a balança em " << options.Porta << "...\n" << std::flush;
    const TSearch search = Detect(options);
    if (options.Json)
      PrintJson(out, options, search);
    else
      PrintPlain(out, options, search);
    return search.Found.empty() ? exFailure : exOk;
  } catch (const std::exception& e) {
    err << "pdvconf-tool detectar-balanca: " << FailureForTerminal(e) << "\n";
    return exFailure;
  }
}

const TToolCommandRegistrar KRegistrar({"detectar-balanca", "procura o modelo e a linha de uma balança",
                                        Run});

}  // namespace

}  // namespace pdvconf::tool
