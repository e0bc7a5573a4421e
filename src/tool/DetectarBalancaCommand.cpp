// pdvconf-tool detectar-balanca: for a technician facing an unknown scale.
// Every model is tried on the common line settings with a short time-out
// (ScaleSearch.h); what the readings say, which models cannot be told apart
// and what to choose on the scale panel is decided in DetectionVerdict.h.
// Here: the command line, the progress on standard error and the report.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>

#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/TextoVisivel.h"
#include "tool/DetectionVerdict.h"
#include "tool/OptionParser.h"
#include "tool/ScaleSearch.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"
#include "util/AsciiCase.h"
#include "util/Json.h"
#include "util/SystemLog.h"

namespace pdvconf::tool {

namespace {

// Long enough for a scale at 2400 baud to answer, short enough that all the
// combinations on a silent line end well within half a minute.
constexpr std::int32_t KDefaultTimeout = 300;
// Whatever time-out is asked for, the search ends within half a minute: a try
// that could end later is not started.
constexpr std::chrono::milliseconds KSearchLimit(27000);

// An unset optional leaves that dimension of the search unrestricted; PesoConhecido is in
// kilograms and, when set, lets each reading be judged against it.
struct TDetectOptions {
  std::string Porta;
  // In milliseconds per try; ParseOptions accepts 1 to KMaxTimeoutMs.
  std::int32_t Timeout = KDefaultTimeout;
  std::optional<TBalancaModelo> Modelo;
  std::optional<std::int32_t> Baud;
  std::optional<std::string> Formato;
  std::optional<double> PesoConhecido;
  bool Json = false;
};

void PrintHelp(std::ostream& out) {
  // The 27 s and the default of 300 stated here are KSearchLimit and KDefaultTimeout; the text
  // must change with them.
  out << "Uso: pdvconf-tool detectar-balanca --porta PORTA [opções]\n"
         "Procura a balança ligada a PORTA: tenta cada modelo a 2400, 4800 e 9600 baud,\n"
         "8N1 e 7E1, e mostra o que cada modelo leu da resposta. Filizola, Toledo e Digitron\n"
         "respondem com o mesmo quadro e leem pesos diferentes dele: com um peso conhecido\n"
         "sobre a balança, --peso-conhecido diz qual modelo lê o peso certo. Ponha um produto\n"
         "sobre a balança antes: uma balança vazia ou instável responde, mas só um peso\n"
         "confirma a combinação. A busca termina em até 27 s, qualquer que seja --timeout.\n\n"
         "  --porta PORTA         COM1, /dev/ttyUSB0, /dev/serial/by-id/...\n"
         "  --peso-conhecido KG   o peso sobre a balança, como o mostrador indica (2,250 ou\n"
         "                        2.250); confere o peso de cada leitura com tolerância de 1 g\n"
         "  --timeout MS          tempo limite de cada tentativa (padrão 300)\n"
         "  --modelo MODELO       tenta só este modelo\n"
         "  --baud N              tenta só esta velocidade\n"
         "  --formato F           tenta só 8N1 ou só 7E1\n"
         "  --json                o resultado numa linha JSON\n"
         "\nSaída: 0 quando algum modelo leu a balança, 1 quando nenhum leu, a porta não abriu\n"
         "ou a linha foi perdida, 2 quando a linha de comando está errada.\n";
}

TDetectOptions ParseOptions(const std::vector<std::string>& args) {
  TDetectOptions options;
  // Tracks whether --porta appeared at all, so the missing option and an empty value share one
  // error.
  bool portGiven = false;
  TOptionParser()
      .Value("--porta",
             [&](const std::string& v) {
               options.Porta = v;
               portGiven = true;
             })
      .Value("--timeout",
             [&](const std::string& v) { options.Timeout = WholeInRange("--timeout", v, 1, KMaxTimeoutMs); })
      .Value("--baud", [&](const std::string& v) { options.Baud = ScaleBaudOption(v); })
      .Value("--modelo", [&](const std::string& v) { options.Modelo = ScaleModelOption(v, false); })
      .Value("--formato",
             [&](const std::string& v) {
               options.Formato =
                   Choose<std::string>("--formato", v, {{"8N1", "8N1"}, {"7E1", "7E1"}}, "8N1 ou 7E1");
             })
      .Value("--peso-conhecido",
             [&](const std::string& v) {
               std::string text = v;
               // A decimal comma becomes a dot, so "2,250" and "2.250" both give 2.25 kg.
               std::replace(text.begin(), text.end(), ',', '.');
               const auto peso = RealFromText(text);
               // !(*peso > 0) rejects zero, negatives and NaN in one test, since every comparison
               // with NaN is false; isfinite then rejects infinity.
               if (!peso || !(*peso > 0) || !std::isfinite(*peso))
                 throw EScaleUsage("valor inválido para --peso-conhecido: " + v + " (quilos, maior que 0)");
               options.PesoConhecido = *peso;
             })
      .Flag("--json", [&] { options.Json = true; })
      .Parse(args);
  // Thrown as EScaleUsage like the other option errors, so the caller reports a usage error.
  if (!portGiven || options.Porta.empty()) throw EScaleUsage("falta --porta");
  return options;
}

/// What is being tried, on standard error: one line rewritten in place on a
/// terminal, one line per try in a log.
class TProgressLine {
 public:
  TProgressLine(std::ostream& err, bool terminal) : FErr(err), FTerminal(terminal) {}
  // Clearing on destruction also blanks the line when the search throws and the stack unwinds.
  ~TProgressLine() { Clear(); }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // numero and total count tries for the "(3 de 18)" text.
  void Show(const TSearchTry& tentativa, std::size_t numero, std::size_t total) {
    std::string text = "Tentando " + std::string(ModelShortName(tentativa.Modelo)) + " a " +
                       std::to_string(tentativa.Line.Baud) + " " + tentativa.Line.Format() + " (" +
                       std::to_string(numero) + " de " + std::to_string(total) + ")...";
    // Off a terminal each try gets its own line, so a log keeps the full sequence.
    if (!FTerminal) {
      FErr << text << "\n" << std::flush;
      return;
    }
    const std::size_t shown = text.size();
    // Pads with spaces to the length of the previous text, so a shorter line overwrites all of a
    // longer one: after 40 characters, a 37-character line gets 3 spaces.
    if (text.size() < FShown) text.append(FShown - text.size(), ' ');
    FErr << "\r" << text << std::flush;
    // Stores the unpadded length, so the next call pads only as far as text that is really
    // visible.
    FShown = shown;
  }
  void Clear() {
    // Does nothing when nothing was written, so a non-terminal log gets no stray carriage return.
    if (!FTerminal || FShown == 0) return;
    FErr << "\r" << std::string(FShown, ' ') << "\r" << std::flush;
    FShown = 0;
  }

