#pragma once
// The base of every control. A plain TControl has no window: its parent
// paints it in z-order and hands it the mouse (see TWinControl).
#include <windows.h>

#include <functional>
#include <string>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Types.h"

namespace ui {

class TWinControl;
class TForm;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState, int x, int y)>;

class TControl {
 public:
  TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  TWinControl* Parent() const { return parent_; }  // not owned
  virtual void SetParent(TWinControl* parent);
  TForm* ParentForm() const;
  virtual bool IsWindowed() const { return false; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
  virtual RECT ClientRect() const { return RECT{0, 0, width_, height_}; }
  int ClientWidth() const { return ClientRect().right; }
  int ClientHeight() const { return ClientRect().bottom; }
  // From this control's client coordinates to the screen's and back.
  virtual POINT ClientOrigin() const;
  POINT ClientToScreen(POINT p) const;
  POINT ScreenToClient(POINT p) const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to the form too.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);

  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& v);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  // An opaque control paints its whole rectangle, so the parent need not erase under it.
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool v) { opaque_ = v; }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  // Reading order: right-to-left reading for every mode but bdLeftToRight,
  // mirrored alignment only for bdRightToLeft.
  TBiDiMode BiDiMode() const { return bidiMode_; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v);
  bool UseRightToLeftReading() const { return bidiMode_ != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return bidiMode_ == bdRightToLeft; }
  // DT_RTLREADING when reading right to left.
  UINT DrawTextBiDiModeFlagsReadingOnly() const;
  // Flags with DT_LEFT and DT_RIGHT swapped for mirrored alignment, plus the reading flag.
  UINT DrawTextBiDiModeFlags(UINT flags) const;
  HCURSOR Cursor() const { return cursor_; }
  void SetCursor(HCURSOR c) { cursor_ = c; }

  std::wstring Name;
  int Tag = 0;
  std::wstring Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;  // ShowHint follows the parent's
  bool EffectiveShowHint() const;

  virtual void Invalidate();
  // Invalidate and paint now.
  virtual void Repaint();
  void BringToFront();
  void SendToBack();

  // Keyboard handling the form offers every control: an accelerator character
  // and the dialog keys (Enter, Escape, Tab, arrows). True when used.
  virtual bool DialogChar(wchar_t ch) { return false; }
  virtual bool DialogKey(WORD key, TShiftState shift) { return false; }
  // A point in client coordinates belongs to the control.
  virtual bool HitTest(int x, int y) const { return true; }
  // The form's focused control changed (null: none of the form's has it).
  // The form tells every control it holds, windowed or not.
  virtual void FocusChanged(TWinControl* focused) {}

  // Painting of a windowless control into its parent's context, whose origin
  // already stands at the control's top-left corner and whose clip is its rectangle.
  virtual void PaintTo(HDC dc) {}

  // Called by the parent's dispatch (or the control's own window).
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Click();
  virtual void DblClick();
  bool MouseInControl() const { return mouseIn_; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  virtual void BoundsChanged() {}
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged();
  // The parent's font or colour changed: take them when following the parent.
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  virtual void BiDiModeChanged() { Invalidate(); }
  virtual void ParentBiDiModeChanged();

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TWinControl* parent_ = nullptr;
  bool mouseIn_ = false;

 private:
  friend class TWinControl;
  std::wstring caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  bool visible_ = true;
  bool enabled_ = true;
  bool parentFont_ = true;
  bool parentColor_ = false;
  bool parentBiDiMode_ = true;
  TBiDiMode bidiMode_ = bdLeftToRight;
  bool opaque_ = false;
  bool settingParentFont_ = false;
  TAlign align_ = alNone;
  HCURSOR cursor_ = nullptr;
};

}  // namespace ui
