#pragma once
// A scale at the far end of a pseudo-terminal: the program (or a test) opens
// PortaSerial() as its serial port, and every byte it sends is handed to a
// responder whose answer goes back over the line at once. Lets the scale
// reading be tried, tested and measured without a scale.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "scale/BalancaModelo.h"

namespace pdvconf {

/// What a simulated scale shows.
enum TEstadoSimulado : std::uint8_t { esEstavel, esInstavel, esNegativo, esSobrepeso, esMudo };

class TScaleSimulator {
 public:
  /// The bytes answered to one received byte; empty for silence.
  using TResponder = std::function<std::string(char Recebido)>;

  /// Opens the pseudo-terminal and starts answering; raises when the system
  /// has no pseudo-terminal to give.
  explicit TScaleSimulator(TResponder Responder);
  /// Stops answering and closes the line.
  ~TScaleSimulator();
  TScaleSimulator(const TScaleSimulator&) = delete;
  TScaleSimulator& operator=(const TScaleSimulator&) = delete;

  /// The serial end, such as /dev/pts/3.
  const std::string& PortaSerial() const { return FPortaSerial; }
  /// Sends bytes unasked, as a continuously transmitting scale does.
  void Transmite(const std::string& Bytes);
  /// Bytes received so far.
  std::string Recebidos() const;

  /// A responder that answers each request of Modelo's protocol (ENQ, or "P"
  /// for Magna) with Peso kilograms in the given state. Where a protocol has
  /// no way to say a state, the scale answers without a usable weight.
  static TResponder Protocolo(TBalancaModelo Modelo, double Peso, TEstadoSimulado Estado);
  /// The reply of Modelo's protocol to one request.
  static std::string Resposta(TBalancaModelo Modelo, double Peso, TEstadoSimulado Estado);

 private:
  void Atende();
  void Escreve(const std::string& Bytes);

  TResponder FResponder;
  int FMestre = -1;
  int FEscravo = -1;  // kept open so the line never hangs up between users
  int FParada[2] = {-1, -1};
  std::string FPortaSerial;
  mutable std::mutex FTrava;
  std::string FRecebidos;
  std::thread FAtendente;
};

}  // namespace pdvconf
