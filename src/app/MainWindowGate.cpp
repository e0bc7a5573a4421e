#include "app/MainWindowGate.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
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
  FHeld.push_back({&object, block, StateOf(object)});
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

QVariant TMainWindowGate::StateOf(const QObject& object) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(&object)) return edit->text();
  if (const auto* list = qobject_cast<const QComboBox*>(&object))
    return QVariantList{list->currentIndex(), list->currentText()};
  if (const auto* button = qobject_cast<const QAbstractButton*>(&object))
    return button->isCheckable() ? QVariant(button->isChecked()) : QVariant();
  if (const auto* tabs = qobject_cast<const QTabBar*>(&object)) return tabs->currentIndex();
  if (const auto* pages = qobject_cast<const QStackedWidget*>(&object)) return pages->currentIndex();
  return {};
}

void TMainWindowGate::Restore(QObject& object, const QVariant& state) {
  if (!state.isValid()) return;
  if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
    edit->setText(state.toString());
  } else if (auto* list = qobject_cast<QComboBox*>(&object)) {
    const QVariantList held = state.toList();
    list->setCurrentIndex(held.at(0).toInt());
    if (list->isEditable()) list->setEditText(held.at(1).toString());
  } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
    button->setChecked(state.toBool());
  } else if (auto* tabs = qobject_cast<QTabBar*>(&object)) {
    tabs->setCurrentIndex(state.toInt());
  } else if (auto* pages = qobject_cast<QStackedWidget*>(&object)) {
    pages->setCurrentIndex(state.toInt());
  }
}

void TMainWindowGate::Open() {
  if (FOpen) return;
  FOpen = true;
  for (const THeld& held : FHeld) {
    if (!held.Object) continue;
    Restore(*held.Object, held.State);  // still silent: no handler hears of it
    held.Object->removeEventFilter(this);
    if (held.Blocked) held.Object->blockSignals(false);
  }
  FHeld.clear();
  if (FWindow) FWindow->setEnabled(FWasEnabled);
}

}  // namespace pdvconf
