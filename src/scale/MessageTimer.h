#pragma once
// The monitoring timer of the scale component: a timer whose ticks the owner's
// thread dispatches, so that a tick never overlaps a reading. The windows use
// a Qt timer; TPlainTimer serves the command line and the tests.

#include <functional>

namespace pdvconf {

class IMessageTimer {
 public:
  virtual ~IMessageTimer() = default;
  virtual bool Enabled() const = 0;
  /// Enabling (re)starts the count of one interval.
  virtual void SetEnabled(bool value) = 0;
  virtual int Interval() const = 0;
  /// A new interval restarts the count when the timer is enabled; 0 or less
  /// never ticks.
  virtual void SetInterval(int ms) = 0;
  /// The tick handler; runs on the thread that dispatches the timer.
  virtual void SetOnTimer(std::function<void()> handler) = 0;
};

}  // namespace pdvconf
