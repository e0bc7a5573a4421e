/*
 * Shows text that its widget cuts off in a tooltip. A label's tooltip is set once per call. A view
 * gets an event filter on its viewport that decides at each hover.
 */
#include "widgets/WholeTextToolTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QStyle>
#include <QToolTip>

namespace pdvconf {

namespace {

/// Watches a view's viewport for tooltip requests.
class TCellToolTip : public QObject {
 public:
  explicit TCellToolTip(QAbstractItemView& view) : QObject(&view), FView(view) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = FView.indexAt(help->pos());
    if (!index.isValid()) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = FView.visualRect(index);
    // Returning false lets the view show its own tooltip, if it has one.
    if (text.isEmpty() || !Cut(index, text, cell)) return false;  // the view's own tooltip, if any
    // Passing the cell keeps the tip up only while the pointer stays in that cell.
    QToolTip::showText(help->globalPos(), text, FView.viewport(), cell);
    return true;
  }

 private:
  // The item's own font takes precedence. Text 120 px wide with a margin metric of 2 gives 120 + 6
  // = 126, which is more than a 124 px cell, so the text counts as cut.
  bool Cut(const QModelIndex& index, const QString& text, const QRect& cell) const {
    QFont font = FView.font();
    if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid())
      font = cellFont.value<QFont>();
    // The item's text margins, as the style draws a cell.
    const int margins = 2 * (FView.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &FView) + 1);
    return QFontMetrics(font).horizontalAdvance(text) + margins > cell.width();
  }

  QAbstractItemView& FView;
};

}  // namespace

void ToolTipWhenCut(QLabel& label) {
  const QString text = label.text();
  // Uses contentsRect, so the frame and margins are left out of the width.
  const bool cut = label.fontMetrics().horizontalAdvance(text) > label.contentsRect().width();
  label.setToolTip(cut ? text : QString());
}

void ShowCutCellsInToolTips(QAbstractItemView& view) {
  // The filter is a child of the view, so it is deleted along with the view.
  view.viewport()->installEventFilter(new TCellToolTip(view));
}

}  // namespace pdvconf
