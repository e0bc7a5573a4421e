/*
 * Gives milliseconds from the steady clock, so changes to the wall clock never move a deadline,
 * and a sleep that is skipped for zero or negative waits; callers share one lazily built instance.
 */
#include "scale/ScaleClock.h"

#include <chrono>
#include <thread>

namespace pdvconf {

std::int64_t TSystemScaleClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSystemScaleClock::SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TSystemScaleClock& TSystemScaleClock::Instance() {
  static TSystemScaleClock clock;
  return clock;
}

}  // namespace pdvconf
