/*
 * Scrolls by moving the children: a child's Top is its place in the content minus pos_, so the two
 * must change together. AlignControls stacks the top-aligned children and measures range_;
 * SetScrollPos alone changes pos_, shifts the children by the difference and updates the bar. The
 * scroll bar, the wheel and ScrollInView all go through it.
 */
#include "ui/ScrollBox.h"

#include <algorithm>

namespace ui {

// Adds up the Tops on the way to the ancestor. If the parents run out first, or c is the ancestor
// itself, top and bottom stay unwritten.
bool ControlSpanIn(const TControl* c, const TWinControl* ancestor, int& top, int& bottom) {
  int y = 0;
  const TControl* at = c;
  while (at && at != ancestor) {
    y += at->Top();
    at = at->Parent();
  }
  if (!at || c == ancestor) return false;
  top = y;
  bottom = y + c->Height();
  return true;
}

int ScrollPosToShow(int pos, int view, int top, int bottom) {
  // The top is tested last, so it wins when the span is taller than the view. From pos 0 with view
  // 100, the span 150 to 180 gives 80; 150 to 300 gives 200, then 150.
  if (bottom - pos > view) pos = bottom - view;
  if (top < pos) pos = top;
  return pos;
}

TScrollBox::TScrollBox() {
  SetBounds(0, 0, 185, 185);
  SetColor(clBtnFace);
}

void TScrollBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.style |= WS_VSCROLL;
}

void TScrollBox::HandleCreated() {
  TWinControl::HandleCreated();
  AlignControls();
}

int TScrollBox::MaxScrollPos() const { return std::max(0, range_ - ClientHeight()); }

void TScrollBox::AlignControls() {
  // A call arriving while the children are being placed returns at once.
  if (aligning_) return;
  aligning_ = true;
  int width = ContentWidth();
  // y is in view coordinates and bottom in content coordinates, hence the added pos_. With Spacing
  // 4, pos_ 10 and two top-aligned children 20 high, the Tops are -6 and 18 and bottom ends at 52.
  int y = Spacing - pos_, bottom = 0;
  for (TControl* c : Controls()) {
    if (!c->Visible()) continue;
    if (c->Align() == alTop) {
      c->SetBounds(Spacing, y, std::max(0, width - 2 * Spacing), c->Height());
      y += c->Height() + Spacing;
      bottom = std::max(bottom, y + pos_);
    } else {
      bottom = std::max(bottom, c->Top() + c->Height() + pos_);
    }
  }
  range_ = bottom;
  aligning_ = false;
  // A shorter content may leave the view below its end: scroll back up.
  if (pos_ > MaxScrollPos()) {
    SetScrollPos(MaxScrollPos());
    return;
  }
  UpdateScrollBar();
}

// The width beside the bar, whether it shows or not, so that the children's
// width never changes with it.
int TScrollBox::ContentWidth() const {
  int width = ClientWidth();
  if (!HandleAllocated() || !(GetWindowLongW(handle_, GWL_STYLE) & WS_VSCROLL))
    width -= GetSystemMetrics(SM_CXVSCROLL);
  return width;
}

void TScrollBox::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // Without anything to scroll the bar goes (the system hides it).
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // nMax is inclusive. A range of 500 gives 499, and with a page of 200 the bar stops at 300, the
  // same as MaxScrollPos.
  si.nMax = std::max(0, range_ - 1);
  si.nPage = static_cast<UINT>(std::max(0, ClientHeight()));
  si.nPos = pos_;
  SetScrollInfo(handle_, SB_VERT, &si, TRUE);
}

void TScrollBox::SetScrollPos(int pos) {
  pos = std::clamp(pos, 0, MaxScrollPos());
  // Negative when scrolling down: from 0 to 30 it is -30, and the children move up.
  int delta = pos_ - pos;
  if (delta == 0) {
    UpdateScrollBar();
    return;
  }
  pos_ = pos;
  for (TControl* c : Controls()) c->SetBounds(c->Left(), c->Top() + delta, c->Width(), c->Height());
  UpdateScrollBar();
  if (HandleAllocated())
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TScrollBox::ScrollInView(TControl* c) {
  int top = 0, bottom = 0;
  if (!c || !ControlSpanIn(c, this, top, bottom)) return;
  // The span is in view coordinates; the margin keeps a box's frame clear of the edge.
  int margin = std::min(Spacing, 4);
  SetScrollPos(ScrollPosToShow(pos_, ClientHeight(), top + pos_ - margin, bottom + pos_ + margin));
}

void TScrollBox::Scroll(UINT code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // The 32-bit thumb position is read here, as the message itself carries only 16 bits.
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(handle_, SB_VERT, &si);
  // A page leaves one LineStep of the old view visible, and is at least one LineStep in a low
  // window.
  int page = std::max(LineStep, ClientHeight() - LineStep);
  switch (code) {
    case SB_LINEUP:
      SetScrollPos(pos_ - LineStep);
      break;
    case SB_LINEDOWN:
      SetScrollPos(pos_ + LineStep);
      break;
    case SB_PAGEUP:
      SetScrollPos(pos_ - page);
      break;
    case SB_PAGEDOWN:
      SetScrollPos(pos_ + page);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetScrollPos(si.nTrackPos);
      break;
    case SB_TOP:
      SetScrollPos(0);
      break;
    case SB_BOTTOM:
      SetScrollPos(MaxScrollPos());
      break;
    default:
      break;
  }
}

LRESULT TScrollBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  // l is zero for the window's own bar; a scroll bar control sends its handle there.
  if (msg == WM_VSCROLL && l == 0) {
    Scroll(LOWORD(w));
    return 0;
  }
  if (msg == WM_MOUSEWHEEL) {
    int notches = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
    // Turning the wheel forward is positive and scrolls up: a delta of 240 with LineStep 16 moves
    // 96 pixels.
    SetScrollPos(pos_ - notches * 3 * LineStep);
    return 0;
  }
  LRESULT r = TWinControl::WndProc(msg, w, l);
  if (msg == WM_SIZE) AlignControls();
  return r;
}

}  // namespace ui
