#include "scale/PlainTimer.h"

#include <algorithm>

#include "scale/ScaleClock.h"

namespace pdvconf {

TPlainTimer::TPlainTimer(IScaleClock& Clock) : FClock(Clock) {}

void TPlainTimer::Restart() {
  FDueAt = FClock.NowMs() + FInterval;
}

void TPlainTimer::SetEnabled(bool Value) {
  FEnabled = Value;
  if (FEnabled) Restart();
}

void TPlainTimer::SetInterval(int Ms) {
  FInterval = Ms;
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

void TPlainTimer::RunUntil(const std::atomic<bool>& Stop, int PollMs) {
  while (!Stop) {
    if (!CanTick()) {
      FClock.SleepMs(PollMs);
      if (!CanTick()) return;
      continue;
    }
    const auto wait = MsUntilDue();
    if (wait > 0) FClock.SleepMs(static_cast<int>(std::min<std::int64_t>(wait, PollMs)));
    RunDue();
  }
}

}  // namespace pdvconf
