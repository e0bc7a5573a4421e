#pragma once
// Texts that a fixed layout cuts off (a long serial number in a grid column,
// a date with its time in a label) are shown whole in a tooltip, and only
// those: a text that fits keeps whatever tooltip its widget has.

class QAbstractItemView;
class QLabel;

namespace pdvconf {

/// Gives the label its own text as tooltip when the text is wider than the
/// label, and no tooltip when it fits. Call it again when the text changes.
void ToolTipWhenCut(QLabel& label);

/// From now on, hovering a cell of view whose text the column cuts shows the
/// text whole; over any other cell the view's own tooltip shows as before.
void ShowCutCellsInToolTips(QAbstractItemView& view);

}  // namespace pdvconf
