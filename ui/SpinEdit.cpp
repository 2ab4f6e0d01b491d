#include "ui/SpinEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "base/Str.h"

namespace ui {

namespace {
constexpr int ArrowsWidth = 15;
}

TSpinEdit::TSpinEdit() {
  SetBounds(0, 0, 121, 21);
  SetText(L"0");
}

void TSpinEdit::SetMaxLength(int v) {
  maxLength_ = std::max(0, v);
  if (handle_) SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

int TSpinEdit::Clamp(int v) const {
  if (MinValue == 0 && MaxValue == 0) return v;
  return std::clamp(v, MinValue, std::max(MinValue, MaxValue));
}

int TSpinEdit::Value() const {
  int v = 0;
  if (!base::TryStrToInt(Text(), v)) v = MinValue;
  return Clamp(v);
}

void TSpinEdit::SetValue(int v) { SetText(base::IntToStr(Clamp(v))); }

void TSpinEdit::Step(int delta) {
  long long v = static_cast<long long>(Value()) + static_cast<long long>(delta) * Increment;
  SetValue(static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
}

void TSpinEdit::CreateParams(TCreateParams& p) {
  TEdit::CreateParams(p);
  // The arrows live inside the edit: it must not paint over them.
  p.style |= WS_CLIPCHILDREN;
}

void TSpinEdit::HandleCreated() {
  TEdit::HandleCreated();
  if (maxLength_) SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, ArrowsWidth, 10, handle_,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  // A range of its own with the position inside it, so that the up arrow always
  // proposes +1 and neither end is ever reached.
  SendMessageW(arrows_, UDM_SETRANGE32, 0, 100);
  SendMessageW(arrows_, UDM_SETPOS32, 0, 50);
  SendMessageW(handle_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, ArrowsWidth + 1));
  PlaceArrows();
}

void TSpinEdit::PlaceArrows() {
  if (!arrows_) return;
  RECT r;
  GetClientRect(handle_, &r);
  SetWindowPos(arrows_, nullptr, r.right - ArrowsWidth, 0, ArrowsWidth, r.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSpinEdit::KeyDown(WORD& key, TShiftState shift) {
  TEdit::KeyDown(key, shift);
  if (key == VK_UP || key == VK_DOWN) {
    Step(key == VK_UP ? 1 : -1);
    key = 0;
  }
}

LRESULT TSpinEdit::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NOTIFY && arrows_ && reinterpret_cast<NMHDR*>(l)->hwndFrom == arrows_) {
    auto* ud = reinterpret_cast<NMUPDOWN*>(l);
    if (ud->hdr.code == UDN_DELTAPOS) {
      // The arrows keep no number of their own: the text is the value.
      Step(ud->iDelta > 0 ? 1 : -1);
      return 1;
    }
    return 0;
  }
  if (msg == WM_VSCROLL && arrows_ && reinterpret_cast<HWND>(l) == arrows_) return 0;
  LRESULT r = TEdit::WndProc(msg, w, l);
  if (msg == WM_SIZE) PlaceArrows();
  return r;
}

}  // namespace ui
