/*
 * Implements the queue dispatcher and the process-wide default. Post appends under FMutex and
 * wakes waiters. ProcessPending pops one handler at a time and runs it outside the lock, so a
 * handler may Post again and its new handler runs in the same drain. The default is a
 * mutex-guarded shared_ptr that is read and replaced as a whole.
 */
#include "serial/eventport/EventDispatcher.h"

#include <chrono>

namespace pdvconf {

void TPlainDispatcher::Post(std::function<void()> handler) {
  {
    std::lock_guard lock(FMutex);
    FQueue.push_back(std::move(handler));
  }
  // Notifying after the lock is released lets a waiter take the mutex at once.
  FPosted.notify_all();
}

int TPlainDispatcher::ProcessPending() {
  int count = 0;
  for (;;) {
    std::function<void()> handler;
    {
      std::lock_guard lock(FMutex);
      if (FQueue.empty()) return count;
      handler = std::move(FQueue.front());
      FQueue.pop_front();
    }
    ++count;
    handler();
  }
}

int TPlainDispatcher::WaitAndProcess(int timeoutMs) {
  {
    std::unique_lock lock(FMutex);
    const auto hasWork = [&] { return !FQueue.empty(); };
    // The predicate guards against spurious wakeups. On a time-out ProcessPending still runs and
    // returns 0 when nothing came.
    if (timeoutMs < 0)
      FPosted.wait(lock, hasWork);
    else
      FPosted.wait_for(lock, std::chrono::milliseconds(timeoutMs), hasWork);
  }
  return ProcessPending();
}

namespace {
std::mutex GDefaultMutex;
std::shared_ptr<IEventDispatcher> GDefaultDispatcher;
}  // namespace

std::shared_ptr<IEventDispatcher> DefaultEventDispatcher() {
  std::lock_guard lock(GDefaultMutex);
  return GDefaultDispatcher;
}

void SetDefaultEventDispatcher(std::shared_ptr<IEventDispatcher> dispatcher) {
  std::lock_guard lock(GDefaultMutex);
  GDefaultDispatcher = std::move(dispatcher);
}

}  // namespace pdvconf
