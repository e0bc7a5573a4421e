/*
 * Tests CallAfterFirstPaint: the callback runs once, only after the widget's first paint and not
 * for later repaints, and never if the widget is destroyed before it paints. A widget that counts
 * its paints lets the first test see what had been painted when the callback ran.
 */
#include "qtadapters/FirstPaint.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace pdvconf;

namespace {

/// Counts its paints, so that a test can tell what was painted before the call.
class TCountingWidget : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    ++Paints;
  }
};

}  // namespace

TEST(FirstPaint, CalledOnceAfterTheFirstPaintAndNotForLaterOnes) {
  TCountingWidget window;
  window.resize(120, 80);
  int calls = 0;
  int paintsAtCall = -1;
  CallAfterFirstPaint(window, [&] {
    ++calls;
    paintsAtCall = window.Paints;
  });
  window.show();
  EXPECT_EQ(calls, 0);  // showing paints nothing yet
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
  // A count of 1 means the callback came after the first paint but before any second one.
  EXPECT_EQ(paintsAtCall, 1);
  window.repaint();
  QTest::qWait(20);
  EXPECT_EQ(calls, 1);
}

TEST(FirstPaint, AWindowGoneBeforeItsPaintCallsNothing) {
  int calls = 0;
  auto window = std::make_unique<QWidget>();
  window->resize(120, 80);
  CallAfterFirstPaint(*window, [&] { ++calls; });
  window->show();
  window.reset();
  QTest::qWait(50);
  EXPECT_EQ(calls, 0);
}
