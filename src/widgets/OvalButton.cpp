#include "widgets/OvalButton.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "colormodel/BevelColors.h"
#include "widgets/OvalButtonAccessible.h"

namespace pdvconf {

namespace {

QColor ToQColor(TRGB8 c) {
  return QColor(c.R, c.G, c.B);
}

TRGB8 ToRgb8(const QColor& color) {
  const QColor rgb = color.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

// Halves a signed value, rounding down. When the glyph and caption do not fit
// in the button the centring arithmetic goes negative; halving it this way
// keeps them centred and clipped by the button, where an unsigned halving
// would throw them far out of sight.
int Half(int value) {
  return static_cast<int>(std::floor(value / 2.0));
}

// The part of the plane seen from `centre` between the ray through `from` and
// the ray through `to`, turning counter-clockwise (y grows downwards on screen).
QPainterPath Wedge(QPointF centre, QPointF from, QPointF to, double reach) {
  const double start = std::atan2(centre.y() - from.y(), from.x() - centre.x());
  double end = std::atan2(centre.y() - to.y(), to.x() - centre.x());
  while (end <= start) end += 2 * std::numbers::pi;
  QPolygonF polygon{centre};
  constexpr double KStep = std::numbers::pi / 8;  // chords this short stay clear of the ellipse
  for (double angle = start;; angle += KStep) {
    const double a = std::min(angle, end);
    polygon << centre + QPointF(std::cos(a), -std::sin(a)) * reach;
    if (a >= end) break;
  }
  QPainterPath wedge;
  wedge.addPolygon(polygon);
  wedge.closeSubpath();
  return wedge;
}

}  // namespace

struct TOvalButton::TPlacement {
  bool HasGlyph = false;
  int GlyphWidth = 0, GlyphHeight = 0;
  int GlyphLeft = 0, GlyphTop = 0;
  int TextWidth = 0, TextHeight = 0;
  int TextX = 0, TextY = 0;
};

TOvalButton::TOvalButton(QWidget* parent) : QWidget(parent) {
  InstallOvalButtonAccessibility();
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);  // moves without a button pressed light a flat button
  resize(100, 50);
  SetColor(palette().color(QPalette::Button));
  WatchParent();
}

TOvalButton::~TOvalButton() = default;

// --- properties -------------------------------------------------------------

void TOvalButton::SetAction(QAction* action) {
  if (action == FAction) return;
  disconnect(FActionConnection);
  FAction = action;
  if (action) {
    FActionConnection = connect(action, &QAction::changed, this, &TOvalButton::SyncWithAction);
    SyncWithAction();
  }
}

void TOvalButton::SyncWithAction() {
  if (!FAction) return;
  SetCaption(FAction->text());
  SetHint(FAction->toolTip());
  setEnabled(FAction->isEnabled());
  setVisible(FAction->isVisible());
}

void TOvalButton::SetBevelWidth(int width) {
  width = std::clamp(width, 0, KMaxBevelWidth);
  if (width == FBevelWidth) return;
  FBevelWidth = width;
  InvalidateBevel();
  update();
}

void TOvalButton::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  UpdateMnemonic();
  update();
}

void TOvalButton::SetColor(const QColor& color) {
  if (color == FColor && FLightColor.isValid()) return;
  FColor = color;
  FLightColor = ToQColor(BevelLightColor(ToRgb8(color)));
  FDarkColor = ToQColor(BevelDarkColor(ToRgb8(color)));
  InvalidateGlyphs();
  InvalidateBevel();
  update();
}

void TOvalButton::SetDown(bool down) {
  if (down == FDown) return;
  FDown = down;
  FBevelState = down ? -1 : (FFlat ? 0 : 1);
  update();
}

void TOvalButton::SetFlat(bool flat) {
  if (flat == FFlat) return;
  FFlat = flat;
  FBevelState = flat ? 0 : 1;
  update();
}

void TOvalButton::SetFont(const QFont& newFont) {
  setFont(newFont);
  update();
}

