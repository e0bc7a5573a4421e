#include "qtadapters/QtMessageTimer.h"

namespace pdvconf {

TQtMessageTimer::TQtMessageTimer() {
  FTimer.setInterval(1000);
  FTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    // Copied: the handler may replace itself or switch the timer off.
    const std::function<void()> handler = FOnTimer;
    if (FEnabled && handler) handler();
  });
}

void TQtMessageTimer::SetEnabled(bool value) {
  FEnabled = value;
  Update();
}

void TQtMessageTimer::SetInterval(int ms) {
  FTimer.setInterval(ms);
  Update();
}

void TQtMessageTimer::Update() {
  // QTimer::start restarts the count, as enabling and a new interval must.
  if (FEnabled && FTimer.interval() > 0)
    FTimer.start();
  else
    FTimer.stop();
}

}  // namespace pdvconf
