/*
 * Drives TOvalButton through its property defaults, setters, mouse, accelerator key, accessibility
 * interface, QAction link and anchors, and reads back its state. BevelState reports the look: 1
 * raised, 0 flat and unlit, -1 pressed. Down and MouseCaptured report the pressed flag and whether
 * the button holds the mouse. Hit testing separates the ellipse, where a press changes the look
 * and moves are reported, from the rest of the 100 x 50 rectangle, where a press still captures
 * and a release can still click. With a non-zero GroupIndex, a complete click toggles Down instead
 * of springing back.
 */
#include "widgets/OvalButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pdvconf;

namespace {

// A shown window with one button of 100 x 50 at (20, 20).
class OvalButtonMouse : public testing::Test {
 protected:
  // The button is a child of FWindow and is deleted with it; waiting for exposure ensures the
  // window is on screen before any event is sent.
  void SetUp() override {
    FWindow.resize(300, 200);
    FButton = new TOvalButton(&FWindow);
    FButton->move(20, 20);
    FWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
  }

  // The helpers send left-button events in the button's own coordinates, with no modifiers.
  void Press(QPoint p) { QTest::mousePress(FButton, Qt::LeftButton, {}, p); }
  void Move(QPoint p) { QTest::mouseMove(FButton, p); }
  void Release(QPoint p) { QTest::mouseRelease(FButton, Qt::LeftButton, {}, p); }
  void ExpectLook(int bevelState, bool down) {
    EXPECT_EQ(FButton->BevelState(), bevelState);
    EXPECT_EQ(FButton->Down(), down);
  }

  // (50, 25) is the middle of the 100 x 50 button; for (2, 2) the ellipse test gives (48/50)^2 +
  // (23/25)^2, about 0.92 + 0.85 = 1.77 > 1, so it lies outside; (150, 120) is beyond the
  // rectangle.
  static constexpr QPoint KCentre{50, 25};
  static constexpr QPoint KCorner{2, 2};       // inside the rectangle, outside the ellipse
  static constexpr QPoint KFarAway{150, 120};  // outside the rectangle

  QWidget FWindow;
  TOvalButton* FButton = nullptr;
};

}  // namespace

TEST(OvalButton, ANewButtonHasTheDefaultsOfItsProperties) {
  QWidget parent;
  TOvalButton button(&parent);
  // The default size of 100 x 50 is the one the fixture's points assume, and the colour comes from
  // the parent's Button palette role.
  EXPECT_EQ(button.size(), QSize(100, 50));
  EXPECT_EQ(button.Action(), nullptr);
  EXPECT_EQ(button.Anchors(), akLeft | akTop);
  EXPECT_EQ(button.BevelWidth(), 0);
  EXPECT_EQ(button.Caption(), QString());
  EXPECT_EQ(button.Color(), parent.palette().color(QPalette::Button));
  EXPECT_FALSE(button.Down());
  EXPECT_TRUE(button.Enabled());
  EXPECT_FALSE(button.Flat());
  EXPECT_TRUE(button.Glyph().isNull());
  EXPECT_EQ(button.GroupIndex(), 0);
  EXPECT_EQ(button.Layout(), blGlyphBottom);
  EXPECT_EQ(button.Margin(), 0);
  EXPECT_EQ(button.NumGlyphs(), 0);
  EXPECT_TRUE(button.ParentFont());
  EXPECT_EQ(button.Spacing(), 4);
  EXPECT_FALSE(button.Transparent());
  EXPECT_EQ(button.TransparentColor(), QColor(0, 0, 0));
  EXPECT_EQ(button.BevelState(), 1);
  // With no focus policy, only the mouse, the accelerator or the accessibility action can press
  // the button.
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST(OvalButton, SettersKeepTheLookInStep) {
  TOvalButton button;
  button.SetFlat(true);
  EXPECT_EQ(button.BevelState(), 0);
  // Down takes precedence over flat: the look is pressed.
  button.SetDown(true);
  EXPECT_EQ(button.BevelState(), -1);
  button.SetDown(false);
  EXPECT_EQ(button.BevelState(), 0);  // flat and not down: unlit
  button.SetFlat(false);
  EXPECT_EQ(button.BevelState(), 1);

  button.SetColor(QColor(0, 0, 0));
  // Here the light colour of black is half-way to white, 127 per channel, while the dark colour
  // stays black.
  EXPECT_EQ(button.LightColor(), QColor(127, 127, 127));
  EXPECT_EQ(button.DarkColor(), QColor(0, 0, 0));

  QImage glyph(4, 2, QImage::Format_RGB32);
  glyph.fill(Qt::white);
  glyph.setPixelColor(0, 1, QColor(1, 2, 3));
  button.SetGlyph(glyph);
  EXPECT_EQ(button.TransparentColor(), QColor(1, 2, 3));  // the bottom-left pixel

  button.SetBevelWidth(25);
  // Bevel width is clamped to 10 and the image count to 4.
  EXPECT_EQ(button.BevelWidth(), 10);
  button.SetNumGlyphs(9);
  EXPECT_EQ(button.NumGlyphs(), 4);
}

TEST_F(OvalButtonMouse, AClickInsideTheEllipsePressesAndClicks) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  QSignalSpy downs(FButton, &TOvalButton::OnMouseDown);
  QSignalSpy ups(FButton, &TOvalButton::OnMouseUp);
  Press(KCentre);
  ExpectLook(-1, true);
  // While the button is held it keeps the mouse, so later moves and the release reach it even
  // outside its rectangle.
  EXPECT_TRUE(FButton->MouseCaptured());
  EXPECT_EQ(clicks.count(), 0);
  Release(KCentre);
  ExpectLook(1, false);
  EXPECT_FALSE(FButton->MouseCaptured());
  EXPECT_EQ(clicks.count(), 1);
  ASSERT_EQ(downs.count(), 1);
  // Arguments 2 and 3 of OnMouseDown are the x and y of the press in the button's coordinates.
  EXPECT_EQ(downs[0][2].toInt(), 50);
  EXPECT_EQ(downs[0][3].toInt(), 25);
  EXPECT_EQ(ups.count(), 1);
}