void TOvalButton::SetGlyph(const QImage& glyph) {
  FGlyph = glyph;
  if (!glyph.isNull()) FTransparentColor = glyph.pixelColor(0, glyph.height() - 1);
  InvalidateGlyphs();
  update();
}

void TOvalButton::SetHint(const QString& hint) {
  FHint = hint;
  UpdateToolTip();
}

void TOvalButton::SetLayout(TButtonLayout layout) {
  if (layout == FLayout) return;
  FLayout = layout;
  update();
}

void TOvalButton::SetMargin(int margin) {
  if (margin == FMargin) return;
  FMargin = margin;
  update();
}

void TOvalButton::SetNumGlyphs(int count) {
  count = std::clamp(count, 0, KMaxNumGlyphs);
  if (count == FNumGlyphs) return;
  FNumGlyphs = count;
  InvalidateGlyphs();
  update();
}

void TOvalButton::SetParentFont(bool parentFont) {
  if (parentFont) {
    setFont(QFont());  // an empty font resolves nothing: the parent's is used
  } else {
    QFont own = font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    setFont(own);
  }
  update();
}

void TOvalButton::SetShowHint(bool show) {
  FShowHint = show;
  UpdateToolTip();
}

void TOvalButton::SetSpacing(int spacing) {
  if (spacing == FSpacing) return;
  FSpacing = spacing;
  update();
}

void TOvalButton::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  InvalidateGlyphs();
  update();
}

void TOvalButton::SetTransparentColor(const QColor& color) {
  if (color == FTransparentColor) return;
  FTransparentColor = color;
  InvalidateGlyphs();
  update();
}

void TOvalButton::UpdateToolTip() {
  setToolTip(FShowHint ? FHint : QString());
}

void TOvalButton::UpdateMnemonic() {
  if (FShortcutId != 0) releaseShortcut(FShortcutId);
  FShortcutId = 0;
  const QKeySequence mnemonic = QKeySequence::mnemonic(FCaption);
  if (!mnemonic.isEmpty()) FShortcutId = grabShortcut(mnemonic);
}

// --- painting ---------------------------------------------------------------

TOvalButton::TPlacement TOvalButton::Place() const {
  TPlacement p;
  const int w = width(), h = height();
  const QFontMetrics metrics(font());
  // The marker "&" is measured as a character, as the caption is stored.
  p.TextWidth = FCaption.isEmpty() ? 0 : metrics.horizontalAdvance(FCaption);
  p.TextHeight = FCaption.isEmpty() ? 0 : metrics.height();
  p.HasGlyph = FNumGlyphs != 0 && !FGlyph.isNull();
  const bool hasCaption = !FCaption.isEmpty();

  if (p.HasGlyph) {
    p.GlyphWidth = FGlyph.width() / FNumGlyphs;
    p.GlyphHeight = FGlyph.height();
    const int gw = p.GlyphWidth, gh = p.GlyphHeight, tw = p.TextWidth, th = p.TextHeight;
    if (!hasCaption || FLayout == blGlyphTop || FLayout == blGlyphBottom)
      p.GlyphLeft = Half(w - gw);
    else if (FLayout == blGlyphLeft)
      p.GlyphLeft = Half(w - tw - gw - FSpacing) - FMargin;
    else
      p.GlyphLeft = Half(tw + gw + FSpacing + w) + FMargin - gw;
    if (!hasCaption || FLayout == blGlyphLeft || FLayout == blGlyphRight)
      p.GlyphTop = Half(h - gh);
    else if (FLayout == blGlyphTop)
      p.GlyphTop = Half(h - th - gh - FSpacing) - FMargin;
    else
      p.GlyphTop = Half(th + gh + FSpacing + h) + FMargin - gh;
  }

  p.TextX = Half(w - p.TextWidth);
  p.TextY = Half(h - p.TextHeight);
  if (p.HasGlyph) {
    if (FLayout == blGlyphRight) p.TextX = p.GlyphLeft - p.TextWidth - FSpacing;
    if (FLayout == blGlyphLeft) p.TextX = p.GlyphWidth + p.GlyphLeft + FSpacing;
    if (FLayout == blGlyphTop) p.TextY = p.GlyphTop + p.GlyphHeight + FSpacing;
    if (FLayout == blGlyphBottom) p.TextY = p.GlyphTop - p.TextHeight - FSpacing;
  }
  return p;
}

