/*
 * Drives a handler from a clock without an event loop. Enabling the timer or changing its interval
 * while enabled sets the due time one interval from now. Each dispatch sets it again before
 * calling the handler, so a handler that changes the interval or disables the timer has the last
 * word. RunUntil sleeps in slices no longer than the poll so that it notices the stop flag in
 * time.
 */
#include "scale/PlainTimer.h"

#include <algorithm>

#include "scale/ScaleClock.h"

namespace pdvconf {

TPlainTimer::TPlainTimer(IScaleClock& clock) : FClock(clock) {}

void TPlainTimer::Restart() {
  FDueAt = FClock.NowMs() + FInterval;
}

void TPlainTimer::SetEnabled(bool value) {
  FEnabled = value;
  if (FEnabled) Restart();
}

void TPlainTimer::SetInterval(int ms) {
  FInterval = ms;
  if (FEnabled) Restart();
}

bool TPlainTimer::RunDue() {
  if (!CanTick() || FClock.NowMs() < FDueAt) return false;
  Restart();
  FOnTimer();
  return true;
}

bool TPlainTimer::Fire() {
  if (!CanTick()) return false;
  Restart();
  FOnTimer();
  return true;
}

std::int64_t TPlainTimer::MsUntilDue() const {
  if (!CanTick()) return -1;
  return std::max<std::int64_t>(0, FDueAt - FClock.NowMs());
}

void TPlainTimer::RunUntil(const std::atomic<bool>& stop, int pollMs) {
  while (!stop) {
    if (!CanTick()) {
      FClock.SleepMs(pollMs);
      if (!CanTick()) return;
      continue;
    }
    const auto wait = MsUntilDue();
    if (wait > 0) FClock.SleepMs(static_cast<int>(std::min<std::int64_t>(wait, pollMs)));
    RunDue();
  }
}

}  // namespace pdvconf
