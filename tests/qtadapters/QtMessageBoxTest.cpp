/*
 * Checks that the Qt message adapter shows its text converted from CP1252, one OK button, and the
 * icon for each kind of call: none, warning or critical. Each box is modal, so a helper dismisses
 * it from inside its own run.
 */
#include "qtadapters/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

struct TShownBox {
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int Buttons = 0;
};

// Shows a box through `show` and, from inside its modal run, notes what it
// says and presses its OK button.
TShownBox ShowAndDismiss(const std::function<void()>& show) {
  TShownBox seen;
  // This zero-delay timer only fires once show() has started the box's modal loop. By then the
  // active modal widget is the box. Capturing seen by reference works because show() blocks until
  // OK is clicked.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->text(), box->icon(), static_cast<int>(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
  });
  show();
  return seen;
}

}  // namespace

TEST(QtMessageBox, ShowsTheSystemTextWithOneOkButtonAndTheIconOfItsKind) {
  TQtMessageBox messages;
  const TShownBox plain = ShowAndDismiss([&] { messages.ShowMessage("Senha inválida."_cp); });
  EXPECT_EQ(plain.Text, QString::fromUtf8("Senha inválida."));
  EXPECT_EQ(plain.Icon, QMessageBox::NoIcon);
  EXPECT_EQ(plain.Buttons, 1);
  EXPECT_EQ(ShowAndDismiss([&] { messages.ShowWarning("Aviso"); }).Icon, QMessageBox::Warning);
  EXPECT_EQ(ShowAndDismiss([&] { messages.ShowError("Erro"); }).Icon, QMessageBox::Critical);
}
