#pragma once
// The dialog between start-up and the main window. The user is always
// "SUPERVISOR"; the dialog asks for the access code of the moment (see
// AccessCode.h). A right code ends it with result 1 (QDialog::Accepted);
// "&Sair", the close box or a fourth wrong code end it with a refusal.
// Nothing else ends it with result 1: not the hidden BitBtn2 pressed from
// outside (a screen reader or an automation tool reaches every control),
// not accept() nor done(1) called directly.

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "util/LocalClock.h"
#include "util/MessageBox.h"

namespace Ui {
class Login;
}

namespace pdvconf {

class TQtMessageBox;

class TLogin : public QDialog {
  Q_OBJECT

 public:
  /// Shows its messages in message boxes over itself.
  explicit TLogin(QWidget* parent = nullptr);
  /// Shows its messages through `messages`, which must outlive the dialog.
  explicit TLogin(IMessageBox& messages, QWidget* parent = nullptr);
  ~TLogin() override;

  /// The clock the access code is built from; the local clock by default.
  void SetClock(TLocalClock clock) { FClock = std::move(clock); }
  /// The folder that stands for the working directory, where the installation
  /// file and the picture are looked for; "." by default.
  void SetWorkingFolder(std::filesystem::path folder) { FWorkingFolder = std::move(folder); }

  /// The access code expected at this moment.
  std::string BuildAccessCode() const;
  /// Wrong codes typed since the dialog was last shown (a restore from
  /// minimised is no new showing).
  int FailedAttempts() const { return FFailedAttempts; }
  /// Whether the code typed was found right during this showing.
  bool AccessGranted() const { return FAccessGranted; }

  // Event handlers, named after their control and event.
  void FormShow();
  void snKeyPress(char& key);
  void userKeyPress(char& key);
  void okClick();
  void BitBtn3Click();

  /// Ends the dialog; result 1 only once the code was found right.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpControls();
  void LoadPicture();

  std::unique_ptr<TQtMessageBox> FOwnMessages;
  IMessageBox& FMessages;
  std::unique_ptr<Ui::Login> FUi;
  TLocalClock FClock = LocalNow;
  std::filesystem::path FWorkingFolder = ".";
  std::int32_t FFailedAttempts = 0;
  bool FAccessGranted = false;
};

}  // namespace pdvconf
