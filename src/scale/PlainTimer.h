#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "scale/MessageTimer.h"

namespace pdvconf {

class IScaleClock;

/// A timer without an event loop: whoever owns the thread calls RunDue (or
/// RunUntil) to dispatch its ticks, and tests call Fire to tick at once.
class TPlainTimer final : public IMessageTimer {
 public:
  explicit TPlainTimer(IScaleClock& clock);

  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool value) override;
  int Interval() const override { return FInterval; }
  void SetInterval(int ms) override;
  void SetOnTimer(std::function<void()> handler) override { FOnTimer = std::move(handler); }

  /// Runs the handler when the timer is enabled and its interval has passed;
  /// true when it ran.
  bool RunDue();
  /// Runs the handler now when the timer is enabled and can tick; true when it ran.
  bool Fire();
  /// Milliseconds until the next tick is due (0 when due now; -1 when the
  /// timer cannot tick).
  std::int64_t MsUntilDue() const;
  /// Dispatches ticks, sleeping in between, until Stop is set (checked at
  /// least every PollMs) or the timer is disabled and stays so for a whole poll.
  void RunUntil(const std::atomic<bool>& stop, int pollMs = 50);

 private:
  bool CanTick() const { return FEnabled && FInterval > 0 && FOnTimer; }
  void Restart();

  IScaleClock& FClock;
  bool FEnabled = false;
  int FInterval = 1000;
  std::int64_t FDueAt = 0;
  std::function<void()> FOnTimer;
};

}  // namespace pdvconf
