#include "app/StartUp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "data/Database.h"
#include "support/Installation.h"
#include "support/LoopUntil.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "ui/login/Login.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/AccessCode.h"
#include "util/Cp1252.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

/// Everything a client of the accessibility bus can do to the controls of
/// `window` and of the windows it owns, shown or not: every action offered, and the press and toggle
/// not offered (a disabled button's), a new text in every edit, the lowest
/// and highest value where a value is taken; then a click of every button
/// from code, as the accessibility bridge's own fallback would do.
void PressEverything(QWidget& window) {
  std::set<QAccessibleInterface*> seen;
  const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
    if (!node || !node->isValid() || seen.size() > 5000 || !seen.insert(node).second) return;
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
      QStringList names = actions->actionNames();
      names << QAccessibleActionInterface::pressAction() << QAccessibleActionInterface::toggleAction();
      for (const QString& name : names) actions->doAction(name);
    }
    if (QAccessibleEditableTextInterface* editable = node->editableTextInterface()) {
      const int length = node->textInterface() ? node->textInterface()->characterCount() : 0;
      editable->replaceText(0, length, "9999");
      node->setText(QAccessible::Value, "8888");
    }
    if (QAccessibleValueInterface* value = node->valueInterface()) {
      value->setCurrentValue(value->maximumValue());
      value->setCurrentValue(value->minimumValue());
    }
    for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
  };
  visit(QAccessible::queryAccessibleInterface(&window));
  // The lists' pop-ups are windows of their own, outside the window's tree.
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (widget->isWindow()) visit(QAccessible::queryAccessibleInterface(widget));
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) button->click();
  // A press through the bus is an animated click, which clicks a moment later.
  QTest::qWait(300);
}

/// The titles of the modal windows that opened while it watched; each is
/// closed as soon as it is seen, so that nothing waits on it.
class TModalWatch {
 public:
  TModalWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        Opened.push_back(modal->windowTitle());
        modal->close();
      }
    });
    FTimer.start(20);
  }
  std::vector<QString> Opened;

 private:
  QTimer FTimer;
};

/// Start-up as the program runs it, from the installation's launch folder;
/// the working folder is put back afterwards.
class StartUp : public testing::Test {
 protected:
  void SetUp() override { FOriginal = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(FOriginal); }

  int Run(const std::filesystem::path& launchFolder) {
    std::filesystem::current_path(launchFolder);
    TStartUpHooks hooks;
    hooks.Messages = &FMessages;
    hooks.LaunchFolderSettings = Settings;
    hooks.RunLogin = [this](TLogin& login) {
      FLoginCaption = login.windowTitle();
      FConnectedAtLogin = TDatabase::Find("DLLSISTEMA")->Connected();
      FAliasAtLogin = TDatabase::Find("DLLSISTEMA")->AliasName();
      return OnLogin ? OnLogin(login) : FLoginResult;
    };
    hooks.RunMainWindow = [this](Tparam_impr1& window) {
      window.show();
      FConnectedAfterShow = TDatabase::Find("DLLSISTEMA")->Connected();
      FMainWindowRan = true;
      if (OnMainWindow) OnMainWindow(window);
      window.close();
      return 0;
    };
    return RunProgram(hooks);
  }

  /// The machine's launch folder setting; none unless a test writes it.
  TTempDir FEtc;
  std::filesystem::path Settings = FEtc / "pdvconf.conf";

  /// What a test does in place of the login's run, and once the main window shows.
  std::function<int(TLogin&)> OnLogin;
  std::function<void(Tparam_impr1&)> OnMainWindow;

  TMessageRecorder FMessages;
  std::filesystem::path FOriginal;
  int FLoginResult = 0;
  QString FLoginCaption;
  std::string FAliasAtLogin;
  bool FConnectedAtLogin = true;
  bool FConnectedAfterShow = false;
  bool FMainWindowRan = false;
};

}  // namespace

TEST_F(StartUp, CancelledLoginEndsWithZeroWithoutConnectingEvenWhenTheDatabaseIsMissing) {
  TInstallation installation;
  installation.WriteSysInfo("BANCO DE DADOSNAO_EXISTE.FDB");
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_EQ(FLoginCaption, "Verifica Nome e Senha do Usuário");
  EXPECT_FALSE(FConnectedAtLogin);
  EXPECT_FALSE(FMainWindowRan);
  EXPECT_TRUE(FMessages.Messages.empty());
  EXPECT_EQ(std::filesystem::current_path(), installation.Folder());
}

TEST_F(StartUp, GrantedLoginShowsTheMainWindowWhichConnects) {
  TInstallation installation;
  FLoginResult = 1;
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_FALSE(FConnectedAtLogin);
  EXPECT_TRUE(FMainWindowRan);
  EXPECT_TRUE(FConnectedAfterShow);
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
}

