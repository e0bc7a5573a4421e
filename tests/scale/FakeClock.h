#pragma once
// A clock that moves only when someone sleeps on it, so the request patterns'
// pauses and deadlines can be followed without waiting.

#include <cstdint>
#include <vector>

#include "scale/ScaleClock.h"

namespace pdvconf::test {

class TFakeClock final : public IScaleClock {
 public:
  std::int64_t NowMs() override { return FNow; }
  void SleepMs(int ms) override {
    FSleeps.push_back(ms);
    if (ms > 0) FNow += ms;
  }
  void Advance(std::int64_t ms) { FNow += ms; }
  const std::vector<int>& Sleeps() const { return FSleeps; }

 private:
  std::int64_t FNow = 1'000'000;
  std::vector<int> FSleeps;
};

}  // namespace pdvconf::test
