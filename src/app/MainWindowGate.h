#pragma once
// The main window exists, hidden, from before the login until the end; until
// the login grants access it must not act. Hidden is not out of reach: the
// accessibility bus (a screen reader, an automation tool) lists every control
// of every window of the process and offers their actions, shown or not.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

class QEvent;
class QWidget;

namespace pdvconf {

/// Keeps a window inert while closed. The window is disabled: no key or
/// mouse input reaches it, its buttons neither click nor offer a "press" on
/// the accessibility bus. The signals of the window and of every object it
/// holds are blocked as well, because a disabled control still lets the
/// accessibility bus change some of its state (the text of an edit, the
/// current page of a notebook), and no handler may run on such a change.
/// What the window comes to hold while the gate is closed (a list makes its
/// pop-up when first asked for it) is held as well. A window it holds that
/// something shows all the same (a list's pop-up, which the bus's "show menu"
/// opens on a disabled list) is hidden again at once. One window that the
/// window owns is let through as it is, with all it holds: the login dialog.
/// What the bus may still write while the gate is closed (an edit's text, a
/// list's or a notebook's current item, a check box) is put back as it was
/// when the gate opens, so that nothing of it reaches the supervisor.
class TMainWindowGate : public QObject {
 public:
  /// Closes the gate on `window` and everything it holds but `letThrough`.
  TMainWindowGate(QWidget& window, QWidget& letThrough);
  /// A gate never opened leaves the window closed: it is destroyed with it.
  ~TMainWindowGate() override;

  /// Access granted: the window and its signals as they were before.
  void Open();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hold(QObject& object);

  struct THeld {
    QPointer<QObject> Object;
    bool Blocked;    // its signals blocked here, to be unblocked by Open
    QVariant State;  // what the user could change, as it was when held
  };

  static QVariant StateOf(const QObject& object);
  static void Restore(QObject& object, const QVariant& state);

  QPointer<QWidget> FWindow;
  QPointer<QWidget> FLetThrough;
  std::vector<THeld> FHeld;
  bool FWasEnabled = true;
  bool FOpen = false;
};

}  // namespace pdvconf
