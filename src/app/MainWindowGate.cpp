#include "app/MainWindowGate.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace pdvconf {

TMainWindowGate::TMainWindowGate(QWidget& window, QWidget& letThrough)
    : FWindow(&window), FLetThrough(&letThrough), FWasEnabled(window.isEnabled()) {
  // Qt disables the windows a widget owns with it; the one let through is
  // enabled again, unless it was disabled on its own.
  const bool letThroughEnabled = !letThrough.testAttribute(Qt::WA_ForceDisabled);
  window.setEnabled(false);
  letThrough.setEnabled(letThroughEnabled);
  Hold(window);
}

TMainWindowGate::~TMainWindowGate() = default;

void TMainWindowGate::Hold(QObject& object) {
  if (&object == FLetThrough) return;
  const bool block = !object.signalsBlocked();
  if (block) object.blockSignals(true);
  object.installEventFilter(this);
  FHeld.push_back({&object, block});
  for (QObject* child : object.children()) Hold(*child);
}

bool TMainWindowGate::eventFilter(QObject* watched, QEvent* event) {
  if (FOpen) return false;
  if (event->type() == QEvent::ChildAdded) {
    // Sent while the child is being made: it has no children of its own yet.
    Hold(*static_cast<QChildEvent*>(event)->child());
  } else if (event->type() == QEvent::ShowToParent && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->isWindow()) {
    // Sent once the window is on screen: hiding it here undoes the showing
    // whole, a pop-up's grab of mouse and keyboard included.
    static_cast<QWidget*>(watched)->hide();
  }
  return false;
}

void TMainWindowGate::Open() {
  if (FOpen) return;
  FOpen = true;
  for (const THeld& held : FHeld) {
    if (!held.Object) continue;
    held.Object->removeEventFilter(this);
    if (held.Blocked) held.Object->blockSignals(false);
  }
  FHeld.clear();
  if (FWindow) FWindow->setEnabled(FWasEnabled);
}

}  // namespace pdvconf
