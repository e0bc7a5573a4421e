#pragma once
// A scale at the far end of a pseudo-terminal: the program (or a test) opens
// SerialPort() as its serial port, and every byte it sends is handed to a
// responder whose answer goes back over the line at once. Lets the scale
// reading be tried, tested and measured without a scale.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "scale/BalancaModelo.h"

namespace pdvconf {

/// What a simulated scale shows.
enum TSimulatedState : std::uint8_t { ssStable, ssUnstable, ssNegative, ssOverweight, ssSilent };

/// A scale that transmits without being asked: Frame every Period.
struct TContinuousFrames {
  std::string Frame;
  std::chrono::milliseconds Period{0};
};

class TScaleSimulator {
 public:
  /// The bytes answered to one received byte; empty for silence.
  using TResponder = std::function<std::string(char received)>;

  /// Opens the pseudo-terminal and starts answering (and transmitting, when
  /// Continuous has a frame and a period); raises when the system has no
  /// pseudo-terminal to give.
  explicit TScaleSimulator(TResponder responder, TContinuousFrames continuous = {});
  /// Stops answering and closes the line.
  ~TScaleSimulator();
  TScaleSimulator(const TScaleSimulator&) = delete;
  TScaleSimulator& operator=(const TScaleSimulator&) = delete;

  /// The serial end, such as /dev/pts/3.
  const std::string& SerialPort() const { return FSerialPort; }
  /// Sends bytes unasked, as a continuously transmitting scale does.
  void Transmit(const std::string& bytes);
  /// Bytes received so far.
  std::string Received() const;

  /// A responder that answers each request of Model's protocol (ENQ, or "P"
  /// for Magna) with Weight kilograms in the given state. Where a protocol has
  /// no way to say a state, the scale answers without a usable weight.
  static TResponder ForProtocol(TBalancaModelo model, double weight, TSimulatedState state);
  /// The reply of Model's protocol to one request.
  static std::string Reply(TBalancaModelo model, double weight, TSimulatedState state);

 private:
  void Serve();
  void WriteToLine(const std::string& bytes);

  TResponder FResponder;
  TContinuousFrames FContinuous;
  int FMaster = -1;
  int FSlave = -1;  // kept open so the line never hangs up between users
  int FStop[2] = {-1, -1};
  std::string FSerialPort;
  mutable std::mutex FLock;
  std::string FReceived;
  std::thread FServer;
};

}  // namespace pdvconf
