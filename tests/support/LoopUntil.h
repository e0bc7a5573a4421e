#pragma once
// Waiting in a Qt test for something that the event loop brings about: a
// delivery from another thread, a timer, a reply on a pseudo-terminal.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace pdvconf::test {

/// Runs the event loop until Done holds or TimeoutMs passed; whether it held.
inline bool LoopUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace pdvconf::test
