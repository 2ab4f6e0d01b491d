/*
 * Shows a text in a topmost pop-up that takes neither the focus nor the mouse. CalcHintRect
 * measures the text, and ActivateHint takes a rectangle in screen coordinates, creates the window
 * if need be and shows it there. ReleaseHint merely hides the window, so the same handle serves
 * the next hint.
 */
#include "ui/HintWindow.h"

#include "base/GdiHandle.h"
#include "ui/Application.h"

namespace ui {

THintWindow::THintWindow() {
  TControl::SetVisible(false);
  SetColor(Application.HintColor);
  Font().Assign(Application.HintFont());
}

void THintWindow::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"ZelvarHintWindow";
  p.style = WS_POPUP;
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  p.classStyle = CS_SAVEBITS;
  p.parent = nullptr;
  p.id = nullptr;  // a pop-up window's id would be taken for a menu
}

RECT THintWindow::CalcHintRect(int maxWidth, const std::wstring& text) {
  RECT r{0, 0, maxWidth, 0};
  base::TTextMeasureDC screen;
  base::TSelectObject font(screen.get(), Font().Handle());
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Paint insets the text by 2 at the sides and 1 above and below; this makes room for that. A
  // text of 100 by 13 gives 106 by 15.
  r.right += 6;
  r.bottom += 2;
  return r;
}

void THintWindow::ActivateHint(const RECT& rect, const std::wstring& text) {
  SetCaption(text);
  HandleNeeded();
  SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // SWP_NOACTIVATE leaves the active window as it is while the hint appears.
  SetWindowPos(handle_, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  TControl::SetVisible(true);
  Invalidate();
}

void THintWindow::ReleaseHint() {
  if (handle_) ShowWindow(handle_, SW_HIDE);
  TControl::SetVisible(false);
}

void THintWindow::Paint() {
  TCanvas& c = Canvas();
  RECT r = ClientRect();
  c.Brush.SetColor(clWindowFrame);
  c.FrameRect(r);
  InflateRect(&r, -2, -1);
  c.Brush.SetStyle(bsClear);
  c.Font.SetColor(clInfoText);
  c.DrawText(Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  TWinControl::Paint();
}

LRESULT THintWindow::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;  // the mouse goes to what lies beneath
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
