#pragma once
// How the event-driven port hands work to the user-interface thread. The core
// knows only this interface; the windows supply one that queues into their
// event loop, and TPlainDispatcher serves tests and command-line use.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace pdvconf {

class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;
  /// Hands Handler over to the user-interface thread, where it runs later.
  /// Called from any thread; never runs Handler itself.
  virtual void Post(std::function<void()> handler) = 0;
};

/// A queue that the thread calling ProcessPending drains: that thread plays
/// the user-interface thread.
class TPlainDispatcher : public IEventDispatcher {
 public:
  void Post(std::function<void()> handler) override;
  /// Runs every handler handed over so far; returns how many ran. An
  /// exception of a handler goes to the caller, the rest stays queued.
  int ProcessPending();
  /// Waits up to TimeoutMs for a handler (-1: without limit), then runs the pending ones.
  int WaitAndProcess(int timeoutMs);

 private:
  std::mutex FMutex;
  std::condition_variable FPosted;
  std::deque<std::function<void()>> FQueue;
};

/// The dispatcher that new event-driven ports take; none at first, and then
/// their thread-synchronised handlers run on the event thread itself.
std::shared_ptr<IEventDispatcher> DefaultEventDispatcher();
void SetDefaultEventDispatcher(std::shared_ptr<IEventDispatcher> dispatcher);

}  // namespace pdvconf
