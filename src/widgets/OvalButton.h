#pragma once
// A push button drawn as an ellipse: an optional bevel of elliptic arcs, a
// glyph taken from a strip of images and a caption. It never takes the
// keyboard focus; its accelerator (the letter after "&", with Alt) clicks it.

#include <QAction>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>

namespace pdvconf {

/// Where the glyph sits against the caption.
enum TButtonLayout { blGlyphBottom, blGlyphLeft, blGlyphRight, blGlyphTop };

/// The parent's edges a control keeps its distance to when the parent is resized.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

class TOvalButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
  Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
  Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(QColor TransparentColor READ TransparentColor WRITE SetTransparentColor)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)

 public:
  static constexpr int KMaxBevelWidth = 10;
  static constexpr int KMaxNumGlyphs = 4;

  explicit TOvalButton(QWidget* parent = nullptr);
  ~TOvalButton() override;

  QAction* Action() const { return FAction; }
  /// Links the button to an action: it takes the action's text, hint, enabled
  /// and visible state, and a click triggers the action.
  void SetAction(QAction* action);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors) { FAnchors = anchors; }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int width);  // 0 (no bevel) to 10
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& color);
  bool Down() const { return FDown; }
  void SetDown(bool down);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool flat);
  QFont Font() const { return font(); }
  void SetFont(const QFont& font);
  const QImage& Glyph() const { return FGlyph; }
  /// Copies the strip; the transparent colour becomes that of its bottom-left pixel.
  void SetGlyph(const QImage& glyph);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index) { FGroupIndex = index; }
  QString Hint() const { return FHint; }
  void SetHint(const QString& hint);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout layout);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);  // 0 (no glyph) to 4
  bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }
  void SetParentFont(bool parentFont);
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool show);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int spacing);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  QColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(const QColor& color);
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool visible) { setVisible(visible); }

  /// The look of the bevel: 1 raised, -1 pressed, 0 unlit (a flat button
  /// that the pointer is not over).
  int BevelState() const { return FBevelState; }
  QColor LightColor() const { return FLightColor; }
  QColor DarkColor() const { return FDarkColor; }
  bool MouseInside() const { return FMouseInside; }
  bool MouseCaptured() const { return FMouseCaptured; }

  /// What a click does: OnClick, then the linked action.
  virtual void Click();

  QSize sizeHint() const override;

 signals:
  void OnClick();
  void OnDblClick();
  void OnMouseEnter();
  void OnMouseExit();
  void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void OnMouseMove(Qt::KeyboardModifiers shift, int x, int y);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct TPlacement;

  bool InsideEllipse(QPoint point) const;
  void Press(QMouseEvent* event, bool armClick);
  void PaintBevel(class QPainter& painter) const;
  const QPixmap& BevelImage(bool raised) const;
  void InvalidateBevel();
  TPlacement Place() const;
  const QPixmap& GlyphImage(int index) const;
  void InvalidateGlyphs();
  void UpdateMnemonic();
  void UpdateToolTip();
  void SyncWithAction();
  void WatchParent();

  QPointer<QAction> FAction;
  QMetaObject::Connection FActionConnection;
  TAnchors FAnchors = akLeft | akTop;
  int FBevelWidth = 0;
  QString FCaption;
  QColor FColor;
  bool FDown = false;
  bool FFlat = false;
  QImage FGlyph;
  int FGroupIndex = 0;
  QString FHint;
  TButtonLayout FLayout = blGlyphBottom;
  int FMargin = 0;
  int FNumGlyphs = 0;
  QPointer<QMenu> FPopupMenu;
  bool FShowHint = false;
  int FSpacing = 4;
  bool FTransparent = false;
  QColor FTransparentColor = QColor(0, 0, 0);

  QColor FLightColor;
  QColor FDarkColor;
  int FBevelState = 1;
  bool FSavedDown = false;
  bool FMouseCaptured = false;
  bool FMouseInside = false;
  bool FPressedInside = false;  // the current press began inside the ellipse
  bool FClickArmed = false;     // the left button went down on the button
  int FShortcutId = 0;
  QPointer<QWidget> FWatchedParent;
  mutable std::array<QPixmap, 3> FGlyphCache;  // images 1 to 3, face colour already applied
  mutable std::array<QPixmap, 2> FBevelCache;  // the rings raised and pressed
};

}  // namespace pdvconf
