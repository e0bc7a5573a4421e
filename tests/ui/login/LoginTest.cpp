/*
 * Drives the login dialog modally with Qt test events and a fixed clock, so the code it must
 * accept is known from AccessCodeAt. Only that code, in any letter case, ends it with Accepted.
 * Wrong codes are counted and reported, and the fourth closes the dialog refused. Blank codes are
 * reported but never counted, and each new showing starts the count at zero. Hidden buttons, the
 * accessibility bus and direct accept() or done(1) calls must not accept it. The last tests cover
 * where the background picture is found and what an absent or unreadable one leaves.
 */
#include "ui/login/Login.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "util/AccessCode.h"
#include "util/Cp1252.h"
#include "widgets/OvalButton.h"

using namespace pdvconf;

namespace {

// Converted with _cp so they compare equal to the recorded message texts.
const std::string KBlankMessage(std::string("Digite uma senha válida."_cp));
const std::string KWrongMessage(std::string("Senha inválida."_cp));

class LoginFlow : public testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads FNow on each call, so a test that changes FNow moves the dialog's clock
    // with it. It is set before any showing.
    FLogin.SetClock([this] { return FNow; });
    FLogin.SetWorkingFolder(FFolder.Path());
  }

  QLineEdit* Edit(const char* name) { return FLogin.findChild<QLineEdit*>(name); }
  TOvalButton* Button(const char* name) { return FLogin.findChild<TOvalButton*>(name); }
  // The code the dialog should accept at FNow, taken from the same AccessCodeAt it checks against.
  QString CodeNow() { return QString::fromStdString(AccessCodeAt(FNow)); }

  // Types `code` into "sn" as the user would, and presses Enter.
  void Enter(const QString& code) {
    // Cleared first so each try starts from an empty field, whatever an earlier try left there.
    Edit("sn")->clear();
    QTest::keyClicks(Edit("sn"), code);
    QTest::keyClick(Edit("sn"), Qt::Key_Return);
  }

  // Runs the dialog modally with `steps` done inside it; when the steps leave
  // it open, it is refused afterwards and FLeftOpen tells so.
  int Run(const std::function<void()>& steps) {
    // The steps can only run inside exec()'s event loop, so they are queued on a zero timer that
    // fires once exec() has started.
    QTimer::singleShot(0, &FLogin, [&] {
      // Focus and accelerators belong to the active window.
      FLogin.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&FLogin));
      steps();
      // Recorded before reject() so a test can tell a dialog that closed itself from one this
      // helper had to close.
      FLeftOpen = FLogin.isVisible();
      if (FLeftOpen) FLogin.reject();
    });
    return FLogin.exec();
  }

  test::TTempDir FFolder;
  // 15:28:41 on a fixed day. One test moves the clock from 15:29:59 to 15:30:00 to show that a
  // code stops working there.
  TDateTime FNow{2026, 12, 12, 15, 28, 41};
  TMessageRecorder FMessages;
  // Declared after FMessages, which it takes by reference, so the recorder is built before the
  // dialog and destroyed after it.
  TLogin FLogin{FMessages};
  bool FLeftOpen = false;
};

}  // namespace

TEST_F(LoginFlow, TheRightCodeGrantsAccess) {
  EXPECT_EQ(Run([&] { Enter(CodeNow()); }), QDialog::Accepted);
  EXPECT_FALSE(FLeftOpen);
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(LoginFlow, TheControlsStartAsLaidOut) {
  Run([&] {
    // Checked while shown, since focus and visibility mean something only then.
    EXPECT_EQ(FLogin.size(), QSize(229, 186));
    EXPECT_EQ(FLogin.windowTitle(), "Acesso ao Sistema");
    EXPECT_EQ(Edit("user")->text(), "SUPERVISOR");
    EXPECT_FALSE(Edit("user")->isEnabled());
    EXPECT_TRUE(Edit("sn")->hasFocus());
    EXPECT_EQ(Edit("sn")->maxLength(), 6);
    EXPECT_EQ(Edit("sn")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit("sn")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), '*');
    EXPECT_EQ(Button("ok")->geometry(), QRect(110, 158, 63, 25));
    EXPECT_EQ(Button("ok")->Caption(), "&Entrar");
    EXPECT_EQ(Button("ok")->TransparentColor(), QColor(Qt::white));
    EXPECT_EQ(Button("BitBtn3")->geometry(), QRect(176, 158, 53, 25));
    EXPECT_FALSE(FLogin.findChild<QWidget*>("BitBtn2")->isVisible());
  });
}

