#include "tool/DetectionVerdict.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "scale/Filizola.h"
#include "scale/Toledo.h"
#include "scale/Urano.h"
#include "scale/WeightResult.h"

namespace pdvconf::tool {

namespace {

/// A reading with a weight, where it was taken.
struct TCandidate {
  TBalancaModelo Modelo;
  TSearchLine Line;
  double Peso;
  const std::string* Resposta;
};

/// The panel's models that make the same exchange as Digitron (ENQ, then one
/// packet) and so read its reply, with the conversion each applies to it.
struct TSameExchange {
  TBalancaModelo Modelo;
  double (*Convert)(std::string_view resposta);
};
constexpr TSameExchange KSameExchange[] = {{balFilizola, &TBalancaFilizola::Convert},
                                           {balToledo, &TBalancaToledo::Convert},
                                           {balUrano, &TBalancaUrano::Convert}};
// Digitron keeps the first ten bytes of a reply: a shorter one is the whole
// packet, which the other drivers would have read too.
constexpr std::size_t KDigitronKept = 10;

bool SameModelsAndWeights(const TReadingGroup& a, const TReadingGroup& b) {
  return std::equal(a.Readings.begin(), a.Readings.end(), b.Readings.begin(), b.Readings.end(),
                    [](const TGroupReading& x, const TGroupReading& y) {
                      return x.Modelo == y.Modelo && x.Peso == y.Peso;
                    });
}

std::vector<TReadingGroup> Group(const std::vector<TSearchReading>& readings,
                                 std::optional<double> pesoConhecido) {
  std::vector<TReadingGroup> byLine;
  for (const TSearchReading& reading : readings) {
    if (!Understood(reading.Peso)) continue;
    auto group = std::find_if(byLine.begin(), byLine.end(),
                              [&](const TReadingGroup& g) { return g.Lines.front() == reading.Try.Line; });
    if (group == byLine.end()) group = byLine.insert(byLine.end(), TReadingGroup{{reading.Try.Line}, {}});
    TGroupReading entry{reading.Try.Modelo, reading.Peso, reading.Resposta, std::nullopt};
    if (pesoConhecido) entry.MatchesKnown = reading.Peso > 0 && SameWeight(reading.Peso, *pesoConhecido);
    group->Readings.push_back(std::move(entry));
  }
  // A line that gives the same readings as another adds nothing but its settings.
  std::vector<TReadingGroup> groups;
  for (TReadingGroup& group : byLine) {
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const TReadingGroup& g) { return SameModelsAndWeights(g, group); });
    if (same == groups.end())
      groups.push_back(std::move(group));
    else
      same->Lines.push_back(group.Lines.front());
  }
  return groups;
}

std::size_t DistinctModels(const std::vector<TCandidate>& candidates) {
  std::vector<TBalancaModelo> models;
  for (const TCandidate& c : candidates)
    if (std::find(models.begin(), models.end(), c.Modelo) == models.end()) models.push_back(c.Modelo);
  return models.size();
}

TOffPanel OffPanelReadings(const TCandidate& off, const std::vector<TSearchReading>& readings) {
  TOffPanel result{off.Modelo, off.Line, off.Peso, {}};
  for (const TSameExchange& same : KSameExchange) {
    std::optional<double> peso;
    for (const TSearchReading& r : readings)
      if (r.Try.Modelo == same.Modelo && r.Try.Line == off.Line) peso = r.Peso;
    // Not tried on this line: its conversion of the same reply says what it would read.
    if (!peso && off.Modelo == balDigitron && off.Resposta->size() < KDigitronKept)
      peso = same.Convert(*off.Resposta);
    if (peso && *peso > 0) result.PanelReadings.push_back({same.Modelo, *peso});
  }
  return result;
}

}  // namespace

bool SameWeight(double a, double b) {
  return std::fabs(std::round(a * 1000) - std::round(b * 1000)) <= 1;
}

bool PanelOffers(TBalancaModelo modelo) {
  return modelo >= balFilizola && modelo <= balMagna;
}

bool TReadingGroup::Indistinguishable() const {
  for (const TGroupReading& r : Readings)
    if (r.Modelo != Readings.front().Modelo) return true;
  return false;
}

bool Understood(double peso) {
  return peso > 0 || peso == KWeightUnstable || peso == KWeightNegative || peso == KWeightOverload;
}

TDetectionVerdict JudgeReadings(const std::vector<TSearchReading>& readings,
                                std::optional<double> pesoConhecido) {
  TDetectionVerdict verdict;
  verdict.Groups = Group(readings, pesoConhecido);
  if (verdict.Groups.empty()) {
    verdict.Outcome = voNothingRead;
    return verdict;
  }
  // In the order of the tries: model by model, so the panel's order.
  std::vector<TCandidate> candidates;
  for (const TSearchReading& r : readings)
    if (r.Peso > 0) candidates.push_back({r.Try.Modelo, r.Try.Line, r.Peso, &r.Resposta});
  if (candidates.empty()) {
    verdict.Outcome = voNoWeight;
    return verdict;
  }
  if (pesoConhecido) {
    std::erase_if(candidates, [&](const TCandidate& c) { return !SameWeight(c.Peso, *pesoConhecido); });
    if (candidates.empty()) {
      verdict.Outcome = voNoMatch;
      return verdict;
    }
  }
  verdict.Indistinguishable = DistinctModels(candidates) > 1;
  // Readings that each give the known weight agree, even two grams apart.
  const bool agree =
      pesoConhecido || std::all_of(candidates.begin(), candidates.end(), [&](const TCandidate& c) {
        return SameWeight(c.Peso, candidates.front().Peso);
      });
  if (!agree) {
    verdict.Outcome = voAmbiguous;
    return verdict;
  }
  const auto panel = std::find_if(candidates.begin(), candidates.end(),
                                  [](const TCandidate& c) { return PanelOffers(c.Modelo); });
  if (panel == candidates.end()) {
    verdict.OffPanel = OffPanelReadings(candidates.front(), readings);
    for (const TPanelReading& p : verdict.OffPanel->PanelReadings) {
      if (!SameWeight(p.Peso, verdict.OffPanel->Peso)) continue;
      verdict.Outcome = voSuggested;
      verdict.Suggestion =
          TPanelSuggestion{p.Modelo, verdict.OffPanel->Line, p.Peso, {verdict.OffPanel->Modelo}};
      return verdict;
    }
    verdict.Outcome = voOffPanel;
    return verdict;
  }
  TPanelSuggestion suggestion{panel->Modelo, panel->Line, panel->Peso, {}};
  for (const TCandidate& c : candidates)
    if (c.Modelo != suggestion.Modelo &&
        std::find(suggestion.Equivalents.begin(), suggestion.Equivalents.end(), c.Modelo) ==
            suggestion.Equivalents.end())
      suggestion.Equivalents.push_back(c.Modelo);
  verdict.Outcome = voSuggested;
  verdict.Suggestion = std::move(suggestion);
  return verdict;
}

}  // namespace pdvconf::tool
