#pragma once
// Every wait of the serial layers is bounded by one deadline computed once, so
// that a wait resumed after a signal or a partial transfer never restarts its
// time-out.

#include <chrono>

namespace pdvconf {

class TDeadline {
 public:
  using TClock = std::chrono::steady_clock;

  /// A deadline Milliseconds from now; a negative value never expires.
  static TDeadline After(int milliseconds) { return TDeadline(milliseconds); }
  static TDeadline Never() { return TDeadline(-1); }

  bool Infinite() const { return FInfinite; }
  bool Expired() const { return !FInfinite && TClock::now() >= FEnd; }

  /// Milliseconds left, rounded up so that a wait never ends early; -1 when
  /// the deadline never expires, 0 when it has passed.
  int Remaining() const {
    if (FInfinite) return -1;
    const auto left = FEnd - TClock::now();
    if (left <= TClock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }

 private:
  explicit TDeadline(int milliseconds)
      : FInfinite(milliseconds < 0),
        FEnd(TClock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds)) {}

  bool FInfinite;
  TClock::time_point FEnd;
};

}  // namespace pdvconf
