/*
 * Renders TOvalButton off screen over a plain background and samples pixels to check the bevel
 * rings, the glyph strip's normal, disabled and pressed images, transparency, and the greyed
 * caption. Colours that edges or shading can blend are compared with Near's tolerance, while
 * pixels copied straight from a glyph are compared exactly. The last test draws a sheet of every
 * look and saves it as ovalbutton.png, in PDVCONF_RENDER_DIR or the working directory.
 */
#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include "widgets/OvalButton.h"

using namespace pdvconf;

namespace {

// Face and background differ in every channel by far more than the tolerance, so each sample tells
// which one shows.
const QColor KFace(200, 60, 40);
const QColor KBackground(30, 90, 200);

// Paints `button` alone, over a plain background, and returns what shows.
QImage Render(TOvalButton& button) {
  QImage image(button.size(), QImage::Format_RGB32);
  image.fill(KBackground);
  // Rendering into a pre-filled image leaves KBackground wherever the button paints nothing,
  // outside the oval or under its transparent parts.
  button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

bool Near(const QColor& a, const QColor& b) {
  // Up to 12 per channel absorbs anti-aliasing while still separating the face from the light and
  // dark ring colours.
  constexpr int tolerance = 12;
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// On failure both colours are printed as #rrggbb names; each argument is evaluated more than once,
// so it must have no side effects.
#define EXPECT_COLOUR_NEAR(actual, expected) \
  EXPECT_PRED2(Near, actual, expected)       \
      << "got " << (actual).name().toStdString() << " expected " << (expected).name().toStdString()

// A strip of three 10 x 10 images, each one colour in a white frame.
QImage ThreeImageStrip() {
  // The frames are white and so is the bottom-left pixel, which SetGlyph takes as the transparent
  // colour; the frame then shows the face or background instead.
  QImage strip(30, 10, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  p.fillRect(2, 2, 6, 6, QColor(255, 0, 0));
  p.fillRect(12, 2, 6, 6, QColor(0, 255, 0));
  p.fillRect(22, 2, 6, 6, QColor(0, 0, 255));
  return strip;
}

}  // namespace

TEST(OvalButtonPaint, TheBevelFollowsTheStateAndIsAbsentAtWidthZero) {
  TOvalButton button;
  button.SetColor(KFace);
  const QPoint top(50, 3), bottom(50, 46);  // rows 1-5 and 43-47 carry the rings

  EXPECT_COLOUR_NEAR(Render(button).pixelColor(top), KFace);
  EXPECT_COLOUR_NEAR(Render(button).pixelColor(bottom), KFace);
  // The corner (0, 0) lies outside the ellipse, so the exact background must show there.
  EXPECT_EQ(Render(button).pixelColor(0, 0), KBackground);  // outside the oval

  // With a bevel of 5 the raised look lights the top ring and darkens the bottom one, pressing
  // swaps them, and a flat, unpressed button lights neither.
  button.SetBevelWidth(5);
  QImage raised = Render(button);
  EXPECT_COLOUR_NEAR(raised.pixelColor(top), button.LightColor());
  EXPECT_COLOUR_NEAR(raised.pixelColor(bottom), button.DarkColor());
  EXPECT_COLOUR_NEAR(raised.pixelColor(50, 25), KFace);

  button.SetDown(true);
  QImage pressed = Render(button);
  EXPECT_COLOUR_NEAR(pressed.pixelColor(top), button.DarkColor());
  EXPECT_COLOUR_NEAR(pressed.pixelColor(bottom), button.LightColor());

  button.SetDown(false);
  button.SetFlat(true);
  EXPECT_COLOUR_NEAR(Render(button).pixelColor(top), KFace);  // unlit
}

TEST(OvalButtonPaint, TheGlyphStripGivesNormalDisabledAndPressedImages) {
  TOvalButton button;
  button.SetColor(KFace);
  button.SetGlyph(ThreeImageStrip());
  button.SetNumGlyphs(3);
  // No caption: the 10 x 10 glyph is centred at (45, 20).
  EXPECT_EQ(Render(button).pixelColor(49, 24), QColor(255, 0, 0));
  EXPECT_EQ(Render(button).pixelColor(45, 20), KFace);  // its white frame takes the face colour
  button.SetEnabled(false);
  EXPECT_EQ(Render(button).pixelColor(49, 24), QColor(0, 255, 0));
  button.SetDown(true);  // the pressed image wins over the disabled one, one pixel down and right
  const QImage pressed = Render(button);
  // The pressed image is the third, blue one, and both samples move one pixel to the right and
  // down.
  EXPECT_EQ(pressed.pixelColor(52, 27), QColor(0, 0, 255));
  // This is the frame point (45, 20) moved by the one-pixel press offset.
  EXPECT_EQ(pressed.pixelColor(46, 21), KFace);
  button.SetDown(false);
  button.SetEnabled(true);
  button.SetNumGlyphs(1);  // the whole strip is one image of 30 x 10, at (35, 20)
  // The strip starts at x 35, so x 40 is 5 into it, inside the red square (2 to 7), and x 50 is 15
  // into it, inside the green one (12 to 17).
  EXPECT_EQ(Render(button).pixelColor(40, 24), QColor(255, 0, 0));
  EXPECT_EQ(Render(button).pixelColor(50, 24), QColor(0, 255, 0));
  button.SetNumGlyphs(0);
  // With zero images no glyph is drawn, and the face shows where red was.
  EXPECT_COLOUR_NEAR(Render(button).pixelColor(40, 24), KFace);
}

TEST(OvalButtonPaint, ATransparentButtonShowsTheBackgroundThroughOvalAndGlyph) {
  TOvalButton button;
  button.SetColor(KFace);
  button.SetTransparent(true);
  button.SetGlyph(ThreeImageStrip());
  button.SetNumGlyphs(3);
  const QImage image = Render(button);
  // A transparent button fills neither the oval nor the glyph's transparent colour, yet the
  // glyph's coloured pixels are still drawn.
  EXPECT_EQ(image.pixelColor(20, 25), KBackground);  // inside the oval
  EXPECT_EQ(image.pixelColor(45, 20), KBackground);  // the glyph's white frame
  EXPECT_EQ(image.pixelColor(49, 24), QColor(255, 0, 0));
}

TEST(OvalButtonPaint, TheCaptionIsDrawnAndGreyedWhenDisabled) {
  TOvalButton button;
  button.SetColor(QColor(255, 255, 255));
  button.SetCaption("&MMMM");
  // Scans the middle of the button, rows 10 to 39 and columns 20 to 79, for the lowest grey level;
  // dark text on a white face makes it low.
  auto darkestPixel = [](const QImage& image) {
    int darkest = 255;
    for (int y = 10; y < 40; ++y)
      for (int x = 20; x < 80; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
  };
  const int enabled = darkestPixel(Render(button));
  button.SetEnabled(false);
  const int disabled = darkestPixel(Render(button));
  EXPECT_LT(enabled, 80);
  // The disabled caption must be at least 40 grey levels lighter than the enabled one.
  EXPECT_GT(disabled, enabled + 40);
}

// Draws the button in each of its looks into one picture, for the eye.
TEST(OvalButtonPaint, RendersEveryLookToAPicture) {
  QWidget sheet;
  // Six buttons 100 wide with 10-pixel gaps need 6 * 110 + 10 = 670 pixels; button i starts at x =
  // 10 + i * 110.
  sheet.resize(6 * 110 + 10, 70);
  sheet.setAutoFillBackground(true);
  QPalette palette = sheet.palette();
  palette.setColor(QPalette::Window, QColor(222, 232, 240));
  sheet.setPalette(palette);

  // Two 16 x 16 images side by side: a green arrow for the normal image and a grey one for the
  // disabled image, as NumGlyphs 2 splits the strip.
  QImage glyph(32, 16, QImage::Format_RGB32);
  glyph.fill(Qt::white);
  {
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 120, 40));
    p.drawPolygon(QPolygon({{2, 3}, {13, 8}, {2, 13}}));
    p.setBrush(QColor(150, 150, 150));
    p.drawPolygon(QPolygon({{18, 3}, {29, 8}, {18, 13}}));
  }
  const char* names[] = {"raised", "pressed", "flat", "disabled", "transparent", "down (group)"};
  for (int i = 0; i < 6; ++i) {
    // Each button is a child of sheet, which deletes it at the end of the test.
    auto* button = new TOvalButton(&sheet);
    button->setGeometry(10 + i * 110, 10, 100, 50);
    button->SetBevelWidth(4);
    button->SetColor(QColor(90, 140, 200));
    button->SetGlyph(glyph);
    button->SetNumGlyphs(2);
    button->SetLayout(blGlyphLeft);
    button->SetCaption(QString("&") + names[i]);
    if (i == 1) button->SetDown(true);
    if (i == 2) button->SetFlat(true);
    if (i == 3) button->SetEnabled(false);
    if (i == 4) button->SetTransparent(true);
    // The grouped button is set down and stays down.
    if (i == 5) {
      button->SetGroupIndex(1);
      button->SetDown(true);
      button->SetCaption("&Grupo");
    }
  }
  const QString dir = qEnvironmentVariable("PDVCONF_RENDER_DIR", QDir::currentPath());
  // grab paints the sheet without showing it; a failed save, such as into an unwritable directory,
  // fails the test.
  ASSERT_TRUE(sheet.grab().save(dir + "/ovalbutton.png"));
}
