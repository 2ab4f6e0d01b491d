/*
 * Keeps a list of texts and data in items_ and mirrors it into a system list box while a window
 * exists. Changes go to items_ first and then to the window by message, and HandleCreated replays
 * the stored list into a new window. With a window the selection is read from the control;
 * itemIndex_ holds it for the time without one. Notifications and owner-draw requests come back
 * through WndProc.
 */
#include "ui/ListBox.h"

#include <windowsx.h>

namespace ui {

TListBox::TListBox() {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
}

void TListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"LISTBOX";
  p.systemClass = true;
  // LBS_HASSTRINGS makes the control store the texts even when owner-drawn; without it
  // LB_ADDSTRING would keep the pointer value as item data.
  p.style = (p.style & ~WS_CLIPCHILDREN) | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  if (Style == lbOwnerDrawFixed) p.style |= LBS_OWNERDRAWFIXED;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::HandleCreated() {
  TWinControl::HandleCreated();
  for (const TItem& it : items_)
    SendMessageW(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it.text.c_str()));
  if (Style == lbOwnerDrawFixed) SendMessageW(handle_, LB_SETITEMHEIGHT, 0, itemHeight_);
  // The selection comes after the strings, because LB_SETCURSEL fails for a row that does not
  // exist yet.
  if (itemIndex_ >= 0) SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

int TListBox::Add(const std::wstring& text, LPARAM data) {
  Insert(Count(), text, data);
  return Count() - 1;
}

void TListBox::Insert(int index, const std::wstring& text, LPARAM data) {
  // An index out of range appends: with three items, both -1 and 7 become 3.
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, TItem{text, data});
  if (handle_)
    SendMessageW(handle_, LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void TListBox::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  if (handle_) SendMessageW(handle_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (itemIndex_ >= Count()) itemIndex_ = -1;
}

void TListBox::Clear() {
  items_.clear();
  itemIndex_ = -1;
  if (handle_) SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
}

// The list box has no message to replace a text, so the row is deleted and inserted again. The
// item's data stays untouched in items_.
void TListBox::SetItem(int index, const std::wstring& text) {
  if (index < 0 || index >= Count()) return;
  items_[static_cast<size_t>(index)].text = text;
  if (!handle_) return;
  // Read before the deletion, since deleting the selected row clears the selection.
  int sel = ItemIndex();
  SendMessageW(handle_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessageW(handle_, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (sel == index) SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TListBox::ItemIndex() const {
  if (!handle_) return itemIndex_;
  // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected, so the result needs no
  // translation.
  return static_cast<int>(SendMessageW(handle_, LB_GETCURSEL, 0, 0));
}

// An invalid index clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so OnChange does not
// run for changes made here.
void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  itemIndex_ = index;
  if (handle_) SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TListBox::TopIndex() const {
  return handle_ ? static_cast<int>(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0)) : 0;
}

void TListBox::SetTopIndex(int index) {
  if (handle_) SendMessageW(handle_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

// For a standard list, or before the window exists, the height is just stored; HandleCreated
// applies it to an owner-drawn list.
void TListBox::SetItemHeight(int v) {
  if (v < 1) v = 1;
  if (v > 255) v = 255;  // the list box keeps item heights in a byte
  itemHeight_ = v;
  if (handle_ && Style == lbOwnerDrawFixed) {
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, v);
    Invalidate();
  }
}

RECT TListBox::ItemRect(int index) const {
  RECT r{0, 0, 0, 0};
  if (handle_)
    SendMessageW(handle_, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

int TListBox::ItemAtPos(POINT p) const {
  if (!handle_) return -1;
  LRESULT r = SendMessageW(handle_, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  if (HIWORD(r)) return -1;  // outside the items
  int i = LOWORD(r);
  // The comparison also covers an empty list, where index 0 would name no item.
  return i < Count() ? i : -1;
}

void TListBox::DrawItem(int index, const RECT& rect, UINT state) {
  TCanvas& c = itemCanvas_;
  bool selected = state & ODS_SELECTED;
  c.Brush.SetColor(selected ? clHighlight : Color());
  c.FillRect(rect);
  // The background is filled before this check, so a request with itemID -1, as sent for an empty
  // list, still paints its rectangle.
  if (index < 0 || index >= Count()) return;
  c.Font.SetColor(selected ? clHighlightText : Font().Color());
  c.Brush.SetStyle(bsClear);
  RECT r = rect;
  r.left += 2;
  c.DrawText(Item(index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT TListBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case CN_COMMAND:
      if (HIWORD(w) == LBN_SELCHANGE) {
        // Stored so that a recreated window gets the user's choice back.
        itemIndex_ = ItemIndex();
        if (OnChange) OnChange();
        // OnChange may destroy this list; after that no member may be touched, so Click is
        // skipped.
        if (DestroyedInHandler(this)) return 0;
        Click();
      }
      return 0;
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      itemCanvas_.SetHandle(dis->hDC);
      itemCanvas_.Font.Assign(Font());
      // The context belongs to the system and is valid for this message alone, so the canvas lets
      // go of it on each way out, an exception in DrawItem included.
      struct TDetach {
        TCanvas& c;
        ~TDetach() { c.SetHandle(nullptr); }
      } detach{itemCanvas_};
      // A pure focus change draws the focus rectangle without repainting the row.
      if (dis->itemAction == ODA_FOCUS) {
        itemCanvas_.DrawFocusRect(dis->rcItem);
      } else {
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
      }
      return TRUE;
    }
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      // MeasureItem gets the stored height by reference; the base version leaves it as it is.
      int h = itemHeight_;
      MeasureItem(static_cast<int>(mis->itemID), h);
      mis->itemHeight = static_cast<UINT>(h);
      return TRUE;
    }
    default:
      return TWinControl::WndProc(msg, w, l);
  }
}

}  // namespace ui