TEST_F(OvalButtonMouse, AClickBetweenEllipseAndRectangleClicksWithoutChangingTheLook) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  QSignalSpy downs(FButton, &TOvalButton::OnMouseDown);
  Press(KCorner);
  // A corner press captures the mouse but neither lowers the look nor emits OnMouseDown, yet a
  // release inside the rectangle still clicks.
  ExpectLook(1, false);
  EXPECT_TRUE(FButton->MouseCaptured());
  Release(KCorner);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(downs.count(), 0);
}

TEST_F(OvalButtonMouse, DraggingOutAndBackTogglesThePressedLookAndClicksOnlyOnRelease) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  Move(KCentre);
  Press(KCentre);
  // While held, leaving the ellipse raises the look and returning lowers it again; no click is
  // counted until the release over the button.
  Move(KCorner);
  ExpectLook(1, false);
  Move(KCentre);
  ExpectLook(-1, true);
  Move(KFarAway);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 0);
  Move(KCentre);
  Release(KCentre);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(OvalButtonMouse, ReleasingOutsideTheRectangleDoesNotClick) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  Press(KCentre);
  Move(KFarAway);
  Release(KFarAway);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(OvalButtonMouse, AReleaseOutsideWithoutAMoveStillRestoresTheLook) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  Press(KCentre);
  Release(KCorner);  // still in the rectangle: a click, and the button comes back up
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(OvalButtonMouse, InAGroupEveryCompleteClickInsideTogglesDown) {
  FButton->SetGroupIndex(1);
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  // Each mouseClick is a press and a release at the centre; for a grouped button each click flips
  // Down.
  QTest::mouseClick(FButton, Qt::LeftButton, {}, KCentre);
  ExpectLook(-1, true);
  QTest::mouseClick(FButton, Qt::LeftButton, {}, KCentre);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 2);

  // Dragging does not change a grouped button, and a press taken away is no toggle.
  Press(KCentre);
  Move(KCorner);
  ExpectLook(-1, true);
  Release(KFarAway);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(OvalButtonMouse, ADisabledButtonIgnoresTheMouse) {
  FButton->SetEnabled(false);
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  // A disabled button neither lowers its look nor clicks.
  QTest::mouseClick(FButton, Qt::LeftButton, {}, KCentre);
  ExpectLook(1, false);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(OvalButtonMouse, AFlatButtonLightsUpInsideTheEllipseOnly) {
  // A flat button lights only while the pointer is over the ellipse; a Leave event unlights it,
  // clears MouseInside and emits OnMouseExit once.
  FButton->SetFlat(true);
  QSignalSpy exits(FButton, &TOvalButton::OnMouseExit);
  Move(KCorner);
  EXPECT_EQ(FButton->BevelState(), 0);
  Move(KCentre);
  EXPECT_EQ(FButton->BevelState(), 1);
  EXPECT_TRUE(FButton->MouseInside());
  Move(KCorner);
  EXPECT_EQ(FButton->BevelState(), 0);

  Move(KCentre);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(FButton, &leave);
  EXPECT_EQ(FButton->BevelState(), 0);
  EXPECT_FALSE(FButton->MouseInside());
  EXPECT_EQ(exits.count(), 1);
}

TEST_F(OvalButtonMouse, MovesAreReportedOnlyInsideTheEllipse) {
  QSignalSpy moves(FButton, &TOvalButton::OnMouseMove);
  QSignalSpy enters(FButton, &TOvalButton::OnMouseEnter);
  // The event's arguments are the local, window and screen positions; sending it directly emits
  // OnMouseEnter without moving the real pointer.
  QEnterEvent enter(QPointF(1, 1), QPointF(21, 21), QPointF(21, 21));
  QApplication::sendEvent(FButton, &enter);
  EXPECT_EQ(enters.count(), 1);
  Move(KCorner);
  EXPECT_EQ(moves.count(), 0);
  Move(KCentre);
  EXPECT_EQ(moves.count(), 1);
}

TEST_F(OvalButtonMouse, ADoubleClickClicksOnceAndDoubleClicksOnce) {
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  QSignalSpy doubles(FButton, &TOvalButton::OnDblClick);
  Move(KCentre);
  // What the system sends for a double-click: press, release, double-click, release.
  const QPointF at(KCentre), global(FButton->mapToGlobal(KCentre));
  // The held buttons are empty on each release; the first press and release make the one click,
  // and the double-click event only emits OnDblClick.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(FButton, &event);
  }
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(doubles.count(), 1);
  ExpectLook(1, false);
}