TEST_F(StartUp, MissingInstallationFileIsOneMessageNamingFileAndFolderAndExitCodeOne) {
  TInstallation installation;
  std::filesystem::remove(installation.Folder() / "SYS_INFO.INI");
  EXPECT_EQ(Run(installation.LaunchFolder()), 1);
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  const std::string& text = FMessages.Messages[0].Text;
  EXPECT_NE(text.find("SYS_INFO.INI"), std::string::npos) << text;
  EXPECT_NE(text.find(installation.Folder().string()), std::string::npos) << text;
  EXPECT_TRUE(FLoginCaption.isEmpty());
}

TEST_F(StartUp, FromOutsideAnInstallationTheMachinesSettingLeadsToIt) {
  TInstallation installation;
  TTempDir home;
  FEtc.Write("pdvconf.conf", "pasta_de_inicio = " + installation.LaunchFolder().string() + "\n");
  EXPECT_EQ(Run(home.Path()), 0);
  EXPECT_FALSE(FLoginCaption.isEmpty());
  EXPECT_TRUE(FMessages.Messages.empty());
  EXPECT_EQ(std::filesystem::current_path(), installation.Folder());
}

TEST_F(StartUp, FirstLineOfAnyShapeStillReachesTheLogin) {
  struct TCase {
    std::string Line, Alias;
  };
  const TCase cases[] = {
      {"CURTA", ""},
      // Only positions 15 to 44 count, blanks around the alias removed.
      {"BANCO DE DADOS  SERVIDOR:pdv com espaco     RESTO", "SERVIDOR:pdv com espaco"},
      {std::string("BANCO DE DADOS\x01\xff\x00\x7f"
                   "abc",
                   21),
       std::string("\x01\xff\x00\x7f"
                   "abc",
                   7)},
  };
  for (const auto& c : cases) {
    TInstallation installation;
    installation.WriteSysInfo(c.Line);
    FLoginCaption.clear();
    EXPECT_EQ(Run(installation.LaunchFolder()), 0);
    EXPECT_FALSE(FLoginCaption.isEmpty());
    EXPECT_EQ(FAliasAtLogin, Trim(c.Alias));
  }
}

// Before the login grants access, the hidden main window is there to be
// reached through the accessibility bus; nothing pressed, typed or chosen in
// it may act: no scale window, no save, no message, no connection.
TEST_F(StartUp, NothingOfTheMainWindowActsBeforeTheLoginGrantsAccess) {
  TInstallation installation;
  TModalWatch modals;
  bool connectedAfterPresses = true;
  OnLogin = [&](TLogin& login) {
    auto& window = static_cast<Tparam_impr1&>(*login.parentWidget());
    PressEverything(window);
    PressEverything(window);  // a second round, after whatever the first enabled
    connectedAfterPresses = TDatabase::Find("DLLSISTEMA")->Connected();
    EXPECT_FALSE(window.isVisible());
    // A list's "show menu" through the bus would put its pop-up over the login.
    QAccessible::queryAccessibleInterface(window.Form().combo)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(window.Form().combo->view()->isVisible());
    return 0;
  };
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_TRUE(modals.Opened.empty()) << modals.Opened[0].toStdString();
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
  EXPECT_FALSE(connectedAfterPresses);
  EXPECT_FALSE(FMainWindowRan);
}

// The same press, once access is granted, opens the scale window: what held
// the window back before was the login, not the press.
TEST_F(StartUp, OnceAccessIsGrantedTheMainWindowAnswersAsBefore) {
  TInstallation installation;
  TModalWatch modals;
  bool saveEnabled = true;
  OnLogin = [&](TLogin& login) {
    PressEverything(*login.parentWidget());
    // The real dialog, which the closed main window leaves usable.
    const TDateTime now{2026, 3, 9, 10, 41, 0};
    login.SetClock([now] { return now; });
    QTimer::singleShot(0, &login, [&login, now] {
      auto* code = login.findChild<QLineEdit*>("sn");
      code->clear();  // whatever the presses wrote there
      QTest::keyClicks(code, QString::fromStdString(AccessCodeAt(now)));
      QTest::keyClick(code, Qt::Key_Return);
    });
    QTimer::singleShot(5000, &login, &QDialog::reject);  // a login that does not end is a failure
    return login.exec();
  };
  QString serial, page;
  OnMainWindow = [&](Tparam_impr1& window) {
    saveEnabled = window.Form().BitBtn2->isEnabled();
    serial = window.Form().nro_serie->text();
    page = window.Form().PageControl1->currentWidget()->objectName();
    QAccessible::queryAccessibleInterface(window.Form().Button1)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    LoopUntil([&] { return !modals.Opened.empty(); });
  };
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_TRUE(FMainWindowRan);
  EXPECT_FALSE(saveEnabled);  // nothing pressed before the login counts as a change
  EXPECT_EQ(serial, "");      // nor stays: what the bus wrote is gone, and no file refills it
  EXPECT_EQ(page, "TabSheet1");
  EXPECT_EQ(modals.Opened, std::vector<QString>{"Checar Balança"});
}
