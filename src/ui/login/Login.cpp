#include "ui/login/Login.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QProxyStyle>

#include "qtadapters/Guard.h"
#include "qtadapters/QtMessageBox.h"
#include "qtadapters/QtText.h"
#include "ui/login/UpperCaseValidator.h"
#include "ui_Login.h"
#include "util/AccessCode.h"
#include "util/AsciiCase.h"
#include "util/Cp1252.h"
#include "util/FileNames.h"
#include "util/Util.h"

// The glyphs are compiled into this static library; registering them must be
// asked for by name, outside any namespace.
static void InitLoginArtwork() {
  Q_INIT_RESOURCE(LoginArtwork);
}

namespace pdvconf {

namespace {

constexpr int KFontPixelSize = 11;  // the 8-point form font at 96 dpi
constexpr char KEnter = 13;
const QColor KInactiveCaption(191, 205, 219);  // frames the two buttons

/// Shows "*" for every character of a password edit, whatever the style's own mask.
class TAsteriskPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

bool IsEnterKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TLogin::TLogin(QWidget* parent)
    : QDialog(parent),
      FOwnMessages(std::make_unique<TQtMessageBox>(this)),
      FMessages(*FOwnMessages),
      FUi(std::make_unique<Ui::Login>()) {
  SetUpControls();
}

TLogin::TLogin(IMessageBox& messages, QWidget* parent)
    : QDialog(parent), FMessages(messages), FUi(std::make_unique<Ui::Login>()) {
  SetUpControls();
}

TLogin::~TLogin() = default;

void TLogin::SetUpControls() {
  InitLoginArtwork();
  // The form font before the controls exist: they take it as they are made.
  QFont formFont = font();
  formFont.setPixelSize(KFontPixelSize);
  setFont(formFont);
  FUi->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(229, 186);

  FUi->Shape1->setStyleSheet(
      QString("QFrame#Shape1 { border: 1px solid %1; border-radius: 6px; background: white; }")
          .arg(KInactiveCaption.name()));

  for (QLineEdit* edit : {FUi->user, FUi->sn}) {
    edit->setValidator(new TUpperCaseValidator(edit));
    edit->installEventFilter(this);
  }
  auto* passwordStyle = new TAsteriskPasswordStyle;
  passwordStyle->setParent(FUi->sn);
  FUi->sn->setStyle(passwordStyle);

  // Glyphs on white, which both buttons show as transparent; beside the
  // caption, as a button of 25 pixels has no height for one above or below it.
  FUi->ok->SetGlyph(QImage(":/login/Entrar.bmp"));
  FUi->ok->SetNumGlyphs(2);
  FUi->ok->SetTransparentColor(Qt::white);
  FUi->ok->SetLayout(blGlyphLeft);
  FUi->BitBtn3->SetGlyph(QImage(":/login/Sair.bmp"));
  FUi->BitBtn3->SetNumGlyphs(2);
  FUi->BitBtn3->SetLayout(blGlyphLeft);

  connect(FUi->ok, &TOvalButton::OnClick, this, Guarded(FMessages, [this] { okClick(); }));
  connect(FUi->BitBtn3, &TOvalButton::OnClick, this, Guarded(FMessages, [this] { BitBtn3Click(); }));
  // BitBtn2 is never seen: clicking it from code is how a right code ends the
  // dialog. Hidden is not out of reach: the accessibility bus offers its
  // "press" to any client, so the form keeps it disabled until the code is
  // right, and done() refuses result 1 before that all the same.
  FUi->BitBtn2->setDefault(false);
  connect(FUi->BitBtn2, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

  FUi->sn->setFocus();
}

std::string TLogin::BuildAccessCode() const {
  return AccessCodeAt(FClock());
}

void TLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog restored from the task bar gets a show event of the window
  // system's (a spontaneous one): that is the same showing, and resetting the
  // count of wrong codes there would let minimise and restore undo the lockout.
  if (event->spontaneous()) return;
  RunGuarded(FMessages, [this] { FormShow(); });
}

void TLogin::FormShow() {
  LoadPicture();
  FFailedAttempts = 0;
  FAccessGranted = false;
  FUi->BitBtn2->setEnabled(false);
}

// The picture is decoration: a missing installation file, a missing picture
// or one that cannot be read leaves the dialog without it, and says nothing.
void TLogin::LoadPicture() {
  try {
    const std::string name = ReadSysInfoPath(FWorkingFolder) + "AccessKeySystem.bmp";
    const std::filesystem::path path = ResolveFileName(FWorkingFolder, name);
    QImageReader reader(QFile::decodeName(path.c_str()));
    reader.setDecideFormatFromContent(true);  // a JPEG under the name .bmp is read too
    const QImage picture = reader.read();
    if (!picture.isNull()) FUi->Image1->setPixmap(QPixmap::fromImage(picture));
  } catch (...) {
  }
}

bool TLogin::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == FUi->sn || watched == FUi->user) && IsEnterKey(event)) {
    RunGuarded(FMessages, [&] {
      char key = KEnter;
      if (watched == FUi->sn)
        snKeyPress(key);
      else
        userKeyPress(key);
    });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TLogin::snKeyPress(char& key) {
  if (key != KEnter) return;
  const std::string typed = QStringToCp1252(FUi->sn->text());
  if (Trim(typed).empty()) {
    FMessages.ShowMessage("Digite uma senha válida."_cp);
    return;
  }
  // Untrimmed: a blank in front of the right code makes it wrong.
  if (UpperAscii(typed) == BuildAccessCode()) {
    FAccessGranted = true;
    FUi->BitBtn2->setEnabled(true);
    FUi->BitBtn2->click();
    return;
  }
  ++FFailedAttempts;
  FMessages.ShowMessage("Senha inválida."_cp);
  if (FFailedAttempts > 3) reject();
  QLineEdit* retry = FUi->user->isEnabled() ? FUi->user : FUi->sn;
  retry->setFocus();
  retry->selectAll();
}

void TLogin::userKeyPress(char& key) {
  if (key == KEnter) focusNextChild();
}

void TLogin::okClick() {
  char key = KEnter;
  snKeyPress(key);
}

void TLogin::BitBtn3Click() {
  reject();
}

void TLogin::done(int result) {
  if (result == QDialog::Accepted && !FAccessGranted) return;
  QDialog::done(result);
}

}  // namespace pdvconf
