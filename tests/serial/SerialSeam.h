#pragma once
// An OS seam over the real kernel calls that shows what a pseudo-terminal
// cannot: modem lines and the kernel's line-error counters.

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "serial/system/SerialSystem.h"

namespace pdvconf::test {

class TInjectingSystem : public TLinuxSerialSystem {
 public:
  int GetModemStatus(int /*Fd*/, uint32_t& status) override {
    std::lock_guard lock(FMutex);
    status = FModem;
    return 0;
  }
  int GetLineCounters(int /*Fd*/, TSerialLineCounters& counters) override {
    std::lock_guard lock(FMutex);
    counters = FCounters;
    return 0;
  }
  int SetModemLine(int /*Fd*/, TModemLine /*Line*/, bool /*On*/) override { return 0; }
  int WaitModemChange(int /*Fd*/) override {
    std::unique_lock lock(FMutex);
    const unsigned seen = FModemChanges;
    FWaiting = true;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return FModemChanges != seen || FInterrupted; });
    FWaiting = false;
    if (FInterrupted) {
      FInterrupted = false;
      return EINTR;
    }
    return 0;
  }
  void InterruptModemWait(unsigned long /*Thread*/) override {
    std::lock_guard lock(FMutex);
    FInterrupted = true;
    FChanged.notify_all();
  }

  /// Sets the modem-status word (KModemCTS, ...) and wakes a modem wait.
  void SetModem(uint32_t status) {
    std::lock_guard lock(FMutex);
    FModem = status;
    ++FModemChanges;
    FChanged.notify_all();
  }
  /// Adds line errors to the kernel's counters.
  void AddErrors(uint32_t frame, uint32_t overrun, uint32_t parity, uint32_t breakCount,
                 uint32_t bufferOverrun) {
    std::lock_guard lock(FMutex);
    FCounters.Frame += frame;
    FCounters.Overrun += overrun;
    FCounters.Parity += parity;
    FCounters.Break += breakCount;
    FCounters.BufferOverrun += bufferOverrun;
  }
  /// Waits until a thread blocks in WaitModemChange.
  void WaitForModemWaiter() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FWaiting; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  uint32_t FModem = KModemCTS | KModemDSR;
  TSerialLineCounters FCounters;
  unsigned FModemChanges = 0;
  bool FInterrupted = false;
  bool FWaiting = false;
};

}  // namespace pdvconf::test
