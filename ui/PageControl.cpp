/*
 * Wraps the system tab control and keeps one sheet per tab in the same order, so one index serves
 * pages_, the control's tabs and active_. A change of page, by code or by click, sets active_
 * first and then calls ShowActive, which places the sheets and leaves one visible. Pages may be
 * added before the window exists; HandleCreated makes their tabs from pages_.
 */
#include "ui/PageControl.h"

#include <commctrl.h>

#include "base/GdiHandle.h"

namespace ui {

TTabSheet::TTabSheet() { SetColor(clBtnFace); }

TPageControl::TPageControl() {
  TabStop = true;
  SetBounds(0, 0, 289, 193);
}

void TPageControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = WC_TABCONTROLW;
  p.systemClass = true;
  // Drawn by us: the standard control draws its captions alike whether it
  // takes clicks or not.
  p.style |= TCS_MULTILINE | TCS_OWNERDRAWFIXED | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TPageControl::InsertTab(int index) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring text = Page(index)->Caption();
  item.pszText = text.data();
  SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TPageControl::HandleCreated() {
  TWinControl::HandleCreated();
  for (int i = 0; i < PageCount(); ++i) InsertTab(i);
  if (active_ >= 0) SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
  ShowActive();
}

// The sheet is hidden before it gets its parent, so it does not show over the active page. The
// first sheet added becomes the active one.
void TPageControl::AddPage(TTabSheet* sheet) {
  pages_.push_back(sheet);
  sheet->SetVisible(false);
  sheet->SetParent(this);
  if (handle_) InsertTab(PageCount() - 1);
  if (active_ < 0) active_ = 0;
  ShowActive();
}

// An index out of range or already active is ignored. OnChange does not run: the control sends no
// TCN_SELCHANGE for TCM_SETCURSEL.
void TPageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount() || index == active_) return;
  active_ = index;
  if (handle_) SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowActive();
}

RECT TPageControl::TabRect(int index) const {
  RECT r{};
  if (handle_)
    SendMessageW(handle_, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

RECT TPageControl::DisplayRect() const {
  RECT r = ClientRect();
  if (handle_) {
    SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  } else {
    // An estimate of frame and one tab row until there is a control to ask: a client area of 289
    // by 193 gives left 4, top 24, right 285, bottom 189.
    InflateRect(&r, -4, -4);
    r.top += 20;
  }
  return r;
}

void TPageControl::AlignControls() {
  TWinControl::AlignControls();
  RECT r = DisplayRect();
  for (TTabSheet* p : pages_) p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::ShowActive() {
  AlignControls();
  // The new sheet first, so that the control never shows an empty frame.
  if (TTabSheet* a = ActivePage()) {
    a->SetVisible(true);
    a->BringToFront();
  }
  for (int i = 0; i < PageCount(); ++i)
    if (i != active_) Page(i)->SetVisible(false);
}

void TPageControl::DrawTab(const DRAWITEMSTRUCT& d) {
  // An itemID of all ones, meaning no item, turns into -1 here and is rejected below.
  const int index = static_cast<int>(d.itemID);
  if (index < 0 || index >= PageCount()) return;
  RECT r = d.rcItem;
  FillRect(d.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  base::TSelectObject font(d.hDC, Font().Handle());
  SetBkMode(d.hDC, TRANSPARENT);
  SetTextColor(d.hDC, GetSysColor(IsWindowEnabled(handle_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::wstring text = Page(index)->Caption();
  DrawTextW(d.hDC, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT TPageControl::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_DRAWITEM) {
    DrawTab(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
    return TRUE;
  }
  if (msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TCN_SELCHANGE) {
    // The control has already moved its selection when this notice comes, so it is asked for the
    // new index.
    active_ = static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
    ShowActive();
    if (OnChange) OnChange();
    return 0;
  }
  LRESULT r = TWinControl::WndProc(msg, w, l);
  // The number of tab rows follows the width.
  if (msg == WM_SIZE) AlignControls();
  return r;
}

}  // namespace ui
