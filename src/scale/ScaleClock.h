#pragma once
// The time source of the scale's request patterns: the 200 ms pause after a
// request and the deadline of the repeated requests. The system clock serves
// the program; tests put a clock of their own in its place so that the
// patterns can be followed without waiting.

#include <cstdint>

namespace pdvconf {

class IScaleClock {
 public:
  virtual ~IScaleClock() = default;
  /// Milliseconds of a monotonic clock.
  virtual std::int64_t NowMs() = 0;
  /// Sleeps Ms milliseconds (nothing for 0 or less).
  virtual void SleepMs(int ms) = 0;
};

/// The monotonic system clock and a real sleep.
class TSystemScaleClock final : public IScaleClock {
 public:
  std::int64_t NowMs() override;
  void SleepMs(int ms) override;
  /// The one instance that components use unless told otherwise.
  static TSystemScaleClock& Instance();
};

}  // namespace pdvconf