TEST_F(OvalButtonMouse, TheAcceleratorClicksAVisibleEnabledButton) {
  FButton->SetCaption("&Entrar");
  // Alt shortcuts reach the button only in the active window.
  FWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
  QSignalSpy clicks(FButton, &TOvalButton::OnClick);

  QTest::keyClick(&FWindow, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 1);
  // N is not the letter after the ampersand, so nothing clicks.
  QTest::keyClick(&FWindow, Qt::Key_N, Qt::AltModifier);  // not its letter
  EXPECT_EQ(clicks.count(), 1);

  FButton->SetEnabled(false);
  QTest::keyClick(&FWindow, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 1);
  FButton->SetEnabled(true);
  // A hidden button, like a disabled one, ignores its accelerator.
  FButton->SetVisible(false);
  QTest::keyClick(&FWindow, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 1);
  FButton->SetVisible(true);

  FButton->SetCaption("&Sair");
  // After the caption changes, Alt+E no longer clicks and Alt+S does, bringing the count to 2.
  QTest::keyClick(&FWindow, Qt::Key_E, Qt::AltModifier);
  QTest::keyClick(&FWindow, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(clicks.count(), 2);
}

// A screen reader or an automation tool sees a push button named after the
// caption, and presses it only where the accelerator would click it.
TEST_F(OvalButtonMouse, TheAccessibilityBusSeesAPushButtonAndPressesItAsTheAccelerator) {
  FButton->SetCaption("&Sair");
  FButton->SetHint("Cancela o acesso ao Sistema.");
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(FButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Sair");
  EXPECT_EQ(button->text(QAccessible::Description), "Cancela o acesso ao Sistema.");
  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  // The key binding is derived from the caption's ampersand letter, as the accelerator test uses
  // it.
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"Alt+S"});

  QSignalSpy clicks(FButton, &TOvalButton::OnClick);
  const auto press = [&] { actions->doAction(QAccessibleActionInterface::pressAction()); };
  press();
  EXPECT_EQ(clicks.count(), 1);
  FButton->SetEnabled(false);
  // A disabled button offers no actions; the presses while it is disabled, hidden, or in a hidden
  // window must leave the count at 1.
  EXPECT_TRUE(actions->actionNames().isEmpty());
  press();
  FButton->SetEnabled(true);
  FButton->SetVisible(false);
  press();
  FButton->SetVisible(true);
  FWindow.hide();
  press();
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(OvalButtonMouse, ALinkedActionIsTriggeredAndFollowed) {
  QAction action("&Gravar");
  QSignalSpy triggered(&action, &QAction::triggered);
  // Linking the action copies its text to Caption; the click triggers it, and disabling the action
  // disables the button.
  FButton->SetAction(&action);
  EXPECT_EQ(FButton->Caption(), "&Gravar");
  QTest::mouseClick(FButton, Qt::LeftButton, {}, KCentre);
  EXPECT_EQ(triggered.count(), 1);
  action.setEnabled(false);
  EXPECT_FALSE(FButton->Enabled());
}

TEST_F(OvalButtonMouse, AnchorsKeepTheDistanceToTheEdges) {
  // A right anchor keeps the distance to the right edge: 300 - 120 = 180 before, and after
  // widening by 40 the button moves to x 60, since 340 - 160 = 180.
  FButton->SetAnchors(akTop | akRight);
  FWindow.resize(340, 200);
  EXPECT_EQ(FButton->geometry(), QRect(60, 20, 100, 50));
  // With all four anchors the button stretches by the growth of 20 each way, to 120 x 70, and its
  // left and top edges stay put.
  FButton->SetAnchors(akLeft | akRight | akTop | akBottom);
  FWindow.resize(360, 220);
  EXPECT_EQ(FButton->geometry(), QRect(60, 20, 120, 70));
}
