#include "tool/ScaleSearch.h"

#include <exception>

#include "scale/Balanca.h"
#include "scale/ReadingDuration.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"

namespace pdvconf::tool {

namespace {

constexpr std::int32_t KBauds[] = {2400, 4800, 9600};
constexpr TSearchLine KFramings[] = {{0, 8, pNone}, {0, 7, pEven}};
constexpr TBalancaModelo KModels[] = {balFilizola, balToledo, balToledo2180, balUrano,
                                      balLucasTec, balMagna,  balDigitron};
// Opening, setting up and closing the port, beside the reading's own waits.
constexpr std::chrono::milliseconds KTryOverhead(100);

/// One try; Opened tells the caller whether the port opened before a failure.
TSearchReading TryOne(const std::string& porta, const TSearchTry& tentativa, std::int32_t tempoLimite,
                      bool& opened) {
  TScaleToolOptions line;
  line.Model = tentativa.Modelo;
  line.Port = porta;
  line.PortGiven = true;
  line.Baud = tentativa.Line.Baud;
  line.DataBits = tentativa.Line.DataBits;
  line.Parity = tentativa.Line.Parity;
  line.StopBits = s1;
  line.HandShake = hsNenhum;
  TBalanca balanca;
  ApplyScaleToolOptions(line, balanca);
  balanca.Ativar();
  opened = true;
  TSearchReading reading{tentativa, balanca.LePeso(tempoLimite), balanca.Resposta()};
  balanca.Desativar();
  return reading;
}

}  // namespace

std::string TSearchLine::Format() const {
  return std::to_string(DataBits) + (Parity == pEven ? "E" : Parity == pOdd ? "O" : "N") + "1";
}

std::string_view TSearchLine::ParityText() const {
  switch (Parity) {
    case pNone:
      return "none";
    case pOdd:
      return "odd";
    case pEven:
      return "even";
    case pMark:
      return "mark";
    case pSpace:
      return "space";
  }
  return "none";
}

std::vector<TSearchTry> SearchTries(std::optional<TBalancaModelo> modelo, std::optional<std::int32_t> baud,
                                    const std::optional<std::string>& formato) {
  std::vector<TSearchTry> tries;
  for (const TBalancaModelo m : KModels) {
    if (modelo && *modelo != m) continue;
    for (const std::int32_t b : KBauds) {
      if (baud && *baud != b) continue;
      for (TSearchLine line : KFramings) {
        line.Baud = b;
        if (formato && *formato != line.Format()) continue;
        tries.push_back({m, line});
      }
    }
  }
  return tries;
}

TSearchResult RunScaleSearch(const std::string& porta, const std::vector<TSearchTry>& tries,
                             std::int32_t tempoLimite, std::chrono::milliseconds limite,
                             const TSearchProgress& progress) {
  using TClock = std::chrono::steady_clock;
  const auto end = TClock::now() + limite;
  TSearchResult result;
  bool everOpened = false;
  for (std::size_t i = 0; i < tries.size(); ++i) {
    const TSearchTry& tentativa = tries[i];
    if (result.LineLost) {
      result.Untried.push_back(tentativa);
      continue;
    }
    // Time only goes on: a try that does not fit now never will, but a
    // shorter one further on still may.
    const auto longest =
        std::chrono::milliseconds(LongestReadingMs(tentativa.Modelo, tempoLimite)) + KTryOverhead;
    if (TClock::now() + longest > end) {
      result.Untried.push_back(tentativa);
      continue;
    }
    if (progress) progress(tentativa, i + 1, tries.size());
    bool opened = false;
    try {
      result.Readings.push_back(TryOne(porta, tentativa, tempoLimite, opened));
    } catch (const std::exception& e) {
      // A port that never opened is the caller's failure; one that opened
      // before went away under the search, whose readings still hold.
      if (!everOpened && !opened) throw;
      result.LineLost = true;
      result.LineLostMessage = FailureForTerminal(e);
      result.Untried.push_back(tentativa);
    }
    everOpened = everOpened || opened;
  }
  return result;
}

}  // namespace pdvconf::tool