 private:
  std::ostream& FErr;
  bool FTerminal;
  // Length of the text now on the terminal line; 0 means the line is blank.
  std::size_t FShown = 0;
};

std::string Weight(double peso) {
  // Regional settings are read from the environment on each call.
  return WeightText(peso, TRegionalSettings::FromEnvironment());
}

std::string LinesText(const std::vector<TSearchLine>& lines) {
  std::string text;
  for (const TSearchLine& line : lines)
    text += (text.empty() ? "" : ", ") + std::to_string(line.Baud) + " " + line.Format();
  return text;
}

std::string ModelsText(const std::vector<TBalancaModelo>& models) {
  std::string text;
  for (std::size_t i = 0; i < models.size(); ++i)
    text += std::string(i == 0                   ? ""
                        : i + 1 == models.size() ? " e "
                                                 : ", ") +
            std::string(ModelShortName(models[i]));
  return text;
}

/// The untried ones, model by model: "Toledo2180 (9600 8N1, 9600 7E1); Digitron (todas)".
std::string UntriedText(const std::vector<TSearchTry>& untried, const std::vector<TSearchTry>& tries) {
  std::string text;
  // Groups consecutive entries of one model, so untried tries of a model must be adjacent to be
  // listed together.
  for (std::size_t i = 0; i < untried.size();) {
    std::vector<TSearchLine> lines;
    const TBalancaModelo modelo = untried[i].Modelo;
    for (; i < untried.size() && untried[i].Modelo == modelo; ++i) lines.push_back(untried[i].Line);
    const auto planned =
        std::count_if(tries.begin(), tries.end(), [&](const TSearchTry& t) { return t.Modelo == modelo; });
    text +=
        (text.empty() ? "" : "; ") + std::string(ModelShortName(modelo)) + " (" +
        (static_cast<std::size_t>(planned) == lines.size() && lines.size() > 1 ? "todas" : LinesText(lines)) +
        ")";
  }
  return text;
}

/// A word of a command line as a shell reads it back.
std::string ShellWord(const std::string& word) {
  // A word made only of letters, digits and /._:+,=- is printed bare; an empty word is never
  // plain.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("/._:+,=-").find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  // Each quote becomes '\'' inside single quotes: the word it's becomes 'it'\''s', and "COM 1"
  // becomes 'COM 1'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A ler-peso command line that reads this scale as the given model on the given line; stop bits
// are always s1, as every searched format has one stop bit.
std::string ReadWeightCommandLine(const std::string& porta, TBalancaModelo modelo, const TSearchLine& line) {
  return "pdvconf-tool ler-peso --modelo " + std::string(ModelShortName(modelo)) + " --porta " +
         ShellWord(porta) + " --baud " + std::to_string(line.Baud) + " --data-bits " +
         std::to_string(line.DataBits) + " --paridade " + std::string(line.ParityText()) + " --stop-bits s1";
}

void PrintPanelSettings(std::ostream& out, const std::string& porta, const TPanelSuggestion& s) {
  // Stop bits and handshaking are fixed: the search only tries 8N1 and 7E1 with no handshake.
  out << "\nNo painel da balança, escolha:\n"
      << "  Modelo da Balanca:      " << ModelShortName(s.Modelo) << "\n"
      << "  Porta Serial:           " << porta << "\n"
      << "  Velocidade (Baud rate): " << s.Line.Baud << "\n"
      << "  Data Bits:              " << s.Line.DataBits << "\n"
      << "  Parity:                 " << s.Line.ParityText() << "\n"
      << "  Stop Bits:              s1\n"
      << "  Handshaking:            Nenhum\n";
}

void PrintOffPanel(std::ostream& out, const std::string& porta, const TOffPanel& off) {
  const std::string name(ModelShortName(off.Modelo));
  // An off-panel model read the scale, but the panel cannot select it.
  out << "O painel da balança não oferece " << name << ".\n";
  for (const TPanelReading& p : off.PanelReadings) {
    out << "  " << ModelShortName(p.Modelo)
        << ", que o painel oferece, faz o mesmo pedido (ENQ) e lê esta resposta";
    // For each panel model that reads the same response, says whether it gets the same weight or
    // which other weight it gets.
    if (SameWeight(p.Peso, off.Peso))
      out << " com o mesmo peso.\n";
    else
      out << " como " << Weight(p.Peso) << ", não " << Weight(off.Peso) << ".\n";
  }
  // Without any panel reading the list above is empty, so this sentence stands in for it.
  if (off.PanelReadings.empty()) out << "  Nenhum modelo do painel lê esta resposta como peso.\n";
  // Explains why Digitron's weight differs from the others for the same answer.
  if (off.Modelo == balDigitron)
    out << "  Com o peso sem vírgula, Digitron conta centésimos de kg, e Filizola, Toledo e Urano,\n"
           "  milésimos; quando a balança manda o peso com vírgula, Toledo lê o mesmo peso que Digitron.\n";
  out << "  Para ler esta balança como " << name << ":\n    "
      << ReadWeightCommandLine(porta, off.Modelo, off.Line) << "\n";
}

void PrintPlain(std::ostream& out, const TDetectOptions& options, const std::vector<TSearchTry>& tries,
                const TSearchResult& search, const TDetectionVerdict& verdict) {
  // Groups are empty only when no combination produced a reading.
  if (verdict.Groups.empty()) {
    out << "Nenhuma combinação deu leitura em " << options.Porta << ".\n";
  } else {
    out << "Leituras em " << options.Porta << ":\n";
    for (const TReadingGroup& group : verdict.Groups) {
      // One group gathers the lines that gave identical readings; their shared readings are
      // printed once.
      out << "  " << LinesText(group.Lines) << (group.Lines.size() > 1 ? " (as mesmas leituras)" : "")
          << ":\n";
      for (const TGroupReading& r : group.Readings) {
        const std::string visible = TextoVisivel(r.Resposta);
        std::string name(ModelShortName(r.Modelo));
        // Pads model names to 10 columns so the weights line up.
        name.resize(std::max<std::size_t>(name.size(), 10), ' ');
        out << "    " << name << "  " << Weight(r.Peso);
        // MatchesKnown is unset without --peso-conhecido, and then neither word is printed.
        if (r.MatchesKnown) out << (*r.MatchesKnown ? "  confere" : "  não confere");
        // A response with nothing visible shows as {vazio} instead of an empty gap.
        out << "  resposta: " << (visible.empty() ? "{vazio}" : visible) << "\n";
      }
      if (group.Indistinguishable())
        out << "    Estes modelos são indistinguíveis por esta resposta: todos a leem, cada um com o seu "
               "peso.\n";
    }
  }
  out << "\n";
  if (search.LineLost)
    out << "A linha serial foi perdida durante a busca: " << search.LineLostMessage << "\n"
        << "As leituras acima vieram antes disso. Confira o cabo e o adaptador e tente de novo.\n";
  if (!search.Untried.empty()) {
    out << "Atenção: " << search.Untried.size() << " de " << tries.size() << " tentativas ficaram de fora";
    // After a lost line the untried tries are what remained, not what the time limit cut, so the
    // time-limit reason is given only otherwise.
    if (!search.LineLost)
      out << ", porque não terminariam dentro do limite de " << KSearchLimit.count() / 1000 << " s da busca";
    out << ": " << UntriedText(search.Untried, tries) << ".\n";
    // No try at all fitting the limit means the per-try time-out alone exceeds it.
    if (!search.LineLost && search.Tried() == 0)
      out << "Com --timeout " << options.Timeout
          << " nenhuma tentativa cabe no limite; use um --timeout menor.\n";
  }
  // Adds the separating blank line only when one of the notices above was printed.
  if (search.LineLost || !search.Untried.empty()) out << "\n";
  // Empty without a known weight; it is printed only in texts that rely on a known weight.
  const std::string known =
      options.PesoConhecido ? "o peso conhecido de " + Weight(*options.PesoConhecido) + " (tolerância de 1 g)"
                            : "";
  switch (verdict.Outcome) {
    case voNothingRead:
      out << "Confira o cabo e a porta, ponha um produto sobre a balança e tente de novo.\n";
      break;
    case voNoWeight:
      out << "A balança respondeu, mas nenhuma leitura deu peso (instável, negativo ou sobrepeso).\n"
             "Ponha um produto parado sobre a balança e tente de novo.\n";
      break;
    case voAmbiguous:
      out << "As leituras dão pesos diferentes, e só a resposta não diz qual é o certo: nenhuma sugestão.\n"
             "Ponha sobre a balança um peso conhecido e repita com --peso-conhecido KG (o peso que o\n"
             "mostrador da balança indica).\n";
      break;
    case voNoMatch:
      out << "Nenhuma leitura dá " << known << ".\n"
          << "Confira o peso informado e o que o mostrador da balança indica, e tente de novo.\n";
      break;
    case voOffPanel:
      if (options.PesoConhecido)
        out << "Dá " << known << ": " << ModelShortName(verdict.OffPanel->Modelo) << ".\n";
      PrintOffPanel(out, options.Porta, *verdict.OffPanel);
      break;
    case voSuggested: {
      const TPanelSuggestion& s = *verdict.Suggestion;
      // The vector is filled with the suggested model and then overwritten from position 1, so the
      // suggested model always comes first.
      std::vector<TBalancaModelo> readers(1 + s.Equivalents.size(), s.Modelo);
      std::copy(s.Equivalents.begin(), s.Equivalents.end(), readers.begin() + 1);
      if (options.PesoConhecido) out << "Dá " << known << ": " << ModelsText(readers) << ".\n";
      // An off-panel reading is reported instead of the list of equivalents.
      if (verdict.OffPanel)
        PrintOffPanel(out, options.Porta, *verdict.OffPanel);
      else if (!s.Equivalents.empty())
        out << ModelsText(readers) << " leem o mesmo peso desta balança (" << Weight(s.Peso)
            << "): qualquer um serve; o primeiro é o sugerido.\n";
      // Without a known weight, an untried model might read another weight from this response, so
      // a partial search leaves the suggestion unconfirmed.
      if (!options.PesoConhecido && !search.Untried.empty())
        out << "A busca não tentou tudo: um modelo que ficou de fora pode ler outro peso desta resposta.\n"
               "Confirme com --peso-conhecido.\n";
      PrintPanelSettings(out, options.Porta, s);
      break;
    }
  }
}

// A member list without braces, shared by the suggestion and off-panel objects, which add their
// own members.
std::string SettingsJson(const TBalancaModelo modelo, const TSearchLine& line) {
  return "\"modelo\": " + JsonString(ModelShortName(modelo)) + ", \"baud\": " + std::to_string(line.Baud) +
         ", \"data_bits\": " + std::to_string(line.DataBits) +
         ", \"paridade\": " + JsonString(line.ParityText()) + ", \"stop_bits\": \"s1\"";
}

std::string LineJson(const TSearchLine& line) {
  return "{\"baud\": " + std::to_string(line.Baud) + ", \"data_bits\": " + std::to_string(line.DataBits) +
         ", \"paridade\": " + JsonString(line.ParityText()) + ", \"stop_bits\": \"s1\"}";
}

// The empty string is returned only for a value outside the enumeration.
const char* OutcomeName(TVerdictOutcome outcome) {
  switch (outcome) {
    case voSuggested:
      return "sugerido";
    case voNothingRead:
      return "nenhuma_leitura";
    case voNoWeight:
      return "sem_peso";
    case voAmbiguous:
      return "ambigua";
    case voNoMatch:
      return "nenhuma_confere";
    case voOffPanel:
      return "fora_do_painel";
  }
  return "";
}

// item must return ready JSON text for one element; an empty vector gives "[]".
template <typename T, typename F>
std::string JsonList(const std::vector<T>& items, F item) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + item(items[i]);
  return text + "]";
}

void PrintJson(std::ostream& out, const TDetectOptions& options, const TSearchResult& search,
               const TDetectionVerdict& verdict) {
  // The whole result is one JSON line; every key is always written, with null where no value
  // applies.
  out << "{\"porta\": " << JsonString(options.Porta)
      << ", \"peso_conhecido\": " << (options.PesoConhecido ? JsonNumber(*options.PesoConhecido) : "null")
      << ", \"tolerancia_kg\": " << JsonNumber(KWeightToleranceKg)
      << ", \"completa\": " << (search.Untried.empty() ? "true" : "false")
      << ", \"linha_perdida\": " << (search.LineLost ? "true" : "false")
      << ", \"erro_linha\": " << (search.LineLost ? JsonString(search.LineLostMessage) : "null")
      << ", \"tentadas\": " << search.Tried()
      << ", \"nao_tentadas\": " << JsonList(search.Untried, [](const TSearchTry& t) {
           return "{\"modelo\": " + JsonString(ModelShortName(t.Modelo)) +
                  ", \"baud\": " + std::to_string(t.Line.Baud) +
                  ", \"formato\": " + JsonString(t.Line.Format()) + "}";
         });
  out << ", \"grupos\": " << JsonList(verdict.Groups, [](const TReadingGroup& g) {
    return "{\"linhas\": " + JsonList(g.Lines, LineJson) +
           ", \"indistinguiveis\": " + (g.Indistinguishable() ? "true" : "false") + ", \"leituras\": " +
           JsonList(g.Readings,
                    [](const TGroupReading& r) {
                      return "{\"modelo\": " + JsonString(ModelShortName(r.Modelo)) +
                             ", \"peso\": " + JsonNumber(r.Peso) +
                             ", \"resposta\": " + JsonString(TextoVisivel(r.Resposta)) + ", \"confere\": " +
                             (r.MatchesKnown ? (*r.MatchesKnown ? "true" : "false") : "null") + "}";
                    }) +
           "}";
  });
  out << ", \"indistinguiveis\": " << (verdict.Indistinguishable ? "true" : "false")
      << ", \"resultado\": " << JsonString(OutcomeName(verdict.Outcome)) << ", \"sugestao\": ";
  // Present only when the verdict suggested a panel model; otherwise "sugestao" is null.
  if (const auto& s = verdict.Suggestion)
    out << "{" << SettingsJson(s->Modelo, s->Line)
        << ", \"handshaking\": \"Nenhum\", \"porta\": " << JsonString(options.Porta)
        << ", \"peso\": " << JsonNumber(s->Peso) << ", \"equivalentes\": "
        << JsonList(s->Equivalents, [](TBalancaModelo m) { return JsonString(ModelShortName(m)); }) << "}";
  else
    out << "null";
  out << ", \"fora_do_painel\": ";
  // Written independently of the suggestion, so both can be present at once.
  if (const auto& off = verdict.OffPanel)
    out << "{" << SettingsJson(off->Modelo, off->Line) << ", \"peso\": " << JsonNumber(off->Peso)
        << ", \"leituras_do_painel\": "
        << JsonList(off->PanelReadings,
                    [](const TPanelReading& p) {
                      return "{\"modelo\": " + JsonString(ModelShortName(p.Modelo)) +
                             ", \"peso\": " + JsonNumber(p.Peso) + "}";
                    })
        << ", \"ler_peso\": " << JsonString(ReadWeightCommandLine(options.Porta, off->Modelo, off->Line))
        << "}";
  else
    out << "null";
  out << "}\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Progress always goes to standard error and is rewritten in place only when standard error is a
  // terminal.
  return DetectScaleCommand(args, out, err, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

const TToolCommandRegistrar KRegistrar({"detectar-balanca", "procura o modelo e a linha de uma balança",
                                        Run});

}  // namespace

// The progress stream and terminal flag are parameters, so progress can be written anywhere other
// than the report streams.
int DetectScaleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       std::ostream& progress, bool progressOnTerminal) {
  if (WantsHelp(args)) {
    PrintHelp(out);
    return exOk;
  }
  TDetectOptions options;
  try {
    // Usage errors return through ReportUsage before the port is touched.
    options = ParseOptions(args);
  } catch (const EScaleUsage& e) {
    return ReportUsage(err, "detectar-balanca", e.what());
  }
  try {
    // Flushed before the search starts, so the heading appears ahead of the progress lines; JSON
    // mode omits it to keep its output one line of JSON.
    if (!options.Json) out << "Procurando a balança em " << options.Porta << "...\n" << std::flush;
    const std::vector<TSearchTry> tries = SearchTries(options.Modelo, options.Baud, options.Formato);
    TSearchResult search;
    {
      TProgressLine line(progress, progressOnTerminal);
      TSearchProgress show;
      // In JSON mode no callback is set and nothing is shown while searching.
      if (!options.Json)
        show = [&](const TSearchTry& t, std::size_t numero, std::size_t total) {
          line.Show(t, numero, total);
        };
      search = RunScaleSearch(options.Porta, tries, options.Timeout, KSearchLimit, show);
    }
    if (search.LineLost)
      LogError("detectar-balanca: a linha serial foi perdida durante a busca: " + search.LineLostMessage);
    // The verdict is reached from the readings and the known weight alone; search limits and line
    // loss only shape the report.
    const TDetectionVerdict verdict = JudgeReadings(search.Readings, options.PesoConhecido);
    if (options.Json)
      PrintJson(out, options, search, verdict);
    else
      PrintPlain(out, options, tries, search, verdict);
    // Failure when no combination read anything or the line was lost, even if earlier readings
    // produced a suggestion.
    return verdict.Groups.empty() || search.LineLost ? exFailure : exOk;
  } catch (const std::exception& e) {
    // Failures outside option parsing, such as a port that does not open, become exFailure with a
    // message for the port.
    err << "pdvconf-tool detectar-balanca: " << FailureForTerminal(e, options.Porta) << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
