/*
 * Shows a modal message box with an icon chosen by the message kind, the application's display
 * name as its title and the text converted from CP1252, then waits for the user to press Ok.
 */
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "widgets/QtText.h"

namespace pdvconf {

TQtMessageBox::TQtMessageBox(QWidget* parent) : FParent(parent) {}

void TQtMessageBox::ShowMessage(std::string_view text) {
  Show(mkPlain, text);
}
void TQtMessageBox::ShowWarning(std::string_view text) {
  Show(mkWarning, text);
}
void TQtMessageBox::ShowError(std::string_view text) {
  Show(mkError, text);
}

void TQtMessageBox::Show(TMessageKind kind, std::string_view text) {
  // When no parent is held, the box centres on whichever window is active.
  QWidget* parent = FParent ? FParent.data() : QApplication::activeWindow();
  // mkPlain, and any other kind, gets no icon.
  const QMessageBox::Icon icon = kind == mkWarning ? QMessageBox::Warning
                                 : kind == mkError ? QMessageBox::Critical
                                                   : QMessageBox::NoIcon;
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), Cp1252ToQString(text), QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace pdvconf