// BitBtn2 is hidden, but the accessibility bus offers it to any client, and
// code may call the dialog's own accept(): none of that ends the dialog with
// 1 before the code is right, in a first showing as after a granted one.
TEST_F(LoginFlow, NothingButTheRightCodeEndsItWithOne) {
  auto* hidden = FLogin.findChild<QPushButton*>("BitBtn2");
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"the bus's press",
       [&] {
         QAccessible::queryAccessibleInterface(hidden)->actionInterface()->doAction(
             QAccessibleActionInterface::pressAction());
         QTest::qWait(200);  // a press through the bus clicks a moment later
       }},
      {"click()", [&] { hidden->click(); }},
      {"accept()", [&] { FLogin.accept(); }},
      {"done(1)", [&] { FLogin.done(QDialog::Accepted); }},
  };
  // Before each way, BitBtn2 must be disabled, and after it the dialog must still be visible. The
  // whole list runs before any code, after a wrong code, and in a second showing.
  const auto tryAll = [&](const char* when) {
    for (const auto& [way, run] : ways) {
      EXPECT_FALSE(hidden->isEnabled()) << when;
      run();
      EXPECT_TRUE(FLogin.isVisible()) << way << ", " << when;
    }
  };
  EXPECT_EQ(Run([&] {
              tryAll("before any code");
              Enter("WRONG1");
              tryAll("after a wrong code");
              Enter(CodeNow());
            }),
            QDialog::Accepted);
  EXPECT_TRUE(FLogin.AccessGranted());
  // Nothing is entered in the second showing, so Run's reject ends it. AccessGranted turning false
  // shows that a new showing forgets the earlier grant.
  EXPECT_EQ(Run([&] { tryAll("showing again after a granted login"); }), QDialog::Rejected);
  EXPECT_TRUE(FLeftOpen);
  EXPECT_FALSE(FLogin.AccessGranted());
}

// The oval buttons are pressed through the bus as by the mouse: "&Entrar"
// checks the code, "&Sair" refuses.
TEST_F(LoginFlow, EntrarAndSairArePressedThroughTheAccessibilityBus) {
  const auto press = [&](const char* name) {
    QAccessible::queryAccessibleInterface(Button(name))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
  };
  EXPECT_EQ(Run([&] {
              Edit("sn")->setText("WRONG1");
              press("ok");
              // A wrong code pressed through the bus counts once, just as Enter does.
              EXPECT_EQ(FLogin.FailedAttempts(), 1);
              Edit("sn")->setText(CodeNow());
              press("ok");
            }),
            QDialog::Accepted);
  EXPECT_EQ(Run([&] { press("BitBtn3"); }), QDialog::Rejected);
  EXPECT_FALSE(FLeftOpen);
}

TEST_F(LoginFlow, ABlankCodeIsRefusedWithoutCountingAndNeverCloses) {
  EXPECT_EQ(Run([&] {
              // Blank codes of lengths 0, 1, 3 and 6 and one more empty code make five messages
              // with nothing counted. The dialog stays open until Run rejects it.
              for (const char* blank : {"", " ", "   ", "      "}) Enter(blank);
              Enter("");
            }),
            QDialog::Rejected);
  EXPECT_TRUE(FLeftOpen);
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>(5, KBlankMessage));
  EXPECT_EQ(FLogin.FailedAttempts(), 0);
}

TEST_F(LoginFlow, ThreeWrongCodesLeaveItOpenAndTheFourthRefuses) {
  int failuresAfterThree = -1;
  bool openAfterThree = false;
  EXPECT_EQ(Run([&] {
              // Three wrong codes leave the count at 3 with the dialog still shown. The fourth
              // code closes it.
              for (int i = 0; i < 3; ++i) Enter("XXXXXX");
              failuresAfterThree = FLogin.FailedAttempts();
              openAfterThree = FLogin.isVisible();
              Enter("YYYYYY");
            }),
            QDialog::Rejected);
  EXPECT_EQ(failuresAfterThree, 3);
  EXPECT_TRUE(openAfterThree);
  EXPECT_FALSE(FLeftOpen);  // it closed itself
  // Every wrong code, the fourth included, shows the same message.
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>(4, KWrongMessage));
}

