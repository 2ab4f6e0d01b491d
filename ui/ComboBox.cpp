/*
 * Wraps the system drop-down list and keeps its own copy of the items and the selection, so both
 * can be set before a window exists. HandleCreated replays them into a new window, and later
 * changes go to the copy and the window together. While a window exists, its selection is the one
 * ItemIndex reports.
 */
#include "ui/ComboBox.h"

#include "base/Str.h"

namespace ui {

TComboBox::TComboBox() {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

void TComboBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"COMBOBOX";
  p.systemClass = true;
  // There is no sorting style, so window indexes match those of items_.
  p.style = (p.style & ~WS_CLIPCHILDREN) | CBS_DROPDOWNLIST | WS_VSCROLL;
  // The height of a combo box's window is that of the box with its list dropped.
  p.height = Height() + DropDownCount * 16;
}

void TComboBox::HandleCreated() {
  TWinControl::HandleCreated();
  for (const std::wstring& s : items_)
    SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  // An index of -1 leaves nothing selected.
  SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TComboBox::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  // The window needs room for the list as well: height 21 with a DropDownCount of 8 gives 21 + 8 *
  // 16 = 149.
  if (handle_)
    SetWindowPos(handle_, nullptr, left, top, width, height + DropDownCount * 16,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int TComboBox::Add(const std::wstring& text) {
  items_.push_back(text);
  if (handle_) SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return Count() - 1;
}

void TComboBox::Clear() {
  items_.clear();
  itemIndex_ = -1;
  if (handle_) SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
}

int TComboBox::ItemIndex() const {
  if (!handle_) return itemIndex_;
  return static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
  // An index out of range clears the selection instead of failing.
  if (index < -1 || index >= Count()) index = -1;
  itemIndex_ = index;
  if (handle_) SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::wstring TComboBox::Text() const {
  int i = ItemIndex();
  return i >= 0 && i < Count() ? Item(i) : std::wstring();
}

bool TComboBox::SelectText(const std::wstring& text) {
  for (int i = 0; i < Count(); ++i) {
    // The first match wins; without one the selection stays as it was.
    if (base::SameText(Item(i), text)) {
      SetItemIndex(i);
      return true;
    }
  }
  return false;
}

LRESULT TComboBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_COMMAND && HIWORD(w) == CBN_SELCHANGE) {
    // The stored index is updated before OnChange runs. The system sends this notification for the
    // user's choices, not for CB_SETCURSEL, so SetItemIndex does not raise OnChange.
    itemIndex_ = ItemIndex();
    if (OnChange) OnChange();
    return 0;
  }
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
