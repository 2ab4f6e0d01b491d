#include "ui/GroupBox.h"

#include "ui/Application.h"
#include "ui/ScrollBox.h"

namespace ui {

TGroupBox::TGroupBox() { SetBounds(0, 0, 185, 105); }

void TGroupBox::Paint() {
  TCanvas& c = Canvas();
  // An empty caption is measured as "0", so the frame keeps its place without text.
  SIZE sz = c.TextExtent(Caption().empty() ? L"0" : Caption());
  RECT frame = ClientRect();
  frame.top += sz.cy / 2;
  DrawEdge(c.Handle(), &frame, EDGE_ETCHED, BF_RECT);
  if (!Caption().empty()) {
    // Blanks the frame behind the caption with 2 pixels to spare on each side: text 50 wide clears
    // 6 to 60 and starts at 8.
    RECT t{6, 0, 6 + sz.cx + 4, sz.cy};
    c.Brush.SetColor(Color());
    c.FillRect(t);
    c.Brush.SetStyle(bsClear);
    t.left += 2;
    c.DrawText(Caption(), t, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
  }
  TWinControl::Paint();
}

TCollapsibleGroupBox::TCollapsibleGroupBox() {
  ToggleBt.SetCaption(L"-");
  ToggleBt.TabStop = false;
  ToggleBt.SetBounds(0, 0, 16, 16);
  ToggleBt.OnClick = [this] { Toggle(); };
  ToggleBt.SetParent(this);
  // The base constructor's SetBounds could not reach this class's BoundsChanged, so the button is
  // placed explicitly.
  PlaceButton();
}

void TCollapsibleGroupBox::PlaceButton() {
  ToggleBt.SetBounds(Width() - ToggleBt.Width(), 0, ToggleBt.Width(), ToggleBt.Height());
  ToggleBt.BringToFront();
}

void TCollapsibleGroupBox::BoundsChanged() {
  TGroupBox::BoundsChanged();
  PlaceButton();
}

void TCollapsibleGroupBox::SetCollapsed(bool v) {
  if (v == collapsed_) return;
  // Saved before the height changes, as expanding restores it.
  if (v) expandedHeight_ = Height();
  collapsed_ = v;
  ToggleBt.SetCaption(v ? L"+" : L"-");
  SetHeight(v ? CollapsedHeight() : expandedHeight_);
  if (auto* box = dynamic_cast<TScrollBox*>(Parent())) box->Reflow();
  Invalidate();
}

void TCollapsibleGroupBox::Toggle() {
  SetCollapsed(!collapsed_);
  GiveFocusBack();
  ScrollIntoView();
  if (OnToggle) OnToggle();
}

// The button is too small for its focus frame, which hides its "-": the
// focus goes back where it was before the press, or to the box itself when
// that control now lies folded away in it.
void TCollapsibleGroupBox::GiveFocusBack() {
  if (!ToggleBt.HandleAllocated() || GetFocus() != ToggleBt.Handle()) return;
  HWND back = focusBeforePress_;
  focusBeforePress_ = nullptr;
  bool usable = back && back != ToggleBt.Handle() && IsWindow(back) && IsWindowVisible(back) &&
                IsWindowEnabled(back) && !(collapsed_ && IsChild(handle_, back));
  ::SetFocus(usable ? back : handle_);
}

void TCollapsibleGroupBox::Paint() {
  TGroupBox::Paint();
  // Folded, the box shows its frame, caption and button only: a caption near
  // its top would show a sliver above the frame's bottom edge. (A capture
  // paints the button into the same DC, so its place stays open.)
  if (collapsed_) {
    RECT bt = ToggleBt.BoundsRect();
    IntersectClipRect(Canvas().Handle(), bt.left, bt.top, bt.right, bt.bottom);
  }
}

void TCollapsibleGroupBox::ScrollIntoView() {
  // Searches all ancestors and stops at the nearest scroll box; without one, nothing happens.
  for (TWinControl* p = Parent(); p; p = p->Parent()) {
    if (auto* box = dynamic_cast<TScrollBox*>(p)) {
      box->ScrollInView(this);
      return;
    }
  }
}

LRESULT TCollapsibleGroupBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  // A click anywhere in the box (its children pass the activation up) brings
  // it into view once the button is released: scrolled at the press, the
  // control would move away from under the pointer and lose the click.
  if (msg == WM_MOUSEACTIVATE) {
    focusBeforePress_ = GetFocus();
    LRESULT r = TGroupBox::WndProc(msg, w, l);
    if (!DestroyedInHandler(this)) Application.AfterMouseRelease(this, [this] { ScrollIntoView(); });
    return r;
  }
  return TGroupBox::WndProc(msg, w, l);
}

}  // namespace ui
