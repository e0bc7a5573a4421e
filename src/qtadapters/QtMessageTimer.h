#pragma once
// The scale component's monitoring timer on the user-interface thread: a
// QTimer, so that a tick is dispatched by the event loop and never overlaps a
// reading that runs in a handler of the same thread.

#include <QTimer>

#include <functional>

#include "scale/MessageTimer.h"

namespace pdvconf {

class TQtMessageTimer final : public IMessageTimer {
 public:
  /// Must be created on the thread whose event loop dispatches the ticks.
  TQtMessageTimer();

  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool value) override;
  int Interval() const override { return FTimer.interval(); }
  void SetInterval(int ms) override;
  void SetOnTimer(std::function<void()> handler) override { FOnTimer = std::move(handler); }

  /// Whether the underlying QTimer is counting (enabled, a positive interval
  /// and a handler to run).
  bool Counting() const { return FTimer.isActive(); }

 private:
  void Update();

  QTimer FTimer;
  bool FEnabled = false;
  std::function<void()> FOnTimer;
};

}  // namespace pdvconf
