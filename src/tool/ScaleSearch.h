#pragma once
// The search of detectar-balanca: every model tried on the common line
// settings of a port, each try a reading on demand with a short time-out,
// within an overall time limit. It only collects what each try read; what the
// readings say about the scale is decided elsewhere (DetectionVerdict.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scale/BalancaModelo.h"
#include "serial/device/Device.h"

namespace pdvconf::tool {

/// Line settings that the search tries: a speed, data bits and parity, one
/// stop bit, no handshake.
struct TSearchLine {
  std::int32_t Baud = 0;
  std::int32_t DataBits = 8;
  TSerialParity Parity = pNone;

  /// "8N1" or "7E1".
  std::string Format() const;
  /// The parity as the scale panel's list writes it ("none", "even").
  std::string_view ParityText() const;
  bool operator==(const TSearchLine&) const = default;
};

struct TSearchTry {
  TBalancaModelo Modelo = balNenhum;
  TSearchLine Line;
};

/// What one try read: the weight or code and the reply as the driver left it.
struct TSearchReading {
  TSearchTry Try;
  double Peso = 0;
  std::string Resposta;
};

struct TSearchResult {
  std::vector<TSearchReading> Readings;  // every try that ran to its end, in order
  std::vector<TSearchTry> Untried;       // left out by the time limit, or after the line was lost
  bool LineLost = false;
  std::string LineLostMessage;  // the failure that ended the search, for the terminal (UTF-8)
  std::size_t Tried() const { return Readings.size(); }
};

/// The whole search, model by model, each at 2400, 4800 and 9600 baud in 8N1
/// and 7E1; a given model, speed or format ("8N1", "7E1") narrows it.
std::vector<TSearchTry> SearchTries(std::optional<TBalancaModelo> modelo, std::optional<std::int32_t> baud,
                                    const std::optional<std::string>& formato);

/// Called as a try starts: the try, its number from 1 and how many there are.
using TSearchProgress =
    std::function<void(const TSearchTry& tentativa, std::size_t numero, std::size_t total)>;

/// Runs Tries on Porta, each reading with TempoLimite. A try starts only when
/// it ends within Limite of the search's start even if it waits out every
/// time-out; the others are left untried. A failure that ends a try after the
/// port was opened once (the cable pulled, the adapter gone) ends the search
/// with what it read so far and the line lost; a port that does not open on
/// the first try raises.
TSearchResult RunScaleSearch(const std::string& porta, const std::vector<TSearchTry>& tries,
                             std::int32_t tempoLimite, std::chrono::milliseconds limite,
                             const TSearchProgress& progress = {});

}  // namespace pdvconf::tool
