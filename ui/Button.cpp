/*
 * Wraps the system BUTTON window and leads its click notification, Enter or Escape, and the
 * caption's accelerator into the one Click method. Click gives the form its modal result before
 * the inherited handling runs. DialogKey and DialogChar return true when they used the key and
 * false to let it pass on.
 */
#include "ui/Button.h"

#include "ui/Form.h"

namespace ui {

bool IsAccelChar(wchar_t ch, const std::wstring& caption) {
  wchar_t accel = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (i + 1 < caption.size() && caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    // A later mark replaces an earlier one: "&Save && E&xit" first gives S, skips the doubled
    // pair, then ends with x. A trailing "&" marks nothing.
    if (i + 1 < caption.size()) accel = caption[i + 1];
  }
  if (!accel) return false;
  wchar_t a[2] = {accel, 0}, b[2] = {ch, 0};
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, 1, b, 1) == CSTR_EQUAL;
}

TButton::TButton() {
  TabStop = true;
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"BUTTON";
  p.systemClass = true;
  p.style = (p.style & ~(WS_CLIPCHILDREN)) | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::SetDefault(bool v) {
  default_ = v;
  // A live window is restyled at once; without one, CreateParams picks the style up from default_.
  if (HandleAllocated()) SendMessageW(handle_, BM_SETSTYLE, v ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  if (ModalResult != mrNone) {
    if (TForm* f = ParentForm()) f->SetModalResult(ModalResult);
  }
  TWinControl::Click();
}

bool TButton::DialogKey(WORD key, TShiftState shift) {
  if (shift & (ssShift | ssCtrl | ssAlt)) return false;
  if (!CanFocus() || !HandleAllocated()) return false;
  bool active = Focused();
  if (!active && default_) {
    // The default button answers Enter unless another button has the focus.
    TWinControl* f = FindControl(GetFocus());
    // The cast also yields null when no control has the focus, so the default button answers then
    // too.
    active = !dynamic_cast<TButton*>(f);
  }
  if ((key == VK_RETURN && active) || (key == VK_ESCAPE && Cancel)) {
    Click();
    return true;
  }
  return false;
}

bool TButton::DialogChar(wchar_t ch) {
  if (!CanFocus() || !IsAccelChar(ch, Caption())) return false;
  SetFocus();
  Click();
  return true;
}

LRESULT TButton::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_COMMAND && HIWORD(w) == BN_CLICKED) {
    Click();
    return 0;
  }
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
