#pragma once
// Hands the event-driven port's deliveries to the user-interface thread. The
// event thread waits for a synchronous delivery inside the port itself, never
// inside Qt, so closing the port from the user-interface thread releases it
// without a deadlock.

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "serial/eventport/EventDispatcher.h"

namespace pdvconf {

class IMessageBox;

/// The user-interface side of the dispatcher: each queued call runs one
/// handler. The handlers wait in a queue of our own, under a standard mutex,
/// so that what one thread hands the other is visibly ordered (also to the
/// thread checker); Qt only carries the wake-up.
class TQtDispatchReceiver : public QObject {
  Q_OBJECT

 public:
  explicit TQtDispatchReceiver(IMessageBox* messages) : FMessages(messages) {}
  void Enqueue(std::function<void()> handler);

 public slots:
  void RunNext();

 private:
  IMessageBox* FMessages;
  std::mutex FMutex;
  std::deque<std::function<void()>> FQueue;
};

class TQtSerialDispatcher final : public IEventDispatcher {
 public:
  /// Delivers on the thread that creates the dispatcher (the user-interface
  /// thread). An exception that escapes a handler is shown through Messages
  /// when given (the default error display), else dropped: Qt's event loop
  /// cannot carry it.
  explicit TQtSerialDispatcher(IMessageBox* messages = nullptr);
  ~TQtSerialDispatcher() override;
  TQtSerialDispatcher(const TQtSerialDispatcher&) = delete;
  TQtSerialDispatcher& operator=(const TQtSerialDispatcher&) = delete;

  /// Thread-safe; runs behind whatever the event loop already holds.
  void Post(std::function<void()> handler) override;

 private:
  // Handlers still queued when the dispatcher goes are dropped with it.
  TQtDispatchReceiver* FReceiver;
};

}  // namespace pdvconf
