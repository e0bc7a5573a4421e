// Time to repaint one oval button with a bevel of width 10, a glyph and a
// caption, beside a plain QPushButton of the same size, on the offscreen
// platform: the median of 1,000 synchronous repaints of each.

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "widgets/OvalButton.h"

namespace {

constexpr int KRepaints = 1000;
constexpr int KWarmUp = 50;

// `prepare` runs before each repaint, outside the time measured.
template <class F>
double MedianRepaintMs(QWidget& widget, F prepare) {
  for (int i = 0; i < KWarmUp; ++i) widget.repaint();
  std::vector<double> times;
  times.reserve(KRepaints);
  for (int i = 0; i < KRepaints; ++i) {
    prepare(i);
    const auto start = std::chrono::steady_clock::now();
    widget.repaint();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + KRepaints / 2, times.end());
  return times[KRepaints / 2];
}

QImage Glyph() {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  p.setBrush(QColor(20, 120, 40));
  p.drawEllipse(2, 2, 12, 12);
  p.setBrush(Qt::gray);
  p.drawEllipse(18, 2, 12, 12);
  return strip;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  window.resize(240, 80);

  auto* oval = new pdvconf::TOvalButton(&window);
  oval->setGeometry(10, 10, 100, 50);
  oval->SetBevelWidth(10);
  oval->SetGlyph(Glyph());
  oval->SetNumGlyphs(2);
  oval->SetLayout(pdvconf::blGlyphLeft);
  oval->SetCaption("&Entrar");

  auto* plain = new QPushButton("&Entrar", &window);
  plain->setGeometry(120, 10, 100, 50);

  window.show();
  QApplication::processEvents();

  const auto nothing = [](int) {};
  const double ovalMs = MedianRepaintMs(*oval, nothing);
  const double plainMs = MedianRepaintMs(*plain, nothing);
  // A new face colour every time: the bevel and the glyph are drawn afresh.
  const double coldMs = MedianRepaintMs(
      *oval, [&](int i) { oval->SetColor(i % 2 ? QColor(90, 140, 200) : QColor(200, 140, 90)); });
  std::printf("platform: %s, %d repaints each, median\n", qPrintable(QApplication::platformName()),
              KRepaints);
  std::printf("TOvalButton (100x50, bevel 10, glyph, caption): %.4f ms  (target < 0.2 ms)\n", ovalMs);
  std::printf("  the same, bevel and glyph drawn afresh:       %.4f ms\n", coldMs);
  std::printf("QPushButton (100x50, caption):                 %.4f ms\n", plainMs);
  std::printf("ratio oval / push button: %.2f\n", ovalMs / plainMs);
  return 0;
}
