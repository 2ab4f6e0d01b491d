/*
 * Wraps the system EDIT window, keeping the base class's cached caption apart from what the user
 * types. Reads go to the window while it exists and to the caption before that.
 */
#include "ui/Edit.h"

#include <windowsx.h>

namespace ui {

TEdit::TEdit() {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

std::wstring TEdit::Text() const {
  if (!handle_) return Caption();
  int n = GetWindowTextLengthW(handle_);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  // The length reported first may exceed the real one, so the count actually copied sets the final
  // size and drops the terminator.
  n = GetWindowTextW(handle_, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void TEdit::SetText(const std::wstring& v) {
  if (handle_ && Caption() == v) {
    // Writing only on a difference avoids a needless EN_CHANGE, and with it OnChange.
    if (Text() != v) SetWindowTextW(handle_, v.c_str());
    return;
  }
  SetCaption(v);
}

void TEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  if (HandleAllocated()) SendMessageW(handle_, EM_SETREADONLY, v, 0);
}

void TEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"EDIT";
  p.systemClass = true;
  p.style = (p.style & ~WS_CLIPCHILDREN) | ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

LRESULT TEdit::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_COMMAND && HIWORD(w) == EN_CHANGE) {
    if (OnChange) OnChange();
    return 0;
  }
  if (msg == WM_CONTEXTMENU && OnContextPopup) {
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    // From the keyboard: below the edit's left corner.
    if (p.x == -1 && p.y == -1) p = ClientToScreen(POINT{0, Height()});
    SetFocus();
    OnContextPopup(p);
    return 0;
  }
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