TEST_F(LoginFlow, AfterAWrongCodeTheCodeIsSelectedForANewTry) {
  Run([&] {
    Enter("ABC");
    EXPECT_TRUE(Edit("sn")->hasFocus());
    // The wrong code stays in the field, selected, so the next keys replace it.
    EXPECT_EQ(Edit("sn")->selectedText(), "ABC");
    Enter(CodeNow());  // a right code after wrong ones still enters
  });
  EXPECT_FALSE(FLeftOpen);
  EXPECT_EQ(FLogin.result(), QDialog::Accepted);
}

TEST_F(LoginFlow, ACodeTypedInLowerCaseIsAccepted) {
  EXPECT_EQ(Run([&] { Enter(CodeNow().toLower()); }), QDialog::Accepted);
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(LoginFlow, ACodeSetInLowerCaseIsComparedInCapitals) {
  EXPECT_EQ(Run([&] {
              Edit("sn")->setText(CodeNow().toLower());
              // setText and a direct okClick skip the typing path, so the acceptance here shows
              // the comparison itself is done in capitals.
              FLogin.okClick();
            }),
            QDialog::Accepted);
}

TEST_F(LoginFlow, ABlankBeforeTheRightCodeMakesItWrong) {
  // A leading space is not trimmed: the code counts as wrong, not as blank.
  Run([&] { Enter(" " + CodeNow()); });
  EXPECT_TRUE(FLeftOpen);
  EXPECT_EQ(FLogin.FailedAttempts(), 1);
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KWrongMessage});
}

TEST_F(LoginFlow, TheCodeOfTheLastTenMinutesNoLongerEnters) {
  // Only one second lies between the two moments, yet the code of 15:29:59 is refused at 15:30:00,
  // while the code of 15:30:00 enters.
  FNow = {2026, 12, 12, 15, 29, 59};
  const QString before = CodeNow();
  FNow.Minute = 30, FNow.Second = 0;
  Run([&] {
    Enter(before);
    EXPECT_EQ(FLogin.FailedAttempts(), 1);
    Enter(CodeNow());
  });
  EXPECT_FALSE(FLeftOpen);
  EXPECT_EQ(FLogin.result(), QDialog::Accepted);
}

TEST_F(LoginFlow, EntrarChecksTheCodeByMouseAndByItsAccelerator) {
  EXPECT_EQ(Run([&] {
              Edit("sn")->setText("WRONG1");
              // QPoint(31, 12) lies inside the 63x25 Entrar button, and Alt+E is the accelerator
              // of '&Entrar'.
              QTest::mouseClick(Button("ok"), Qt::LeftButton, {}, QPoint(31, 12));
              EXPECT_EQ(FLogin.FailedAttempts(), 1);
              Edit("sn")->setText(CodeNow());
              QTest::keyClick(&FLogin, Qt::Key_E, Qt::AltModifier);
            }),
            QDialog::Accepted);
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KWrongMessage});
}

TEST_F(LoginFlow, SairRefusesByMouseAndByItsAccelerator) {
  // QPoint(26, 12) lies inside the 53x25 Sair button. Alt+S is its accelerator.
  EXPECT_EQ(Run([&] { QTest::mouseClick(Button("BitBtn3"), Qt::LeftButton, {}, QPoint(26, 12)); }),
            QDialog::Rejected);
  EXPECT_FALSE(FLeftOpen);
  Edit("sn")->setText(CodeNow());  // even with the right code typed
  EXPECT_EQ(Run([&] { QTest::keyClick(&FLogin, Qt::Key_S, Qt::AltModifier); }), QDialog::Rejected);
  EXPECT_FALSE(FLeftOpen);
}

