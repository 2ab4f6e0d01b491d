/*
 * Measures and paints a flat frame for windowed controls. A control calls ShrinkClientByBorder
 * while its non-client size is worked out, which leaves a free band around the client area, and
 * PaintFlatFrame later fills that band. Both must get the same BorderWidth. RecalcFrame and
 * RedrawFrame trigger the two steps from outside.
 */
#include "controls/FlatFrame.h"

#include <algorithm>

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"

namespace controls {

ui::TColor FlatFrameColor(const ui::TControl* Control, bool Focused) {
  if (Control && Control == DesignerSelControl) return DesignerSelFrameColor;
  if (DesignerBorders) return DesignerFrameColor;
  return Focused ? ui::clHighlight : ui::clBtnShadow;
}

void ShrinkClientByBorder(WPARAM w, LPARAM l, int BorderWidth) {
  if (BorderWidth <= 0 || !l) return;
  // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
  // change; otherwise it points to a plain RECT.
  RECT& r = w ? reinterpret_cast<NCCALCSIZE_PARAMS*>(l)->rgrc[0] : *reinterpret_cast<RECT*>(l);
  // At most half of each side is taken, so the rectangle never turns inside out: 3 pixels wide
  // with a border of 2 loses 1 on each side.
  int dx = std::min(BorderWidth, std::max(0, static_cast<int>(r.right - r.left) / 2));
  int dy = std::min(BorderWidth, std::max(0, static_cast<int>(r.bottom - r.top) / 2));
  InflateRect(&r, -dx, -dy);
}

namespace {

void FrameInColor(HDC dc, const RECT& r, ui::TColor color) {
  base::TBrushHandle brush(CreateSolidBrush(ui::ColorToRGB(color)));
  FrameRect(dc, &r, brush.get());
}

}  // namespace

void PaintFlatFrame(HWND Wnd, ui::TColor FrameColor, bool InnerLine, ui::TColor Color, int BorderWidth) {
  if (!Wnd) return;
  base::TWindowDC dc(Wnd, true);
  if (!dc.get()) return;
  RECT wr;
  GetWindowRect(Wnd, &wr);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to 0, 0.
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  FrameInColor(dc.get(), r, FrameColor);
  InflateRect(&r, -1, -1);
  if (InnerLine) FrameInColor(dc.get(), r, Color);
  if (BorderWidth <= 0) return;
  // The band between the system's edge and the client area; the scroll bars
  // stand beside the client area, inside the band.
  DWORD ex = static_cast<DWORD>(GetWindowLongW(Wnd, GWL_EXSTYLE));
  DWORD style = static_cast<DWORD>(GetWindowLongW(Wnd, GWL_STYLE));
  // The band starts inside the system edge: with WS_BORDER it begins at pixel 1 and leaves the
  // outer line alone.
  int edge = (ex & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (style & WS_BORDER) ? 1 : 0;
  RECT band{edge, edge, wr.right - wr.left - edge, wr.bottom - wr.top - edge};
  RECT client;
  GetClientRect(Wnd, &client);
  MapWindowPoints(Wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -wr.left, -wr.top);
  if (style & WS_VSCROLL) {
    if (ex & WS_EX_LEFTSCROLLBAR) {
      client.left -= GetSystemMetrics(SM_CXVSCROLL);
    } else {
      client.right += GetSystemMetrics(SM_CXVSCROLL);
    }
  }
  if (style & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
  base::TSaveDC save(dc.get());
  // Client area and scroll bars are clipped out, so the fill reaches only the band. The saved DC
  // state drops the clipping afterwards.
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  base::TBrushHandle brush(CreateSolidBrush(ui::ColorToRGB(Color)));
  FillRect(dc.get(), &band, brush.get());
}

void RecalcFrame(HWND Wnd) {
  // Position and size stay as they are; SWP_FRAMECHANGED alone makes the system send
  // WM_NCCALCSIZE.
  if (Wnd)
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RedrawFrame(HWND Wnd) {
  if (Wnd) RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

}  // namespace controls
