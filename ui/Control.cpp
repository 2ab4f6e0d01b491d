#include "ui/Control.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/WinControl.h"

namespace ui {

TControl::TControl() {
  // A direct change of the font ends the following of the parent's. The copy made in
  // ParentFontChanged also lands here, and settingParentFont_ tells the two apart.
  font_.OnChange = [this] {
    if (!settingParentFont_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() {
  // The handler captures this, so it is detached before the rest of the teardown.
  font_.OnChange = nullptr;
  Application.ControlDestroyed(this);
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // Done while parent_ still names the old parent, since Invalidate marks the area in that
    // parent's window.
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = nullptr;
  if (parent) {
    parent->InsertControl(this);
    parent_ = parent;
    // These three read from parent_, so they come after it is set; each does nothing when its
    // follow flag is off.
    ParentFontChanged();
    ParentColorChanged();
    ParentBiDiModeChanged();
    Invalidate();
  }
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->parent_;
  }
  return nullptr;
}

bool TControl::EffectiveShowHint() const {
  // Climbs to the first control that decides for itself or has no parent, and takes that one's
  // ShowHint.
  const TControl* c = this;
  while (c && c->ParentShowHint && c->parent_) c = c->parent_;
  return c && c->ShowHint;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Marks the old rectangle, which the move uncovers; the second call below marks the new one.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
  Invalidate();
}

POINT TControl::ClientOrigin() const {
  // Offsets add up along the parents: a control at (10, 5) in a parent whose client origin is
  // (100, 200) gets (110, 205).
  POINT p{left_, top_};
  if (parent_) {
    POINT o = parent_->ClientOrigin();
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

POINT TControl::ClientToScreen(POINT p) const {
  POINT o = ClientOrigin();
  return POINT{p.x + o.x, p.y + o.y};
}

POINT TControl::ScreenToClient(POINT p) const {
  POINT o = ClientOrigin();
  return POINT{p.x - o.x, p.y - o.y};
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // Invalidate skips hidden controls, so the area must be marked before the flag drops. When
  // showing, VisibleChanged marks it after the flag is set.
  if (!v) Invalidate();
  visible_ = v;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  if (!visible_ && parent_) {
    // A hidden control must not stay the target of mouse messages.
    if (parent_->mouseControl_ == this) parent_->SetMouseControl(nullptr);
    if (parent_->captureControl_ == this) {
      // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
      parent_->captureControl_ = nullptr;
      ReleaseCapture();
    }
  }
  Invalidate();
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  EnabledChanged();
}

void TControl::SetCaption(const std::wstring& v) {
  if (v == caption_) return;
  caption_ = v;
  TextChanged();
}

void TControl::SetParentFont(bool v) {
  if (v == parentFont_) return;
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  settingParentFont_ = true;
  font_.Assign(parent_->Font());
  settingParentFont_ = false;
}

void TControl::SetColor(TColor v) {
  // Cleared before the comparison: setting even the present colour stops the control from
  // following the parent.
  parentColor_ = false;
  if (v == color_) return;
  color_ = v;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  if (v) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_ || parent_->Color() == color_) return;
  color_ = parent_->Color();
  ColorChanged();
}

void TControl::SetBiDiMode(TBiDiMode v) {
  parentBiDiMode_ = false;
  if (v == bidiMode_) return;
  bidiMode_ = v;
  BiDiModeChanged();
}

void TControl::SetParentBiDiMode(bool v) {
  if (v == parentBiDiMode_) return;
  parentBiDiMode_ = v;
  if (v) ParentBiDiModeChanged();
}

void TControl::ParentBiDiModeChanged() {
  if (!parentBiDiMode_ || !parent_ || parent_->BiDiMode() == bidiMode_) return;
  bidiMode_ = parent_->BiDiMode();
  BiDiModeChanged();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  if (UseRightToLeftAlignment()) {
    // DT_LEFT is 0: a text without DT_CENTER or DT_RIGHT is left aligned.
    if (flags & DT_RIGHT) {
      // Left is the absence of flags, so mirroring turns DT_RIGHT into 0 and 0 into DT_RIGHT;
      // DT_CENTER stays as it is.
      flags &= ~DT_RIGHT;
    } else if (!(flags & DT_CENTER)) {
      flags |= DT_RIGHT;
    }
  }
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}

void TControl::SetAlign(TAlign v) {
  if (v == align_) return;
  align_ = v;
  // Needed for alNone too, since the siblings' layout can depend on the space this control gives
  // up.
  if (parent_) parent_->AlignControls();
}

void TControl::Invalidate() {
  if (!parent_ || !visible_ || !parent_->HandleAllocated()) return;
  // A window not shown is painted whole when it shows; asking Wine to mark a
  // part of it is a server request for nothing, and a form being built asks
  // hundreds of times.
  if (!IsWindowVisible(parent_->Handle())) return;
  RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, opaque_ ? FALSE : TRUE);
}

void TControl::Repaint() {
  Invalidate();
  // UpdateWindow sends WM_PAINT at once instead of waiting for the message queue to run empty.
  if (parent_ && parent_->HandleAllocated()) UpdateWindow(parent_->Handle());
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
  if (parent_) parent_->MoveControl(this, false);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TControl::MouseEnter() {
  mouseIn_ = true;
  if (OnMouseEnter) OnMouseEnter();
}

void TControl::MouseLeave() {
  mouseIn_ = false;
  if (OnMouseLeave) OnMouseLeave();
}

void TControl::Click() {
  if (OnClick) OnClick();
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick();
}

}  // namespace ui