TEST_F(LoginFlow, ShowingTheDialogAgainStartsTheCountAfresh) {
  // The comma operator runs the three tries in order, leaving the count at 3. The next showing
  // must then start at 0.
  Run([&] { Enter("AAAAAA"), Enter("BBBBBB"), Enter("CCCCCC"); });
  EXPECT_EQ(FLogin.FailedAttempts(), 3);
  Run([&] { EXPECT_EQ(FLogin.FailedAttempts(), 0); });
}

// Restoring a minimised dialog shows it again to the window system, but it is
// the same showing: the count of wrong codes goes on.
TEST_F(LoginFlow, MinimisingAndRestoringDoesNotUndoTheLockout) {
  bool restored = false;
  EXPECT_EQ(Run([&] {
              for (int i = 0; i < 3; ++i) Enter("XXXXXX");
              FLogin.setWindowState(Qt::WindowMinimized);
              FLogin.setWindowState(Qt::WindowNoState);
              // Checked inside the showing, so the test only passes if the restore really brought
              // the dialog back.
              restored = FLogin.isVisible() && !FLogin.isMinimized();
              Enter("YYYYYY");
            }),
            QDialog::Rejected);
  EXPECT_TRUE(restored);
  EXPECT_FALSE(FLeftOpen);
  // Four wrong codes were counted in one showing, so the minimise and restore did not reset the
  // count.
  EXPECT_EQ(FLogin.FailedAttempts(), 4);
}

TEST_F(LoginFlow, EnterInTheUserFieldMovesOnLikeTab) {
  Run([&] {
    // The user field starts disabled, so it is enabled here to test how it handles Enter.
    Edit("user")->setEnabled(true);
    Edit("user")->setFocus();
    QTest::keyClick(Edit("user"), Qt::Key_Return);
    EXPECT_TRUE(Edit("sn")->hasFocus());
    // With the user field enabled, a wrong code sends the focus back to it.
    Enter("ZZZZZZ");
    EXPECT_TRUE(Edit("user")->hasFocus());
    EXPECT_EQ(Edit("user")->selectedText(), "SUPERVISOR");
  });
}

// --- the picture -----------------------------------------------------------

namespace {

// A 229x186 picture in one flat colour, encoded in the given format, so loading can be tested
// without files from the source tree.
QByteArray EncodedPicture(const char* format) {
  QImage image(229, 186, QImage::Format_RGB32);
  image.fill(QColor(10, 20, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

}  // namespace

TEST_F(LoginFlow, ThePictureIsTakenFromTheSharedFolderWhateverTheCaseOfItsName) {
  // The installation file names shared/, and the picture written there has a name in a case
  // different from the one the next test uses.
  FFolder.Write("SYS_INFO.INI", "alias\r\n2\r\n3\r\nshared/\r\n");
  const QByteArray bmp = EncodedPicture("BMP");
  FFolder.Write("shared/accesskeysystem.BMP", bmp.toStdString());
  Run([] {});
  const QLabel* image = FLogin.findChild<QLabel*>("Image1");
  EXPECT_EQ(image->pixmap().size(), QSize(229, 186));
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(LoginFlow, ThePictureMayBeAJpegAndIsLookedForInTheWorkingFolderWithoutAnInstallationFile) {
  // JPEG bytes under a .bmp name: the picture still loads, so the content decides how it is read.
  FFolder.Write("AccessKeySystem.bmp", EncodedPicture("JPEG").toStdString());
  Run([] {});
  EXPECT_EQ(FLogin.findChild<QLabel*>("Image1")->pixmap().size(), QSize(229, 186));
}

TEST_F(LoginFlow, AMissingOrUnreadablePictureLeavesTheDialogWithoutOne) {
  Run([] {});
  EXPECT_TRUE(FLogin.findChild<QLabel*>("Image1")->pixmap().isNull());
  // Bytes that are not a picture also leave the label empty, with no message.
  FFolder.Write("AccessKeySystem.bmp", "not a picture");
  Run([] {});
  EXPECT_TRUE(FLogin.findChild<QLabel*>("Image1")->pixmap().isNull());
  FFolder.Write("sys_info.ini", "");  // an installation file too short to name a folder
  // Even with the picture missing and a short installation file, the right code enters and nothing
  // is reported.
  EXPECT_EQ(Run([&] { Enter(CodeNow()); }), QDialog::Accepted);
  EXPECT_TRUE(FMessages.Messages.empty());
}
