/*
 * Shows the program's message boxes with QMessageBox. The three notices differ only in their icon
 * and have a single Ok button. The yes/no question gets Portuguese button labels and defaults to
 * No. All texts arrive as CP1252 and are converted for Qt.
 */
#include "qtadapters/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "qtadapters/QtText.h"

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

bool TQtMessageBox::AskYesNo(std::string_view text) {
  // FParent is a QPointer, so a parent that has been destroyed reads as null and the box falls
  // back to the active window, which may itself be null.
  QWidget* parent = FParent ? FParent.data() : QApplication::activeWindow();
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), Cp1252ToQString(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  box.setDefaultButton(QMessageBox::No);
  // Any result other than Yes counts as no.
  return box.exec() == QMessageBox::Yes;
}

void TQtMessageBox::Show(TMessageKind kind, std::string_view text) {
  QWidget* parent = FParent ? FParent.data() : QApplication::activeWindow();
  const QMessageBox::Icon icon = kind == mkWarning ? QMessageBox::Warning
                                 : kind == mkError ? QMessageBox::Critical
                                                   : QMessageBox::NoIcon;
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), Cp1252ToQString(text), QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace pdvconf
