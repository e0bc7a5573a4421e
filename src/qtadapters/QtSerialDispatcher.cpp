#include "qtadapters/QtSerialDispatcher.h"

#include <QThread>

#include "qtadapters/Guard.h"

namespace pdvconf {

void TQtDispatchReceiver::Enqueue(std::function<void()> handler) {
  std::lock_guard lock(FMutex);
  FQueue.push_back(std::move(handler));
}

void TQtDispatchReceiver::RunNext() {
  std::function<void()> handler;
  {
    std::lock_guard lock(FMutex);
    if (FQueue.empty()) return;
    handler = std::move(FQueue.front());
    FQueue.pop_front();
  }
  if (FMessages) {
    RunGuarded(*FMessages, handler);
  } else {
    try {
      handler();
    } catch (...) {
    }
  }
}

TQtSerialDispatcher::TQtSerialDispatcher(IMessageBox* messages)
    : FReceiver(new TQtDispatchReceiver(messages)) {}

TQtSerialDispatcher::~TQtSerialDispatcher() {
  if (FReceiver->thread() == QThread::currentThread())
    delete FReceiver;
  else
    FReceiver->deleteLater();
}

void TQtSerialDispatcher::Post(std::function<void()> handler) {
  FReceiver->Enqueue(std::move(handler));
  // One wake-up per handler, invoked by name: nothing of ours travels inside
  // Qt's event, and the handlers run in the order they were posted.
  QMetaObject::invokeMethod(FReceiver, "RunNext", Qt::QueuedConnection);
}

}  // namespace pdvconf
