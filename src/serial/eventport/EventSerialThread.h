#pragma once
// The event thread of an open event-driven port. It blocks in one poll() on
// the line, on its stop signal and, where the line has modem lines, on the
// wake-ups of a helper that waits in the kernel for modem-line changes. It
// never wakes on a timer while the line is idle.

#include <atomic>
#include <cstdint>
#include <thread>

#include "serial/eventport/EventSerialTypes.h"

namespace pdvconf {

class ISerialSystem;
class TCustomEventSerial;

class TEventSerialThread {
 public:
  /// Starts watching Fd for Events on behalf of Port.
  /// Starts watching Fd for Events on behalf of Port; InputSize sets the
  /// 80 % level of the input queue.
  TEventSerialThread(TCustomEventSerial& port, ISerialSystem& system, int fd, TSerialEvents events,
                     int32_t inputSize);
  /// Signals the stop and waits until the thread has ended.
  ~TEventSerialThread();
  TEventSerialThread(const TEventSerialThread&) = delete;
  TEventSerialThread& operator=(const TEventSerialThread&) = delete;

  /// Sets the stop signal; the thread leaves its wait at once.
  void SignalStop();

 private:
  void Execute();
  /// Queue length and the number of bytes that ever arrived; false when the
  /// line cannot be asked (it hung up).
  bool CountArrivals(int32_t& waiting, uint64_t& arrived);
  void WatchModemLines();
  void StartModemWatch();
  void StopModemWatch();

  TCustomEventSerial& FPort;
  ISerialSystem& FSystem;
  int FFd;
  TSerialEvents FEvents;
  int32_t FFullLevel;
  int FStopFd = -1;
  int FModemFd = -1;
  uint32_t FLastModem = 0;
  int32_t FStartWaiting = 0;
  uint64_t FStartArrived = 0;
  std::atomic<bool> FModemStop{false};
  std::atomic<bool> FModemEnded{false};
  std::thread FModemThread;
  std::thread FThread;
};

}  // namespace pdvconf
