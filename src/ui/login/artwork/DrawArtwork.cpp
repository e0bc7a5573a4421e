// Draws the login dialog's artwork: the picture "AccessKeySystem.bmp" that the
// installation puts beside the program, and the glyph strips of its two
// buttons. The files in this folder were made with it:
//   pdvconf-draw-login-artwork <folder>
// Each glyph strip holds the normal and the disabled image, 14 x 14 each, on
// white, the colour the buttons treat as transparent.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int KPictureWidth = 229;
constexpr int KPictureHeight = 186;
constexpr int KGlyphSize = 14;

// A key lying on its side: a ring for the bow, a shaft and two bits.
QPainterPath KeyShape(QPointF bow, double scale) {
  QPainterPath key;
  key.addEllipse(bow, 9 * scale, 9 * scale);
  key.addRect(bow.x() + 7 * scale, bow.y() - 2.2 * scale, 26 * scale, 4.4 * scale);
  key.addRect(bow.x() + 25 * scale, bow.y() + 2 * scale, 3.5 * scale, 6 * scale);
  key.addRect(bow.x() + 30 * scale, bow.y() + 2 * scale, 3 * scale, 4 * scale);
  QPainterPath hole;
  hole.addEllipse(bow, 4 * scale, 4 * scale);
  return key.subtracted(hole);
}

QImage Picture() {
  QImage image(KPictureWidth, KPictureHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, KPictureHeight);
  sky.setColorAt(0.0, QColor(18, 52, 110));
  sky.setColorAt(0.62, QColor(70, 130, 190));
  sky.setColorAt(1.0, QColor(214, 230, 244));
  p.fillRect(image.rect(), sky);

  // A soft light behind the key.
  QRadialGradient glow(QPointF(114, 58), 80);
  glow.setColorAt(0.0, QColor(255, 255, 255, 90));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(image.rect(), glow);

  p.translate(114, 60);
  p.rotate(-28);
  const QPainterPath key = KeyShape(QPointF(-30, 0), 2.0);
  p.fillPath(key.translated(3, 4), QColor(0, 0, 0, 70));  // shadow
  QLinearGradient gold(-40, -20, 40, 20);
  gold.setColorAt(0.0, QColor(255, 226, 120));
  gold.setColorAt(0.5, QColor(222, 168, 40));
  gold.setColorAt(1.0, QColor(160, 110, 20));
  p.fillPath(key, gold);
  p.setPen(QPen(QColor(110, 72, 10), 1.2));
  p.drawPath(key);
  p.resetTransform();

  // A light band behind the user and code fields.
  p.fillRect(QRect(0, 122, KPictureWidth, 64), QColor(255, 255, 255, 60));
  p.setPen(QColor(255, 255, 255, 140));
  p.drawLine(0, 122, KPictureWidth, 122);
  return image;
}

// Two images side by side; `draw` paints one of them in the colour it is given.
template <class F>
QImage GlyphStrip(QColor colour, F draw) {
  QImage strip(2 * KGlyphSize, KGlyphSize, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  // No antialiasing: blended edge pixels would not match the transparent colour.
  draw(p, colour);
  p.translate(KGlyphSize, 0);
  draw(p, QColor(150, 150, 150));
  return strip;
}

void DrawArrowIntoDoor(QPainter& p, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygon({{1, 5}, {6, 5}, {6, 2}, {11, 7}, {6, 12}, {6, 9}, {1, 9}}));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour.darker(130), 1));
  p.drawLine(12, 1, 12, 12);
}

void DrawArrowOutOfDoor(QPainter& p, QColor colour) {
  p.setPen(QPen(colour.darker(130), 1));
  p.drawLine(1, 1, 1, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygon({{3, 5}, {8, 5}, {8, 2}, {13, 7}, {8, 12}, {8, 9}, {3, 9}}));
}

bool Save(const QImage& image, const QString& path, bool indexed) {
  const QImage out = indexed ? image.convertToFormat(QImage::Format_Indexed8) : image;
  if (out.save(path, "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
  const bool ok = Save(Picture(), folder + "AccessKeySystem.bmp", true) &&
                  Save(GlyphStrip(QColor(30, 140, 50), DrawArrowIntoDoor), folder + "Entrar.bmp", false) &&
                  Save(GlyphStrip(QColor(200, 40, 30), DrawArrowOutOfDoor), folder + "Sair.bmp", false);
  return ok ? 0 : 1;
}