void TOvalButton::InvalidateGlyphs() {
  for (QPixmap& image : FGlyphCache) image = QPixmap();
}

// Image `index` (0 normal, 1 disabled, 2 pressed) of the strip, its pixels of
// the transparent colour painted in the face colour or, on a transparent
// button, left see-through. Kept until the glyph or its colours change.
const QPixmap& TOvalButton::GlyphImage(int index) const {
  QPixmap& cached = FGlyphCache[static_cast<std::size_t>(index)];
  if (!cached.isNull()) return cached;
  const int gw = FGlyph.width() / FNumGlyphs;
  QImage image = FGlyph.copy(index * gw, 0, gw, FGlyph.height()).convertToFormat(QImage::Format_ARGB32);
  const QRgb key = FTransparentColor.rgb() | 0xFF000000u;
  const QRgb fill = FTransparent ? qRgba(0, 0, 0, 0) : FColor.rgba();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == key && qAlpha(line[x]) == 255) line[x] = fill;
  }
  cached = QPixmap::fromImage(image);
  return cached;
}

void TOvalButton::InvalidateBevel() {
  for (QPixmap& image : FBevelCache) image = QPixmap();
}

void TOvalButton::PaintBevel(QPainter& painter) const {
  if (FBevelState == 0 || FBevelWidth == 0) return;
  painter.drawPixmap(0, 0, BevelImage(FBevelState == 1));
}

// The rings of the bevel, drawn once per look and size: stroking up to twenty
// antialiased arcs on every repaint would cost more than everything else.
const QPixmap& TOvalButton::BevelImage(bool raised) const {
  QPixmap& cached = FBevelCache[raised ? 0 : 1];
  const qreal ratio = devicePixelRatioF();
  if (!cached.isNull() && cached.devicePixelRatio() == ratio) return cached;
  cached = QPixmap(size() * ratio);
  cached.setDevicePixelRatio(ratio);
  cached.fill(Qt::transparent);
  QPainter painter(&cached);
  painter.setRenderHint(QPainter::Antialiasing);
  const int w = width(), h = height();
  const int w5 = w / 5, h5 = h / 5;
  const QPointF upperRight(4 * w5, h5), lowerLeft(w5, 4 * h5);
  // The rings 1 .. BevelWidth, each one pixel wide, within the boxes (i, i) to
  // (w - i - 1, h - i - 1), together make the band between these two ellipses.
  // Filling the band, cut along the two rays, gives the same pixels as the
  // rings without the seams that antialiased neighbouring arcs leave.
  const QRectF outer(1, 1, w - 3, h - 3);
  const QRectF inner(FBevelWidth + 1, FBevelWidth + 1, w - 2 * FBevelWidth - 3, h - 2 * FBevelWidth - 3);
  if (outer.width() <= 0 || outer.height() <= 0) return cached;
  QPainterPath band;  // odd-even filling leaves the inner ellipse out
  band.addEllipse(outer);
  if (inner.width() > 0 && inner.height() > 0) band.addEllipse(inner);
  const QPointF centre((w - 1) / 2.0, (h - 1) / 2.0);
  const double reach = 2.0 * (w + h);
  painter.setPen(Qt::NoPen);
  painter.setClipPath(Wedge(centre, upperRight, lowerLeft, reach));
  painter.fillPath(band, raised ? FLightColor : FDarkColor);
  painter.setClipPath(Wedge(centre, lowerLeft, upperRight, reach));
  painter.fillPath(band, raised ? FDarkColor : FLightColor);
  return cached;
}

void TOvalButton::resizeEvent(QResizeEvent* event) {
  InvalidateBevel();
  QWidget::resizeEvent(event);
}

void TOvalButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setRenderHint(QPainter::Antialiasing);
  const int w = width(), h = height();
  const bool pressed = FBevelState == -1;

  if (!FTransparent) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(FColor);
    painter.drawEllipse(QRectF(0, 0, w - 1, h - 1));
  }
  PaintBevel(painter);

  const TPlacement place = Place();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (place.HasGlyph) {
    int index = 0;
    if (!isEnabled() && FNumGlyphs > 1) index = 1;
    if (pressed && FNumGlyphs > 2) index = 2;
    QRect box(place.GlyphLeft, place.GlyphTop, place.GlyphWidth, place.GlyphHeight);
    // Lines in the face colour cover the edge the glyph leaves when it moves
    // between its pressed and raised places. On a transparent button the
    // parent's background is already repainted there, so none is drawn.
    if (!FTransparent) painter.setPen(QPen(FColor, 1));
    const int left = box.left(), top = box.top(), right = left + box.width(), bottom = top + box.height();
    if (pressed) {
      if (!FTransparent) {
        const QPoint edge[] = {{left, bottom + 1}, {left, top}, {right + 1, top}};
        painter.drawPolyline(edge, 3);
      }
      box.translate(1, 1);
    } else if (!FTransparent) {
      const QPoint edge[] = {{right, top}, {right, bottom}, {left, bottom}};
      painter.drawPolyline(edge, 3);
    }
    painter.drawPixmap(box.topLeft(), GlyphImage(index));
  }

  if (!FCaption.isEmpty()) {
    int x = place.TextX, y = place.TextY;
    if (pressed) ++x, ++y;
    const QRect textBox(x, y, place.TextWidth, place.TextHeight);
    // Clears the caption's other place (pressed or raised) before drawing it.
    if (!FTransparent) painter.fillRect(pressed ? textBox : textBox.translated(1, 1), FColor);
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     FCaption);
  }
}

QSize TOvalButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const int tw = FCaption.isEmpty() ? 0 : metrics.horizontalAdvance(FCaption);
  const int th = FCaption.isEmpty() ? 0 : metrics.height();
  const bool hasGlyph = FNumGlyphs != 0 && !FGlyph.isNull();
  const int gw = hasGlyph ? FGlyph.width() / FNumGlyphs : 0, gh = hasGlyph ? FGlyph.height() : 0;
  const bool beside = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  const int spacing = hasGlyph && !FCaption.isEmpty() ? FSpacing : 0;
  const int contentW = beside ? tw + gw + spacing : std::max(tw, gw);
  const int contentH = beside ? std::max(th, gh) : th + gh + spacing;
  // The content's box fits in an ellipse about 1.42 times its size (√2).
  const int bevel = 2 * FBevelWidth + 4;
  return {contentW * 142 / 100 + bevel, contentH * 142 / 100 + bevel};
}

// --- mouse and keyboard -------------------------------------------------------

bool TOvalButton::InsideEllipse(QPoint point) const {
  const double rx = width() / 2.0, ry = height() / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (point.x() + 0.5 - rx) / rx, dy = (point.y() + 0.5 - ry) / ry;
  return dx * dx + dy * dy <= 1.0;
}

void TOvalButton::Press(QMouseEvent* event, bool armClick) {
  const QPoint pos = event->position().toPoint();
  if (armClick && event->button() == Qt::LeftButton) FClickArmed = true;
  if (isEnabled() && InsideEllipse(pos)) {
    FMouseInside = true;
    FPressedInside = true;
    FSavedDown = FDown;
    FDown = true;
    FBevelState = -1;
    update();
    emit OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
  }
  FMouseCaptured = true;
}

void TOvalButton::mousePressEvent(QMouseEvent* event) {
  Press(event, true);
}

void TOvalButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double-click: no click follows its release.
  if (isEnabled() && FMouseInside) emit OnDblClick();
  Press(event, false);
}

void TOvalButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool inside = InsideEllipse(pos);
  if (FMouseCaptured) {
    if (inside) {
      if (FBevelState == 1 && FGroupIndex == 0) {
        FMouseInside = true;
        FDown = true;
        FBevelState = -1;
        update();
      }
    } else {
      if (FBevelState == -1 && FGroupIndex == 0 && FMouseInside) {
        FDown = false;
        FBevelState = 1;
        update();
      }
      FMouseInside = false;
    }
  } else if (FFlat && !FDown) {
    if (inside && !FMouseInside) {
      FMouseInside = true;
      FBevelState = 1;
      update();
    } else if (!inside && FMouseInside) {
      FMouseInside = false;
      FBevelState = 0;
      update();
    }
  } else {
    FMouseInside = inside;
  }
  if (FMouseInside) emit OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

void TOvalButton::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QPointer<TOvalButton> alive(this);
  // The click belongs to the whole rectangle, not only the ellipse, and comes
  // before the release changes the look.
  if (event->button() == Qt::LeftButton) {
    const bool click = FClickArmed && rect().contains(pos);
    FClickArmed = false;
    if (click) {
      Click();
      if (!alive) return;  // the click closed and destroyed the window
    }
  }
  if (isEnabled() && InsideEllipse(pos)) {
    if (FGroupIndex != 0) {
      SetDown(!FSavedDown);
    } else {
      FDown = false;
      FBevelState = 1;
      update();
    }
    emit OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
  } else if (FPressedInside) {
    // Released outside the ellipse: the press is cancelled and the button
    // goes back to how it was before it, even when no move told it that the
    // pointer had left.
    if (FGroupIndex != 0) {
      SetDown(FSavedDown);
    } else if (FDown) {
      FDown = false;
      FBevelState = FFlat ? 0 : 1;
      update();
    }
  }
  FPressedInside = false;
  FMouseCaptured = false;
}

void TOvalButton::enterEvent(QEnterEvent*) {
  emit OnMouseEnter();
}

void TOvalButton::leaveEvent(QEvent*) {
  if (FMouseInside && isEnabled()) {
    FMouseInside = false;
    if (FFlat && !FDown) {
      FBevelState = 0;
      update();
    }
  }
  emit OnMouseExit();
}

void TOvalButton::Click() {
  const QPointer<TOvalButton> alive(this);
  emit OnClick();
  if (alive && FAction) FAction->trigger();
}

bool TOvalButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // The accelerator of the caption: it clicks only a button the user can
    // see and use, on a window that is showing.
    if (isEnabled() && isVisible() && window()->isVisible()) Click();
    return true;
  }
  if (event->type() == QEvent::ParentChange) WatchParent();
  return QWidget::event(event);
}

void TOvalButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
  QWidget::changeEvent(event);
}

void TOvalButton::contextMenuEvent(QContextMenuEvent* event) {
  if (FPopupMenu)
    FPopupMenu->popup(event->globalPos());
  else
    QWidget::contextMenuEvent(event);
}

// --- anchors --------------------------------------------------------------------

void TOvalButton::WatchParent() {
  if (FWatchedParent) FWatchedParent->removeEventFilter(this);
  FWatchedParent = parentWidget();
  if (FWatchedParent) FWatchedParent->installEventFilter(this);
}

bool TOvalButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWatchedParent && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->oldSize().isValid()) {
      const QSize delta = resize->size() - resize->oldSize();
      QRect box = geometry();
      // Each axis: kept to the left/top edge, to the right/bottom edge,
      // stretched between both, or kept centred when anchored to neither.
      auto adjust = [](int& start, int& length, int change, bool nearEdge, bool farEdge) {
        if (nearEdge && farEdge)
          length += change;
        else if (farEdge)
          start += change;
        else if (!nearEdge)
          start += change / 2;
      };
      int x = box.x(), y = box.y(), w = box.width(), h = box.height();
      adjust(x, w, delta.width(), FAnchors & akLeft, FAnchors & akRight);
      adjust(y, h, delta.height(), FAnchors & akTop, FAnchors & akBottom);
      if (QRect(x, y, w, h) != box) setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pdvconf
