#include "widgets/OvalButtonAccessible.h"

#include <QAccessibleWidget>
#include <QKeySequence>

#include "widgets/OvalButton.h"

namespace pdvconf {

namespace {

/// The caption as it is read out: "&Sair" is "Sair", "&&" one "&".
QString WithoutMnemonic(const QString& caption) {
  QString text;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

class TOvalButtonAccessible : public QAccessibleWidget {
 public:
  explicit TOvalButtonAccessible(TOvalButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return WithoutMnemonic(Button()->Caption());
      case QAccessible::Description:
        return Button()->Hint();
      case QAccessible::Accelerator:
        return QKeySequence::mnemonic(Button()->Caption()).toString(QKeySequence::NativeText);
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  // A disabled button offers nothing to press, as Qt's own buttons do.
  QStringList actionNames() const override {
    if (!Button()->isEnabled()) return {};
    return {pressAction()};
  }

  // The same rule as the accelerator: only a button the user could click,
  // on a window that is showing, is clicked.
  void doAction(const QString& name) override {
    TOvalButton* button = Button();
    if (name == pressAction() && button->isEnabled() && button->isVisible() && button->window()->isVisible())
      button->Click();
  }

  QStringList keyBindingsForAction(const QString& name) const override {
    if (name != pressAction()) return {};
    const QString accelerator = text(QAccessible::Accelerator);
    return accelerator.isEmpty() ? QStringList() : QStringList{accelerator};
  }

 private:
  TOvalButton* Button() const { return static_cast<TOvalButton*>(widget()); }
};

QAccessibleInterface* OvalButtonFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TOvalButton::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new TOvalButtonAccessible(static_cast<TOvalButton*>(object));
  return nullptr;
}

}  // namespace

void InstallOvalButtonAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(OvalButtonFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace pdvconf
