#include "qtadapters/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pdvconf {

namespace {

/// Watches the window's events; the first paint event is delivered before
/// its children are painted and the result is flushed, so the call waits for
/// the event loop to come back, which is once all of that is done.
class TFirstPaintWatcher : public QObject {
 public:
  TFirstPaintWatcher(QWidget& window, std::function<void()> painted)
      : QObject(&window), FWindow(window), FPainted(std::move(painted)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FWindow && event->type() == QEvent::Paint) {
      FWindow.removeEventFilter(this);
      QTimer::singleShot(0, &FWindow, std::move(FPainted));
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& FWindow;
  std::function<void()> FPainted;
};

}  // namespace

void CallAfterFirstPaint(QWidget& window, std::function<void()> painted) {
  new TFirstPaintWatcher(window, std::move(painted));  // owned by the window
}

}  // namespace pdvconf
