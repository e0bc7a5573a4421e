#pragma once
// What the readings of a scale search say. Several models share a frame
// (Filizola, Toledo and Digitron answer ENQ alike) and read different weights
// from it, so the first model that gave a weight proves nothing: the readings
// are grouped by what the line gave, the models that read one reply are shown
// as indistinguishable on it, and a model is suggested only when one weight is
// beyond doubt: all readings agree on it, or the technician said what lies on
// the scale. Only the models of the scale panel's list are suggested.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scale/BalancaModelo.h"
#include "tool/ScaleSearch.h"

namespace pdvconf::tool {

/// Two weights are the same weight when, shown in whole grams, they differ
/// by one gram at most.
constexpr double KWeightToleranceKg = 0.001;
bool SameWeight(double a, double b);

/// True for the models that the scale panel's model list offers (Filizola to
/// Magna); Digitron can only be read outside it.
bool PanelOffers(TBalancaModelo modelo);

struct TGroupReading {
  TBalancaModelo Modelo = balNenhum;
  double Peso = 0;
  std::string Resposta;
  std::optional<bool> MatchesKnown;  // set when a known weight was given
};

/// The readings taken at one line setting, with the other settings at which
/// the same models read the same weights.
struct TReadingGroup {
  std::vector<TSearchLine> Lines;
  std::vector<TGroupReading> Readings;
  /// More than one model read this line's reply.
  bool Indistinguishable() const;
};

enum TVerdictOutcome : std::uint8_t {
  voSuggested,  // a model of the panel reads the weight
  voNothingRead,
  voNoWeight,   // the scale answered, but only unstable, negative or overweight
  voAmbiguous,  // the models read different weights and no known weight decides
  voNoMatch,    // no reading gives the known weight
  voOffPanel    // only a model the panel lacks reads the weight
};

struct TPanelSuggestion {
  TBalancaModelo Modelo = balNenhum;
  TSearchLine Line;
  double Peso = 0;
  std::vector<TBalancaModelo> Equivalents;  // other models that read the same weight
};

/// A panel model's reading of the reply that an off-panel model read.
struct TPanelReading {
  TBalancaModelo Modelo = balNenhum;
  double Peso = 0;
};

/// The model outside the panel that reads the weight, and what the panel's
/// models that make the same request read of its reply.
struct TOffPanel {
  TBalancaModelo Modelo = balNenhum;
  TSearchLine Line;
  double Peso = 0;
  std::vector<TPanelReading> PanelReadings;
};

struct TDetectionVerdict {
  std::vector<TReadingGroup> Groups;
  TVerdictOutcome Outcome = voNothingRead;
  /// More than one model read the readings that decided the outcome.
  bool Indistinguishable = false;
  std::optional<TPanelSuggestion> Suggestion;
  std::optional<TOffPanel> OffPanel;
};

/// A reply that a model's protocol understood: a weight, or a state that only
/// a scale of that protocol reports. Zero and a failed reading prove nothing.
bool Understood(double peso);

/// The verdict on a search's readings, with PesoConhecido the weight that
/// lies on the scale when the technician knows it.
TDetectionVerdict JudgeReadings(const std::vector<TSearchReading>& readings,
                                std::optional<double> pesoConhecido);

}  // namespace pdvconf::tool
